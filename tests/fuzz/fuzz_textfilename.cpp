// Whatever name the save dialog returns, the score is written in the folder the user chose,
// under a name ending in ".txt" with no other dot.
//
// The input is read as UTF-8 (invalid sequences become U+FFFD, NUL stays), so the fuzzer reaches
// slashes, dots and Japanese names alike.
#include "files/textfilename.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool condition, const char *what, const QString &name, const QString &written)
{
    if (condition)
        return;
    std::fprintf(stderr, "%s\nname:    %s\nwritten: %s\n", what, qUtf8Printable(name),
        qUtf8Printable(written));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString name
        = QString::fromUtf8(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    const QString written = TextFileName(name);

    const QString folder = name.left(name.lastIndexOf(u'/') + 1);
    const QStringView suffix = u".txt";
    check(written.startsWith(folder), "the folder changed", name, written);
    check(written.endsWith(suffix), "the name does not end in .txt", name, written);
    check(written.size() >= folder.size() + suffix.size(), "the folder and .txt overlap", name,
        written);
    const QStringView stem = QStringView(written).sliced(
        folder.size(), written.size() - folder.size() - suffix.size());
    check(!stem.contains(u'.'), "the name before .txt holds a dot", name, written);
    check(!stem.contains(u'/'), "the name before .txt holds a slash", name, written);
    check(QStringView(name).sliced(folder.size()).startsWith(stem),
        "the name before .txt is not the start of the name given", name, written);
    // Saving again under the name just written must not rename the file once more.
    check(TextFileName(written) == written, "a written name is renamed again", name, written);
    return 0;
}
