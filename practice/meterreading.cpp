#include "practice/meterreading.h"

#include "notation/cellforpitch.h"
#include "notation/pitch.h"

#include <QList>
#include <algorithm>
#include <cmath>

namespace practice {

namespace {

using notation::Breath;
using notation::Technique;

struct MeterCell {
    int pitch; // on the C harmonica
    int hole;
    Breath breath;
    Technique technique;
    int bentSemitones; // below the unbent note, for a bend
    QString name;
};

// The reed that bends on `hole`, and how deep.
struct BendingReed {
    Breath breath;
    int unbent;
    int deepest;
};

BendingReed bendingReed(int hole)
{
    const int blow = notation::naturalPitch(hole, Breath::Blow);
    const int draw = notation::naturalPitch(hole, Breath::Draw);
    const bool drawBends = draw > blow;
    const int unbent = std::max(blow, draw);
    return { drawBends ? Breath::Draw : Breath::Blow, unbent,
        std::max(1, unbent - std::min(blow, draw) - 1) };
}

// The note names of the pitch classes, as the deeper bends are written.
QString noteName(int pitch)
{
    static const char16_t *const names[] { u"ド", u"ド#", u"レ", u"レ#", u"ミ", u"ﾌｧ", u"ﾌｧ#",
        u"ソ", u"ソ#", u"ラ", u"ラ#", u"シ" };
    return QString::fromUtf16(names[((pitch % 12) + 12) % 12]);
}

QString holeName(int hole)
{
    return hole == 10 ? QStringLiteral("10") : QString(QChar(u'０' + hole));
}

QList<MeterCell> meterCells()
{
    QList<MeterCell> cells;
    for (int pitch = 48; pitch <= 108; ++pitch) {
        const std::optional<notation::Cell> cell
            = notation::cellForPitch(pitch, notation::KeyMode::Major, std::nullopt);
        if (!cell)
            continue;
        const BendingReed reed = bendingReed(cell->hole);
        cells.append({ pitch, cell->hole, cell->breath, cell->technique,
            cell->technique == Technique::Bend ? reed.unbent - pitch : 0, cell->token.trimmed() });
        // G4 is hole 2's draw as well as hole 3's blow; hole 2 bends it.
        if (cell->technique == Technique::None && cell->breath == Breath::Blow) {
            for (int hole = 1; hole <= 10; ++hole) {
                if (hole != cell->hole && notation::naturalPitch(hole, Breath::Draw) == pitch)
                    cells.append({ pitch, hole, Breath::Draw, Technique::None, 0,
                        noteName(pitch) + u'(' + holeName(hole) + QStringLiteral(":す)") });
            }
        }
    }
    // The deeper bends, beyond the chart's half steps.
    for (int hole = 1; hole <= 10; ++hole) {
        const BendingReed reed = bendingReed(hole);
        for (int depth = 2; depth <= reed.deepest; ++depth) {
            const QString row
                = reed.breath == Breath::Draw ? QStringLiteral("す") : QStringLiteral("ふ");
            const QString step = depth == 2 ? QStringLiteral("全音") : QStringLiteral("1音半");
            cells.append({ reed.unbent - depth, hole, reed.breath, Technique::Bend, depth,
                noteName(reed.unbent - depth) + u'(' + holeName(hole) + u':' + row + u' ' + step
                    + u')' });
        }
    }
    return cells;
}

int roundedCents(double cents)
{
    return int(std::lround(cents / meterResolutionCents)) * meterResolutionCents;
}

// Which of two cells as near as each other the meter names: a plain note before a bend before an
// over note, and of two plain notes the blow cell, as the charts give it.
int preference(const MeterCell &cell)
{
    return int(cell.technique) * 2 + (cell.breath == Breath::Draw ? 1 : 0);
}

} // namespace

MeterReading readMeter(double key, int semitones)
{
    if (!(key > 0))
        return {};
    static const QList<MeterCell> cells = meterCells();
    const double pitch = key - semitones; // as on the C harmonica
    const MeterCell *nearest = nullptr;
    for (const MeterCell &cell : cells) {
        if (!nearest)
            nearest = &cell;
        const double distance = std::abs(pitch - cell.pitch);
        const double best = std::abs(pitch - nearest->pitch);
        if (distance < best - 1e-9
            || (distance < best + 1e-9 && preference(cell) < preference(*nearest)))
            nearest = &cell;
    }
    MeterReading reading;
    reading.heard = true;
    const double cents = (pitch - nearest->pitch) * 100;
    if (std::abs(cents) > 50)
        return reading;
    reading.cell = nearest->name;
    reading.cents = roundedCents(cents);

    // A bend: the nearest cell is one, or the pitch has gone down far enough from a hole's unbent
    // note that bends.
    const MeterCell *bendCell = nullptr;
    int target = 0;
    if (nearest->technique == Technique::Bend) {
        bendCell = nearest;
        target = nearest->bentSemitones;
    } else if (nearest->technique == Technique::None && cents <= -25) {
        for (const MeterCell &cell : cells) {
            if (cell.pitch != nearest->pitch || cell.technique != Technique::None)
                continue;
            const BendingReed reed = bendingReed(cell.hole);
            if (cell.breath == reed.breath && cell.pitch == reed.unbent) {
                bendCell = &cell;
                target = 1;
                break;
            }
        }
        if (bendCell)
            reading.cell = bendCell->name;
    }
    if (bendCell) {
        const BendingReed reed = bendingReed(bendCell->hole);
        reading.bend = BendPosition { bendCell->hole, target, reed.deepest,
            roundedCents((reed.unbent - pitch) * 100) };
    }
    return reading;
}

} // namespace practice
