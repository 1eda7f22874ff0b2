// The result of a practice, shown when it ends: the share of notes right, the timing (mean and
// spread of the onsets against their times), the pitch (mean cents off), and the three weakest
// cells with what went wrong there most.
#pragma once

#include "practice/verdict.h"

#include <QList>
#include <QString>

namespace practice {

struct JudgedNote {
    WrittenNote written;
    Verdict verdict;
};

struct WeakCell {
    QString cell; // "３ すB"
    QString fault; // "平均 38 セント浅い"
};

struct Result {
    int notes = 0; // judged
    int right = 0; // marked right
    int rightCells = 0; // on the right cell, on time and in tune or not
    int wrongCells = 0; // another cell heard
    int missed = 0; // nothing heard
    double meanOnsetMs = 0; // over the notes on the right cell
    double onsetSpreadMs = 0; // their standard deviation
    double meanCentsOff = 0; // the mean of their distance from the cell's pitch
    QList<WeakCell> weakest; // up to three, the weakest first
};

Result summarise(const QList<JudgedNote> &judged, double eighthMs);

// The result in the window's Japanese, for its message box.
QString resultText(const Result &result);

} // namespace practice
