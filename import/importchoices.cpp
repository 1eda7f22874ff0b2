#include "import/importchoices.h"

#include <QHash>

namespace imports {

namespace {

using namespace Qt::Literals::StringLiterals;

// The melodies of each MIDI track: a track may play on several channels, each a melody with the
// track's one name.
QHash<int, int> melodiesOfTracks(const ImportedTune &tune)
{
    QHash<int, int> counts;
    for (const ImportedMelody &melody : tune.melodies)
        if (melody.channel >= 0)
            ++counts[melody.track];
    return counts;
}

QString melodyName(const ImportedMelody &melody, const QHash<int, int> &melodiesOfTrack)
{
    const bool midi = melody.channel >= 0;
    QString name = melody.name;
    if (name.isEmpty())
        name = (midi ? u"トラック %1"_s : u"パート %1"_s).arg(melody.track + 1);
    if (midi && melodiesOfTrack.value(melody.track) > 1)
        name += u" (チャンネル %1)"_s.arg(melody.channel + 1);
    return name;
}

QString shiftText(int shift)
{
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
    choice.label = u"読み込むメロディー"_s;
    const QHash<int, int> melodiesOfTrack = melodiesOfTracks(tune);
    const int likeliest = likeliestMelody(tune.melodies);
    const auto list = [&](int i) {
        const ImportedMelody &melody = tune.melodies.at(i);
        choice.melodies << i;
        choice.rows << QStringList { melodyName(melody, melodiesOfTrack),
            QString::number(melody.notes.size()) };
    };
    if (likeliest >= 0)
        list(likeliest);
    qsizetype playable = likeliest >= 0 ? 1 : 0;
    for (int i = 0; i < tune.melodies.size(); ++i) {
        const ImportedMelody &melody = tune.melodies.at(i);
        if (i == likeliest || melody.drums || melody.notes.isEmpty())
            continue;
        ++playable;
        if (choice.melodies.size() < mostMelodiesListed)
            list(i);
    }
    if (playable > choice.melodies.size())
        choice.label = u"読み込むメロディー (%1 個のうち最初の %2 個)"_s.arg(playable).arg(
            choice.melodies.size());
    return choice;
}

QStringList abcTuneColumns()
{
    return { u"X:"_s, u"曲名"_s };
}

AbcTuneChoice abcTuneChoice(const QList<AbcTune> &tunes)
{
    AbcTuneChoice choice;
    choice.label = u"読み込む曲"_s;
    const qsizetype listed = std::min<qsizetype>(tunes.size(), mostTunesListed);
    choice.rows.reserve(listed);
    for (const AbcTune &tune : tunes.first(listed))
        choice.rows << QStringList { tune.number,
            tune.title.isEmpty() ? u"(曲名なし)"_s : tune.title };
    if (tunes.size() > listed)
        choice.label = u"読み込む曲 (%1 曲のうち最初の %2 曲)"_s.arg(tunes.size()).arg(listed);
    return choice;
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
    return lines.join(u'\r');
}

} // namespace imports
