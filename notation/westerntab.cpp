/*
 * Converts between chart cells and Western harmonica tab. chartOf picks the bend or over chart by
 * technique, and the major or minor chart otherwise. westernTab writes a cell's tab,
 * readWesternTab parses one back and rejects tabs whose cell is blank, and tokenOfTab builds a
 * token from the cell with its hole and row-label texts.
 */
#include "notation/westerntab.h"

#include "notation/charttables.h"
#include "notation/notetoken.h"

namespace notation {

namespace {

constexpr int holeCount = 10;

const ChartTable &chartOf(Technique technique, KeyMode keyMode)
{
    switch (technique) {
    case Technique::Bend:
        return bend;
    case Technique::Over:
        return over;
    case Technique::None:
        break;
    }
    return keyMode == KeyMode::Minor ? minor : major;
}

int rowOf(Breath breath)
{
    // Row 0 and column 0 hold the texts tokenOfTab passes as the hole and the row label.
    return breath == Breath::Blow ? 1 : 2;
}

// The hole number that text starts with, in ASCII digits, and how many characters it takes.
std::pair<int, qsizetype> holeAt(QStringView text)
{
    qsizetype digits = 0;
    int hole = 0;
    // At most two digits are read: "-10'" gives hole 10 over 2 characters, while "12" reads as 12
    // and comes back as hole 0, which the caller rejects.
    while (digits < text.size() && digits < 2 && text.at(digits) >= u'0' && text.at(digits) <= u'9')
        hole = hole * 10 + (text.at(digits++).unicode() - u'0');
    return { hole >= 1 && hole <= holeCount ? hole : 0, digits };
}

} // namespace

QString westernTab(int hole, Breath breath, Technique technique)
{
    const bool rowOfDrawNotes = breath == Breath::Draw;
    // An over note is breathed against its row: westernTab(4, Draw, Over) gives drawn false and
    // "4o".
    const bool drawn = technique == Technique::Over ? !rowOfDrawNotes : rowOfDrawNotes;
    QString tab = (drawn ? QStringLiteral("-") : QString()) + QString::number(hole);
    if (technique == Technique::Bend)
        tab += u'\'';
    else if (technique == Technique::Over)
        tab += u'o';
    return tab;
}

std::optional<TabNote> readWesternTab(QStringView tab)
{
    bool drawn = false;
    bool angled = false;
    if (tab.startsWith(u'-') || tab.startsWith(u'+')) {
        // A "+" leaves drawn false, so "+4" reads as "4" does.
        drawn = tab.front() == u'-';
        tab = tab.sliced(1);
    } else if (tab.startsWith(u'<')) {
        drawn = angled = true;
        tab = tab.sliced(1);
    }
    const auto [hole, digits] = holeAt(tab);
    if (hole == 0)
        return std::nullopt;
    tab = tab.sliced(digits);
    if (angled) {
        if (!tab.startsWith(u'>'))
            return std::nullopt;
        tab = tab.sliced(1);
    }
    Technique technique = Technique::None;
    // The mark must be the whole rest of the tab, so "-4'x" is rejected.
    if (tab == u"'" || tab == u"b")
        technique = Technique::Bend;
    else if (tab == u"o")
        technique = Technique::Over;
    else if (!tab.isEmpty())
        return std::nullopt;

    // The reverse of westernTab's rule: "6o" is not drawn, so its over note sits in the draw row.
    const bool rowOfDrawNotes = technique == Technique::Over ? !drawn : drawn;
    const TabNote note { hole, rowOfDrawNotes ? Breath::Draw : Breath::Blow, technique };
    // The technique charts are the same in either key mode.
    if (cellText(chartOf(technique, KeyMode::Major), hole, rowOf(note.breath)) == blankCell)
        return std::nullopt;
    return note;
}

QString tokenOfTab(const TabNote &note, KeyMode keyMode)
{
    const ChartTable &chart = chartOf(note.technique, keyMode);
    const int row = rowOf(note.breath);
    return noteToken(
        cellText(chart, note.hole, row), cellText(chart, note.hole, 0), cellText(chart, 0, row));
}

} // namespace notation
