// What every reader's tune must hold, for the fuzzers of the readers: a refused file gives no
// melodies; otherwise each melody has notes on MIDI keys, each ending no earlier than it starts,
// in the order they start, and the melody rule makes it steps of at least an eighth, in bars
// that never go back; once its lengths are limited, it keeps every note and no step is longer
// than the limit, so that no score an import accepts holds a longer one. A broken rule aborts with
// the input.
#pragma once

#include "import/lengthlimit.h"
#include "import/melodyline.h"

#include <cstdio>
#include <cstdlib>

inline void checkImport(bool condition, const char *what, const QByteArray &input)
{
    if (condition)
        return;
    std::fprintf(stderr, "%s\ninput: %s\n", what, input.toHex(' ').constData());
    std::abort();
}

inline void checkTune(const imports::ImportReading &reading, const QByteArray &input)
{
    const imports::ImportedTune &tune = reading.tune;
    if (!reading.error.isEmpty()) {
        checkImport(tune.melodies.isEmpty(), "a refused file gave melodies", input);
        return;
    }
    checkImport(tune.ticksPerQuarter > 0, "ticks a quarter", input);
    checkImport(tune.quarterNotesPerMinute > 0, "a tempo of no speed", input);
    for (const imports::ImportedMelody &melody : tune.melodies) {
        checkImport(!melody.notes.isEmpty(), "a melody without notes", input);
        for (qsizetype i = 0; i < melody.notes.size(); ++i) {
            const imports::ImportedNote &note = melody.notes.at(i);
            checkImport(note.pitch >= 0 && note.pitch < 128, "a key off MIDI", input);
            checkImport(
                note.start >= 0 && note.end >= note.start, "a note ends before it starts", input);
            checkImport(
                i == 0 || melody.notes.at(i - 1).start <= note.start, "notes out of order", input);
        }
        const imports::MelodyLine line = imports::melodyLine(tune, melody);
        int bar = 1;
        for (const imports::MelodyStep &step : line.steps) {
            checkImport(step.eighths >= 1, "a step shorter than an eighth", input);
            checkImport(step.bar >= bar, "bars going back", input);
            bar = step.bar;
        }
    }
    for (qsizetype i = 0; i < tune.melodies.size(); ++i) {
        const imports::LimitedMelody limited = imports::limitedMelody(tune, int(i));
        const imports::ImportedMelody &melody = limited.tune.melodies.constFirst();
        checkImport(melody.notes.size() == tune.melodies.at(i).notes.size(),
            "notes lost to the limit", input);
        const imports::MelodyLine line = imports::melodyLine(limited.tune, melody);
        int bar = 1;
        for (const imports::MelodyStep &step : line.steps) {
            checkImport(step.eighths >= 1 && step.eighths <= imports::longestEighths,
                "a step longer than the limit", input);
            checkImport(step.bar >= bar, "bars going back once limited", input);
            bar = step.bar;
        }
    }
}
