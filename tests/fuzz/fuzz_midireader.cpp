// The MIDI reader on any bytes: it never crashes or hangs, and what it reads holds together.
// Either it gives a message and no tune, or a tune whose notes are MIDI keys on MIDI channels,
// each ending no earlier than it starts, in the order they start; and the melody rule makes each
// melody into steps of at least an eighth, in bars that never go back.
#include "import/melodyline.h"
#include "import/midireader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool condition, const char *what, const QByteArray &input)
{
    if (condition)
        return;
    std::fprintf(stderr, "%s\ninput: %s\n", what, input.toHex(' ').constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const imports::ImportReading reading = imports::readMidi(input);
    const imports::ImportedTune &tune = reading.tune;
    if (!reading.error.isEmpty()) {
        check(tune.melodies.isEmpty(), "a refused file gave melodies", input);
        return 0;
    }
    check(tune.ticksPerQuarter > 0 && tune.ticksPerQuarter < 0x8000, "ticks a quarter", input);
    check(tune.quarterNotesPerMinute > 0, "a tempo of no speed", input);
    for (const imports::ImportedMelody &melody : tune.melodies) {
        check(!melody.notes.isEmpty(), "a melody without notes", input);
        check(melody.channel >= 0 && melody.channel < 16, "a channel off MIDI", input);
        check(melody.drums == (melody.channel == 9), "drums not on channel 10", input);
        for (qsizetype i = 0; i < melody.notes.size(); ++i) {
            const imports::ImportedNote &note = melody.notes.at(i);
            check(note.pitch >= 0 && note.pitch < 128, "a key off MIDI", input);
            check(note.start >= 0 && note.end >= note.start, "a note ends before it starts", input);
            check(
                i == 0 || melody.notes.at(i - 1).start <= note.start, "notes out of order", input);
        }
        const imports::MelodyLine line = imports::melodyLine(tune, melody);
        int bar = 1;
        for (const imports::MelodyStep &step : line.steps) {
            check(step.eighths >= 1, "a step shorter than an eighth", input);
            check(step.bar >= bar, "bars going back", input);
            bar = step.bar;
        }
    }
    return 0;
}
