// Performances with faults written into them, for practice: the score the player reads, and what
// the player plays instead (wrong holes, missed and extra notes, notes early or late by known
// amounts, bends short of or past their targets by known cents, a late start), rendered as the
// listening's performances are (tests/support/performances.h), on several soundfonts' harmonicas,
// with vibrato, tremolo and scoops. Each written note has the verdict practice must give it. The
// practice tests expect those verdicts; the benchmark measures how many it gives and how near its
// figures come to the truth.
#pragma once

#include "practice/result.h"
#include "tests/support/performances.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <optional>

namespace practiceperformances {

struct Truth {
    practice::Verdict::Kind kind = practice::Verdict::Kind::Missed;
    int heardKey = 0; // for a wrong cell
    double onsetMs = 0; // for a right cell: how late, on the player's clock
    double cents = 0; // for a right cell: the pitch held, from the cell's
    practice::Mark mark = practice::Mark::Wrong;
};

struct FaultyPerformance {
    QString name; // unique among the rows
    QString written; // the score the player reads
    performances::Performance played; // what the player plays; its score holds the faults
    QList<Truth> truth; // one for each note of `written`
};

QList<FaultyPerformance> table();

// The performance heard offline by the note hearing and judged as practice judges it, once the
// passage is over; nothing when its soundfont cannot be loaded.
std::optional<QList<practice::JudgedNote>> judge(
    const hearing::AubioLibrary &aubio, const FaultyPerformance &performance);

// Whether `judged` gives the verdict `truth` says.
bool rightVerdict(const practice::JudgedNote &judged, const Truth &truth);
// The same for a row played at `tempo` (atTempo()).
bool rightVerdict(const practice::JudgedNote &judged, const Truth &truth, int tempo);

// The row played at `tempo` quarter notes a minute, its faults as many ms off, with the truth
// they give at that tempo.
FaultyPerformance atTempo(FaultyPerformance performance, int tempo);

// "mark kind key onset cents" of each note, for a failure's message.
QString describe(const QList<practice::JudgedNote> &judged);

} // namespace practiceperformances

Q_DECLARE_METATYPE(practiceperformances::FaultyPerformance)
