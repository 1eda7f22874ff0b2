// The MusicXML reader on any bytes (an .mxl among them when they start as a zip archive does):
// it never crashes or hangs, and what it reads holds together (importedtunecheck.h).
#include "import/musicxmlreader.h"
#include "tests/fuzz/importedtunecheck.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    checkTune(imports::readMusicXml(input), input);
    return 0;
}
