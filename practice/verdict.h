// What the player did with one written note: the right cell, another cell (which one), or
// nothing; how early or late it came and how far its pitch was from the cell's, in cents at the
// concert pitch and on the harmonica in use. For a bent cell the cents say how far the bend fell
// short of its target (sharp of it, as a bend not drawn down far enough is) or went past it.
//
// Its mark in the score: right when the cell is right, its onset within a quarter of an eighth
// and its pitch within 25 cents; close when the cell is right and it was off in time or pitch;
// wrong when another cell was played or none.
#pragma once

#include "practice/alignment.h"
#include "practice/writtennotes.h"

#include <QString>
#include <optional>

namespace practice {

enum class Mark { Right, Close, Wrong };

struct Verdict {
    enum class Kind { RightCell, WrongCell, Missed };
    Kind kind = Kind::Missed;
    int heardKey = 0; // as it sounds, for a wrong cell
    // The cell a click would enter for the key heard, for a wrong cell; none when no cell of the
    // score's chart gives it.
    std::optional<notation::Cell> heardCell;
    double onsetMs = 0; // after the note's time, early when negative
    double cents = 0; // the pitch heard from the cell's, sharp when positive
    bool bent = false; // the cell is a bend: positive cents fell short of it, negative went past
};

// The verdict on `written`, played as `played` or missed. The player's clock starts `startMs`
// after the passage's first beat (a late start); the harmonica is `semitones` from C.
Verdict judge(
    const WrittenNote &written, const std::optional<Played> &played, double startMs, int semitones);

// The verdict's mark, at an eighth of `eighthMs`.
Mark markOf(const Verdict &verdict, double eighthMs);

// The limits of a right note.
constexpr double rightCents = 25;
constexpr double rightEighths = 0.25;

// How late the player started: the median lateness of the first four notes heard on their cells,
// when that is more than two eighths; 0 otherwise. `heardFor` as OnlineAlignment::Best gives it.
double lateStartMs(
    const OnlineAlignment &alignment, const QList<int> &heardFor, int reached, double eighthMs);

// The verdicts on the written notes `alignment` has reached, knowing every note played before
// `knownUntilMs`, from the first one on, the player's clock started late when the player did.
QList<Verdict> verdicts(const OnlineAlignment &alignment, const QList<WrittenNote> &written,
    int semitones, double eighthMs, double knownUntilMs);

// The verdict in words, for the tooltip of the note's token: "３ すB: ベンドが 38 セント浅い、12
// ms 遅い".
QString describe(const WrittenNote &written, const Verdict &verdict, double eighthMs);

} // namespace practice
