#include "practice/verdict.h"

#include <cmath>

namespace practice {

Verdict judge(
    const WrittenNote &written, const std::optional<Played> &played, double startMs, int semitones)
{
    Verdict verdict;
    verdict.bent = written.cell.technique == notation::Technique::Bend;
    if (!played)
        return verdict;
    verdict.onsetMs = played->onsetMs - startMs - written.onsetMs;
    verdict.cents = (played->key - written.key) * 100 + played->cents;
    if (played->key == written.key) {
        verdict.kind = Verdict::Kind::RightCell;
        return verdict;
    }
    verdict.kind = Verdict::Kind::WrongCell;
    verdict.heardKey = played->key;
    verdict.heardCell
        = notation::cellForPitch(played->key - semitones, written.keyMode, written.cell.hole);
    return verdict;
}

Mark markOf(const Verdict &verdict, double eighthMs)
{
    if (verdict.kind != Verdict::Kind::RightCell)
        return Mark::Wrong;
    if (std::abs(verdict.onsetMs) <= rightEighths * eighthMs
        && std::abs(verdict.cents) <= rightCents)
        return Mark::Right;
    return Mark::Close;
}

double lateStartMs(
    const OnlineAlignment &alignment, const QList<int> &heardFor, int reached, double eighthMs)
{
    for (int i = 0; i < reached; ++i) {
        if (heardFor[i] < 0)
            continue;
        const double late
            = alignment.played()[heardFor[i]].onsetMs - alignment.written()[i].onsetMs;
        return late > 2 * eighthMs ? late : 0;
    }
    return 0;
}

namespace {

QString timing(double onsetMs)
{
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
    const QString mark
        = markOf(verdict, eighthMs) == Mark::Right ? QStringLiteral("よくできました、") : QString();
    return cell + mark + pitch(verdict) + u'、' + timing(verdict.onsetMs);
}

} // namespace practice
