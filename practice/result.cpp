/*
 * Summarises a pass's judged notes into a Result and writes a Result out as text. summarise walks
 * the notes once, adding totals to the Result and per-cell counts to a map of CellFaults keyed by
 * the cell's name; the right-cell notes then give the timing mean, its spread and the mean pitch
 * distance. Cells are ranked by weakness, and the three weakest are described by faultOf, which
 * weighs the same three ratios, so the fault it names is the one that ranked the cell. resultText
 * lays a Result out as lines for the message box.
 */
#include "practice/result.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace practice {

namespace {

// Counts for one cell over a pass; an entry exists only once a note on that cell has been counted,
// so notes is at least one and the divisions below are defined.
struct CellFaults {
    int notes = 0;
    int wrong = 0; // another cell heard
    int missed = 0;
    int rightCells = 0;
    double cents = 0; // summed over the right cells
    double onsetMs = 0;
    bool bent = false;

    double meanCents() const { return rightCells ? cents / rightCells : 0; }
    double meanOnsetMs() const { return rightCells ? onsetMs / rightCells : 0; }
};

// How weak a cell is: its share of notes not on it, and how far, in their limits, its pitch and
// timing were off on average.
double weakness(const CellFaults &faults, double eighthMs)
{
    // Each ratio is 1 at its limit, and notes not on the cell count double: one note in four
    // missed gives 0.5 here. The largest of the three is the weakness.
    const double notOn = double(faults.wrong + faults.missed) / faults.notes;
    const double pitch = std::abs(faults.meanCents()) / rightCents;
    const double timing = std::abs(faults.meanOnsetMs()) / (rightEighths * eighthMs);
    return std::max({ 2 * notOn, pitch, timing });
}

QString faultOf(const CellFaults &faults, double eighthMs)
{
    const double notOn = double(faults.wrong + faults.missed) / faults.notes;
    const double pitch = std::abs(faults.meanCents()) / rightCents;
    const double timing = std::abs(faults.meanOnsetMs()) / (rightEighths * eighthMs);
    // The fault named is the largest ratio, as in weakness; a tie goes to notes not on the cell,
    // then to pitch.
    if (2 * notOn >= std::max(pitch, timing)) {
        QStringList what;
        if (faults.missed > 0)
            what << QStringLiteral("%1 回聞こえず").arg(faults.missed);
        if (faults.wrong > 0)
            what << QStringLiteral("%1 回違う穴").arg(faults.wrong);
        return QStringLiteral("%1 回中 ").arg(faults.notes) + what.join(u'、');
    }
    if (pitch >= timing) {
        const long cents = std::lround(faults.meanCents());
        // A bent note's pitch is described with the bending words, any other with high and low;
        // the sign of the rounded mean picks the word, and a mean of 38.4 cents is shown as 38.
        if (faults.bent)
            return QStringLiteral("平均 %1 セント%2")
                .arg(std::abs(cents))
                .arg(cents > 0 ? QStringLiteral("浅い") : QStringLiteral("深い"));
        return QStringLiteral("平均 %1 セント%2")
            .arg(std::abs(cents))
            .arg(cents > 0 ? QStringLiteral("高い") : QStringLiteral("低い"));
    }
    const long ms = std::lround(faults.meanOnsetMs());
    return QStringLiteral("平均 %1 ms %2")
        .arg(std::abs(ms))
        .arg(ms > 0 ? QStringLiteral("遅い") : QStringLiteral("早い"));
}

} // namespace

Result summarise(const QList<JudgedNote> &judged, double eighthMs)
{
    Result result;
    result.notes = int(judged.size());
    std::map<QString, CellFaults> cells;
    QList<double> onsets;
    for (const JudgedNote &note : judged) {
        const Verdict &verdict = note.verdict;
        CellFaults &faults = cells[cellName(note.written.cell)];
        ++faults.notes;
        // Overwritten by each note, so the cell keeps the flag of its last note.
        faults.bent = verdict.bent;
        // Right is counted by the mark, so a note on the right cell need not be marked right.
        if (markOf(verdict, eighthMs) == Mark::Right)
            ++result.right;
        switch (verdict.kind) {
        case Verdict::Kind::Missed:
            ++faults.missed;
            ++result.missed;
            // Missed and wrong-cell notes have no pitch or onset to add, so they skip the sums
            // below.
            continue;
        case Verdict::Kind::WrongCell:
            ++faults.wrong;
            ++result.wrongCells;
            continue;
        case Verdict::Kind::RightCell:
            break;
        }
        ++result.rightCells;
        ++faults.rightCells;
        faults.cents += verdict.cents;
        faults.onsetMs += verdict.onsetMs;
        result.meanCentsOff += std::abs(verdict.cents);
        onsets.append(verdict.onsetMs);
    }
    // With no right-cell notes the means and the spread stay 0.
    if (!onsets.isEmpty()) {
        result.meanCentsOff /= double(onsets.size());
        double sum = 0;
        for (const double onset : onsets)
            sum += onset;
        result.meanOnsetMs = sum / double(onsets.size());
        double squares = 0;
        for (const double onset : onsets)
            squares += (onset - result.meanOnsetMs) * (onset - result.meanOnsetMs);
        // Population standard deviation: onsets of 10 and 30 ms give a mean of 20 and a spread of
        // 10.
        result.onsetSpreadMs = std::sqrt(squares / double(onsets.size()));
    }
    QList<std::pair<double, QString>> ranked;
    for (const auto &[cell, faults] : cells) {
        const double weak = weakness(faults, eighthMs);
        // A cell never missed nor wrong, and in time and tune on the whole, is no weak one.
        if (weak > 1 || faults.wrong + faults.missed > 0)
            ranked.append({ weak, cell });
    }
    // Stable, weakest first; equal weaknesses keep the map's order of cell names.
    std::stable_sort(ranked.begin(), ranked.end(),
        [](const auto &a, const auto &b) { return a.first > b.first; });
    for (const auto &[weak, cell] : ranked.mid(0, 3))
        result.weakest.append({ cell, faultOf(cells[cell], eighthMs) });
    return result;
}

QString resultText(const Result &result)
{
    // Without notes there is nothing to divide by, so only this sentence is returned.
    if (result.notes == 0)
        return QStringLiteral("判定できた音がありませんでした。");
    QStringList lines;
    lines << QStringLiteral("正しく吹けた音: %1 / %2 (%3 %)")
                 .arg(result.right)
                 .arg(result.notes)
                 .arg(std::lround(100.0 * result.right / result.notes));
    lines << QStringLiteral("穴が合っていた音: %1 / %2").arg(result.rightCells).arg(result.notes);
    if (result.wrongCells + result.missed > 0)
        lines << QStringLiteral("違う穴: %1、聞こえなかった音: %2")
                     .arg(result.wrongCells)
                     .arg(result.missed);
    if (result.rightCells > 0) {
        // The mean is rounded before it is tested, so anything under half a millisecond either way
        // reads as exactly in time.
        const long mean = std::lround(result.meanOnsetMs);
        lines << QStringLiteral("タイミング: %1、ばらつき %2 ms")
                     .arg(mean == 0     ? QStringLiteral("ぴったり")
                             : mean > 0 ? QStringLiteral("平均 %1 ms 遅い").arg(mean)
                                        : QStringLiteral("平均 %1 ms 早い").arg(-mean))
                     .arg(std::lround(result.onsetSpreadMs));
        lines << QStringLiteral("音程: 平均 %1 セントのずれ").arg(std::lround(result.meanCentsOff));
    }
    if (!result.weakest.isEmpty()) {
        lines << QStringLiteral("苦手な穴:");
        for (const WeakCell &weak : result.weakest)
            lines << QStringLiteral("　") + weak.cell + QStringLiteral(": ") + weak.fault;
    }
    return lines.join(u'\n');
}

} // namespace practice
