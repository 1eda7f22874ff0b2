// Any bytes a score file holds decode to text that saves back to the same bytes, apart from
// CP932's duplicate codes, which come back in their standard form.
#include "tests/support/cp932roundtrip.h"
#include "text/cp932.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool condition, const char *what, const QByteArray &bytes)
{
    if (condition)
        return;
    std::fprintf(stderr, "%s\nbytes: %s\n", what, bytes.toHex(' ').constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = cp932::decode(bytes);
    const cp932::Encoded encoded = cp932::encode(text);

    check(encoded.firstUnencodable == -1, "decoded text does not encode", bytes);
    check(cp932::byteLength(text) == encoded.bytes.size(), "byteLength is not the encoded size",
        bytes);

    const cp932roundtrip::Expected expected = cp932roundtrip::expected(bytes);
    check(text == expected.text, "decoding differs from decoding character by character", bytes);
    check(encoded.bytes == expected.bytes,
        "saved bytes differ from the input outside duplicate codes", bytes);
    return 0;
}
