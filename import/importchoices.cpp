/*
 * Turns imported tunes, ABC tune lists and key candidates into the rows, labels and messages the
 * import dialogs show. melodyChoice fixes which melodies are rows and which MIDI tracks need a
 * channel in their names. melodyText then reads a row's text back through that choice, so both
 * must be given the same tune.
 */
#include "import/importchoices.h"

#include <QHash>

namespace imports {

namespace {

using namespace Qt::Literals::StringLiterals;

// The MIDI tracks that play on several channels: each channel of one is a melody with the
// track's one name.
QSet<int> sharedTracks(const ImportedTune &tune)
{
    // Counts melodies per MIDI track. MusicXML parts, with channel -1, are left out, so they are
    // never named with a channel.
    QHash<int, int> melodies;
    for (const ImportedMelody &melody : tune.melodies)
        if (melody.channel >= 0)
            ++melodies[melody.track];
    QSet<int> shared;
    for (auto track = melodies.cbegin(); track != melodies.cend(); ++track)
        if (track.value() > 1)
            shared.insert(track.key());
    return shared;
}

QString melodyName(const ImportedMelody &melody, const QSet<int> &sharedTracks)
{
    const bool midi = melody.channel >= 0;
    QString name = melody.name;
    // A nameless melody gets its track or part counted from 1. A shared track's melodies also get
    // their channel from 1: a nameless track 2 on channels 0 and 9 shows as トラック 3 (チャンネル 1) and
    // トラック 3 (チャンネル 10).
    if (name.isEmpty())
        name = (midi ? u"トラック %1"_s : u"パート %1"_s).arg(melody.track + 1);
    if (midi && sharedTracks.contains(melody.track))
        name += u" (チャンネル %1)"_s.arg(melody.channel + 1);
    return name;
}

QString shiftText(int shift)
{
    // A positive shift gets a '+'; a negative one already carries its '-', and 0 stays bare.
    return shift > 0 ? u'+' + QString::number(shift) : QString::number(shift);
}

} // namespace

QStringList melodyColumns()
{
    return { u"名前"_s, u"音符の数"_s };
}

MelodyChoice melodyChoice(const ImportedTune &tune)
{
    MelodyChoice choice;
    choice.sharedTracks = sharedTracks(tune);
    const int likeliest = likeliestMelody(tune.melodies);
    if (likeliest >= 0)
        choice.melodies << likeliest;
    // The likeliest is skipped here so that it is not listed twice. It alone is listed without the
    // drums and notes check.
    for (int i = 0; i < tune.melodies.size(); ++i) {
        const ImportedMelody &melody = tune.melodies.at(i);
        if (i != likeliest && !melody.drums && !melody.notes.isEmpty())
            choice.melodies << i;
    }
    choice.label = u"読み込むメロディー"_s;
    if (choice.melodies.size() > longestUncountedList)
        choice.label += u" (%1 個)"_s.arg(choice.melodies.size());
    return choice;
}

QString melodyText(const ImportedTune &tune, const MelodyChoice &choice, qsizetype row, int column)
{
    const ImportedMelody &melody = tune.melodies.at(choice.melodies.at(row));
    // Any column other than 0 gives the note count. row must index choice.melodies.
    return column == 0 ? melodyName(melody, choice.sharedTracks)
                       : QString::number(melody.notes.size());
}

QStringList abcTuneColumns()
{
    return { u"X:"_s, u"曲名"_s };
}

QString abcTuneLabel(qsizetype tunes)
{
    return tunes > longestUncountedList ? u"読み込む曲 (%1 曲)"_s.arg(tunes) : u"読み込む曲"_s;
}

QString abcTuneText(const AbcTune &tune, int column)
{
    // Any column other than the title column gives the X: number, which is blank for a field that
    // holds none.
    if (column != abcTitleColumn)
        return tune.number;
    return tune.title.isEmpty() ? u"(曲名なし)"_s : tune.title;
}

QStringList keyColumns()
{
    return { u"半音"_s, u"長短"_s, u"吹く・吸う"_s, u"ベンド"_s, u"オーバー"_s, u"出せない音"_s,
        u"オクターブ移動"_s };
}

QList<QStringList> keyRows(const QList<KeyCandidate> &candidates)
{
    QList<QStringList> rows;
    rows.reserve(candidates.size());
    for (const KeyCandidate &candidate : candidates) {
        const PlacementCounts &counts = candidate.counts;
        // The cells follow keyColumns' order. lowBends is not shown, since those bends are counted
        // in bent as well.
        rows << QStringList { shiftText(candidate.shift),
            candidate.mode == notation::KeyMode::Minor ? u"マイナー"_s : u"メジャー"_s,
            QString::number(counts.plain), QString::number(counts.bent),
            QString::number(counts.over), QString::number(counts.unplayable),
            QString::number(counts.octaveMoves) };
    }
    return rows;
}

QString importChangesMessage(const MelodyLine &line, const KeyCandidate &candidate)
{
    QStringList lines;
    if (line.chordsReduced > 0)
        lines << u"和音は一番上の音だけにしました (%1 か所)"_s.arg(line.chordsReduced);
    if (line.notesMerged > 0)
        lines << u"拍から外れた 8分音符より短い音を省きました (%1 個)"_s.arg(line.notesMerged);
    if (line.ornaments > 0)
        lines << u"装飾音 (トリル、前打音など) を省きました (%1 か所)"_s.arg(line.ornaments);
    if (line.triplets > 0)
        lines << u"3連符は 8分音符で書けないので、音を一つ省きました (%1 か所)"_s.arg(
            line.triplets);
    if (const QString unplayable = unplayableMessage(candidate); !unplayable.isEmpty())
        lines << unplayable;
    // Each nonzero count adds a line, so the result is empty when nothing was changed and every
    // note plays.
    return lines.join(u'\r');
}

} // namespace imports
