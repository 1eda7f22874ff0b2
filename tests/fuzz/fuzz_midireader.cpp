// The MIDI reader on any bytes: it never crashes or hangs, and what it reads holds together
// (importedtunecheck.h); each melody lies on one MIDI channel, drums on channel 10.
#include "import/midireader.h"
#include "tests/fuzz/importedtunecheck.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const imports::ImportReading reading = imports::readMidi(input);
    checkTune(reading, input);
    for (const imports::ImportedMelody &melody : reading.tune.melodies) {
        checkImport(melody.channel >= 0 && melody.channel < 16, "a channel off MIDI", input);
        checkImport(melody.drums == (melody.channel == 9), "drums not on channel 10", input);
    }
    return 0;
}
