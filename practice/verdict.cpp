/*
 * Judges each written note against what the alignment matched to it, then turns the judgement into
 * a mark and tooltip words. verdicts() takes the alignment's best match and a late start from
 * lateStartMs(), and runs judge() on every reached note; markOf() and describe() read the
 * resulting Verdict.
 */
#include "practice/verdict.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace practice {

Verdict judge(
    const WrittenNote &written, const std::optional<Played> &played, double startMs, int semitones)
{
    Verdict verdict;
    verdict.bent = written.cell.technique == notation::Technique::Bend;
    if (!played)
        return verdict;
    // Lateness on the player's clock: played at 1300 ms with a 200 ms late start, against a note
    // written at 1000 ms, gives 100 ms late.
    verdict.onsetMs = played->onsetMs - startMs - written.onsetMs;
    // Whole semitones count 100 cents each: written key 60 heard as key 61 at -20 cents gives 80
    // cents sharp.
    verdict.cents = (played->key - written.key) * 100 + played->cents;
    if (played->key == written.key) {
        verdict.kind = Verdict::Kind::RightCell;
        return verdict;
    }
    verdict.kind = Verdict::Kind::WrongCell;
    verdict.heardKey = played->key;
    // The heard key is moved back by the harmonica's semitones before the chart lookup, undoing
    // the shift writtenNotes() adds to written keys.
    verdict.heardCell
        = notation::cellForPitch(played->key - semitones, written.keyMode, written.cell.hole);
    return verdict;
}

Mark markOf(const Verdict &verdict, double eighthMs)
{
    if (verdict.kind != Verdict::Kind::RightCell)
        return Mark::Wrong;
    // Both bounds are inclusive: at an eighth of 250 ms, a right note lies within 62.5 ms and 25
    // cents either way.
    if (std::abs(verdict.onsetMs) <= rightEighths * eighthMs
        && std::abs(verdict.cents) <= rightCents)
        return Mark::Right;
    return Mark::Close;
}

double lateStartMs(
    const OnlineAlignment &alignment, const QList<int> &heardFor, int reached, double eighthMs)
{
    // The median lateness of the first notes heard on their cells, so that one note heard a
    // little late or early does not move the player's clock for every note after it.
    constexpr int firstNotes = 4;
    std::vector<double> late;
    for (int i = 0; i < reached && int(late.size()) < firstNotes; ++i) {
        // Only notes matched to a played note of the same key count; a heardFor of -1 means
        // nothing was matched.
        if (heardFor[i] >= 0 && alignment.played()[heardFor[i]].key == alignment.written()[i].key)
            late.push_back(
                alignment.played()[heardFor[i]].onsetMs - alignment.written()[i].onsetMs);
    }
    if (late.empty())
        return 0;
    std::sort(late.begin(), late.end());
    // Latenesses 600, 640, 620 and 1000 sort to 600, 620, 640, 1000; with an even count the middle
    // two average to 630.
    const double median = late.size() % 2 ? late[late.size() / 2]
                                          : (late[late.size() / 2 - 1] + late[late.size() / 2]) / 2;
    // At an eighth of 250 ms, 630 exceeds 500 and becomes the late start, while 400 would give 0.
    return median > 2 * eighthMs ? median : 0;
}

QList<Verdict> verdicts(const OnlineAlignment &alignment, const QList<WrittenNote> &written,
    int semitones, double eighthMs, double knownUntilMs)
{
    const OnlineAlignment::Best best = alignment.best(knownUntilMs);
    const double startMs = lateStartMs(alignment, best.heardFor, best.reached, eighthMs);
    QList<Verdict> verdicts;
    for (int i = 0; i < best.reached; ++i) {
        const int heard = best.heardFor[i];
        verdicts.append(judge(written[i],
            heard >= 0 ? std::optional<Played>(alignment.played()[heard]) : std::nullopt, startMs,
            semitones));
    }
    return verdicts;
}

namespace {

QString timing(double onsetMs)
{
    // Rounded to whole milliseconds, so -12.4 reads as 12 ms early.
    const long ms = std::lround(onsetMs);
    if (ms == 0)
        return QStringLiteral("時間ぴったり");
    return ms > 0 ? QStringLiteral("%1 ms 遅い").arg(ms) : QStringLiteral("%1 ms 早い").arg(-ms);
}

QString pitch(const Verdict &verdict)
{
    const long cents = std::lround(verdict.cents);
    if (verdict.bent) {
        if (cents == 0)
            return QStringLiteral("ベンドぴったり");
        return cents > 0 ? QStringLiteral("ベンドが %1 セント浅い").arg(cents)
                         : QStringLiteral("ベンドが %1 セント深い").arg(-cents);
    }
    if (cents == 0)
        return QStringLiteral("音程ぴったり");
    return cents > 0 ? QStringLiteral("%1 セント高い").arg(cents)
                     : QStringLiteral("%1 セント低い").arg(-cents);
}

} // namespace

QString describe(const WrittenNote &written, const Verdict &verdict, double eighthMs)
{
    const QString cell = cellName(written.cell) + QStringLiteral(": ");
    switch (verdict.kind) {
    case Verdict::Kind::Missed:
        return cell + QStringLiteral("聞こえませんでした");
    case Verdict::Kind::WrongCell:
        return cell
            + (verdict.heardCell ? cellName(*verdict.heardCell) + QStringLiteral(" が聞こえました")
                                 : QStringLiteral("音階表にない音が聞こえました"))
            + u'、' + timing(verdict.onsetMs);
    case Verdict::Kind::RightCell:
        break;
    }
    // A wrong cell gets timing but no pitch, because its cents are measured against another cell;
    // only a right mark adds praise.
    const QString mark
        = markOf(verdict, eighthMs) == Mark::Right ? QStringLiteral("よくできました、") : QString();
    return cell + mark + pitch(verdict) + u'、' + timing(verdict.onsetMs);
}

} // namespace practice
