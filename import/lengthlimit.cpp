#include "import/lengthlimit.h"

#include "notation/charttables.h"
#include "notation/notetoken.h"
#include "text/cp932.h"

#include <algorithm>

namespace imports {

namespace {

using namespace Qt::Literals::StringLiterals;

// The bytes of the longest word a placement writes: a note token of a chart's cell, or the rest.
qint64 longestTokenBytes()
{
    static const qint64 longest = [] {
        qint64 bytes = cp932::byteLength(notation::restToken);
        for (const notation::ChartTable *chart :
            { &notation::major, &notation::minor, &notation::bend, &notation::over }) {
            for (int row = 1; row <= 2; ++row) {
                for (int hole = 1; hole <= 10; ++hole) {
                    const QString note = notation::cellText(*chart, hole, row);
                    if (note == notation::blankCell)
                        continue;
                    bytes = std::max(bytes,
                        cp932::byteLength(
                            notation::noteToken(note, notation::cellText(*chart, hole, 0),
                                notation::cellText(*chart, 0, row))));
                }
            }
        }
        return bytes;
    }();
    return longest;
}
// A token that starts a new line brings a line break with it.
constexpr qint64 lineBreakBytes = 2;

// The ticks of a bar of the time signature in force at tick; 0 when a bar is no whole number of
// ticks.
qint64 barTicksAt(const QList<TimeSignature> &signatures, qint64 tick, int ticksPerQuarter)
{
    TimeSignature signature;
    for (const TimeSignature &each : signatures) {
        if (each.tick > tick)
            break;
        signature = each;
    }
    const qint64 quarterTicks = qint64(signature.beats) * 4 * ticksPerQuarter;
    if (signature.beatType <= 0 || quarterTicks % signature.beatType != 0)
        return 0;
    return quarterTicks / signature.beatType;
}

// A stretch of old ticks cut out: ticks after `from` up to `to` come at `to` less `removed`,
// which counts this stretch and every one before it; later ticks come `removed` earlier.
struct Cut {
    qint64 from = 0;
    qint64 to = 0;
    qint64 removed = 0;
};

qint64 movedTick(const QList<Cut> &cuts, qint64 tick)
{
    const auto after = std::upper_bound(
        cuts.begin(), cuts.end(), tick, [](qint64 t, const Cut &cut) { return t <= cut.from; });
    if (after == cuts.begin())
        return tick;
    const Cut &cut = *std::prev(after);
    return std::max(tick, cut.to) - cut.removed;
}

} // namespace

LimitedMelody limitedMelody(const ImportedTune &tune, int melody)
{
    LimitedMelody limited;
    limited.tune.ticksPerQuarter = tune.ticksPerQuarter;
    limited.tune.quarterNotesPerMinute = tune.quarterNotesPerMinute;
    limited.tune.title = tune.title;
    ImportedMelody &kept = limited.tune.melodies.emplace_back(tune.melodies.at(melody));

    const int ticksPerQuarter = std::max(1, tune.ticksPerQuarter);
    const qint64 longest = qint64(longestQuarters) * ticksPerQuarter;
    QList<Cut> cuts;
    qint64 removed = 0;
    // The end of the note the melody keeps of those starting at groupStart: the highest, the
    // first of those as high, as melodyLine() keeps it. A rest runs from there to the next start.
    qint64 keptEnd = 0;
    qint64 groupStart = -1;
    int keptPitch = -1;
    for (ImportedNote &note : kept.notes) {
        if (note.end - note.start > longest) {
            note.end = note.start + longest;
            ++limited.lengthsCut;
        }
        if (note.start != groupStart) {
            if (const qint64 rest = note.start - keptEnd; rest > longest) {
                qint64 cutBy = rest - longest;
                const qint64 bar = barTicksAt(tune.timeSignatures, keptEnd, ticksPerQuarter);
                if (bar > 0 && bar <= longest)
                    cutBy = (cutBy + bar - 1) / bar * bar;
                removed += cutBy;
                cuts.append({ note.start - cutBy, note.start, removed });
                ++limited.lengthsCut;
            }
            groupStart = note.start;
            keptPitch = -1;
        }
        if (note.pitch > keptPitch) {
            keptPitch = note.pitch;
            keptEnd = note.end;
        }
        note.start -= removed;
        note.end -= removed;
    }
    for (TimeSignature signature : tune.timeSignatures) {
        signature.tick = movedTick(cuts, signature.tick);
        limited.tune.timeSignatures.append(signature);
    }
    return limited;
}

qint64 largestScoreBytes(const MelodyLine &line)
{
    qint64 bytes = 0;
    for (const MelodyStep &step : line.steps)
        bytes += longestTokenBytes() + lineBreakBytes + step.eighths;
    return bytes;
}

QString lengthsCutMessage(int lengthsCut)
{
    if (lengthsCut == 0)
        return {};
    return u"長すぎる音や休みを %1 小節 (4 分音符 %2 個) に縮めました (%3 か所)"_s
        .arg(longestQuarters / 4)
        .arg(longestQuarters)
        .arg(lengthsCut);
}

QString scoreTooLargeMessage()
{
    return u"曲が長すぎます。楽譜にすると %1 MiB を超えます (読み込めるのは %1 MiB までです)。"_s
        .arg(largestImportedScore / (1024 * 1024));
}

} // namespace imports
