#include "import/importchoices.h"

#include <algorithm>

namespace imports {

namespace {

using namespace Qt::Literals::StringLiterals;

QString melodyName(const ImportedTune &tune, const ImportedMelody &melody)
{
    const bool midi = melody.channel >= 0;
    QString name = melody.name;
    if (name.isEmpty())
        name = (midi ? u"トラック %1"_s : u"パート %1"_s).arg(melody.track + 1);
    // A MIDI track may play on several channels, each a melody with the track's one name.
    const bool sharedTrack = midi
        && std::count_if(tune.melodies.begin(), tune.melodies.end(),
               [&](const ImportedMelody &other) { return other.track == melody.track; })
            > 1;
    if (sharedTrack)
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
    const int likeliest = likeliestMelody(tune.melodies);
    for (int i = 0; i < tune.melodies.size(); ++i) {
        const ImportedMelody &melody = tune.melodies.at(i);
        if (melody.drums || melody.notes.isEmpty())
            continue;
        if (i == likeliest)
            choice.preselected = int(choice.melodies.size());
        choice.melodies << i;
        choice.rows << QStringList { melodyName(tune, melody),
            QString::number(melody.notes.size()) };
    }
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
        lines << u"8分音符より短い音をまとめました (%1 か所)"_s.arg(line.notesMerged);
    if (const QString unplayable = unplayableMessage(candidate); !unplayable.isEmpty())
        lines << unplayable;
    return lines.join(u'\r');
}

} // namespace imports
