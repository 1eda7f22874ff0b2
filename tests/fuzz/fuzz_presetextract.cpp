// Taking the harmonica out of any bytes: it never reads outside them, and what it gives is a
// soundfont that holds the harmonica alone, from which taking the harmonica again gives the same
// bytes.
#include "sound/presetextract.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int harmonica = 22;

void check(bool condition, const char *what, QByteArrayView input)
{
    if (condition)
        return;
    std::fprintf(stderr, "%s\ninput: %s\n", what, input.toByteArray().toHex(' ').constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using Failure = sound::ExtractedPreset::Failure;
    // The fuzzer's own buffer is exactly the input, so that a read past it is caught.
    const QByteArrayView input(data, qsizetype(size));
    const sound::ExtractedPreset extracted = sound::extractPreset(input, 0, harmonica);
    check((extracted.failure == Failure::None) == !extracted.soundfont.isEmpty(),
        "a soundfont with a failure, or none without one", input);
    if (extracted.failure != Failure::None)
        return 0;

    const sound::ExtractedPreset again = sound::extractPreset(extracted.soundfont, 0, harmonica);
    check(again.failure == Failure::None, "the extracted soundfont does not extract", input);
    check(again.soundfont == extracted.soundfont, "extracting twice changes the soundfont", input);
    check(sound::extractPreset(extracted.soundfont, 0, harmonica + 1).failure
            == Failure::NoSuchPreset,
        "the extracted soundfont holds another preset", input);
    return 0;
}
