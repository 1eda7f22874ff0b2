#include "import/melodyguess.h"

#include <QStringList>
#include <algorithm>
#include <array>

namespace imports {

namespace {

using namespace Qt::Literals::StringLiterals;

// What a name says: +1 a tune's part, -1 an accompaniment's, 0 nothing.
int nameEvidence(const QString &name)
{
    static const QStringList accompanying { u"bass"_s, u"accomp"_s, u"chord"_s, u"rhythm"_s,
        u"pad"_s, u"left"_s, u"drum"_s, u"perc"_s, u"comp"_s, u"harmony"_s, u"backing"_s, u"tuba"_s,
        u"timpani"_s, u"strum"_s, u"guitar"_s, u"gtr"_s, u"pedal"_s, u"organ"_s, u"ベース"_s,
        u"伴奏"_s, u"コード"_s, u"ドラム"_s, u"左手"_s, u"ギター"_s };
    static const QStringList leading { u"melod"_s, u"solo"_s, u"lead"_s, u"voice"_s, u"vocal"_s,
        u"soprano"_s, u"tune"_s, u"sing"_s, u"right"_s, u"theme"_s, u"flute"_s, u"violin"_s,
        u"fiddle"_s, u"trumpet"_s, u"cornet"_s, u"clarinet"_s, u"oboe"_s, u"sax"_s, u"recorder"_s,
        u"whistle"_s, u"piccolo"_s, u"harmonica"_s, u"melodica"_s, u"accordion"_s, u"メロディ"_s,
        u"主旋律"_s, u"旋律"_s, u"歌"_s, u"ボーカル"_s, u"ソロ"_s, u"右手"_s };
    const QString lower = name.toLower();
    // Accompaniment first: "Bass Voice", "Violoncello" and "Solo Guitar" accompany.
    if (lower.contains(u"cello"_s) || lower.contains(u"contra"_s))
        return -1;
    for (const QString &word : accompanying)
        if (lower.contains(word))
            return -1;
    for (const QString &word : leading)
        if (lower.contains(word))
            return 1;
    return 0;
}

// What a General MIDI program says, as nameEvidence.
int programEvidence(int program)
{
    if (program < 0)
        return 0;
    if (program == 22 || program == 23 || program == 40 || program == 41 || program == 56
        || program == 59 || (program >= 64 && program <= 87) || program == 105 || program == 109)
        return 1; // harmonica, accordion, violin, viola, trumpet, muted trumpet, reeds, pipes,
                  // leads
    if ((program >= 24 && program <= 39) || (program >= 42 && program <= 51) || program == 58
        || program == 61 || (program >= 88 && program <= 103) || program >= 112)
        return -1; // guitars, basses, low and ensemble strings, tuba, brass section, pads, effects
    return 0;
}

struct Evidence {
    double median = 0; // pitch
    double chordal = 0; // share of the notes struck with another
    double overlapping = 0; // share of the notes still sounding when the next starts
    qsizetype onsets = 0; // the starts of its notes, a chord's once
    int named = 0;
};

Evidence evidenceOf(const ImportedMelody &melody)
{
    Evidence evidence;
    const QList<ImportedNote> &notes = melody.notes;
    std::vector<int> pitches;
    pitches.reserve(std::size_t(notes.size()));
    qsizetype chordal = 0;
    qsizetype overlapping = 0;
    qint64 sounding = -1; // the latest end of the notes before
    for (qsizetype i = 0; i < notes.size(); ++i) {
        const ImportedNote &note = notes.at(i);
        pitches.push_back(note.pitch);
        const bool together = (i > 0 && notes.at(i - 1).start == note.start)
            || (i + 1 < notes.size() && notes.at(i + 1).start == note.start);
        if (i == 0 || notes.at(i - 1).start != note.start)
            ++evidence.onsets;
        if (together)
            ++chordal;
        else if (sounding > note.start)
            ++overlapping;
        sounding = std::max(sounding, note.end);
    }
    if (!pitches.empty()) {
        const auto middle = pitches.begin() + std::ptrdiff_t(pitches.size() / 2);
        std::nth_element(pitches.begin(), middle, pitches.end());
        evidence.median = *middle;
        evidence.chordal = double(chordal) / double(notes.size());
        evidence.overlapping = double(overlapping) / double(notes.size());
    }
    evidence.named = nameEvidence(melody.name);
    if (evidence.named == 0)
        evidence.named = nameEvidence(melody.instrument);
    if (evidence.named == 0)
        evidence.named = programEvidence(melody.program);
    return evidence;
}

} // namespace

int likeliestMelody(const QList<ImportedMelody> &melodies)
{
    QList<qsizetype> playable;
    QList<Evidence> evidence;
    double highest = 0;
    qsizetype most = 0;
    for (qsizetype i = 0; i < melodies.size(); ++i) {
        const ImportedMelody &melody = melodies.at(i);
        if (melody.drums || melody.notes.isEmpty())
            continue;
        playable << i;
        evidence << evidenceOf(melody);
        highest = std::max(highest, evidence.last().median);
        most = std::max(most, evidence.last().onsets);
    }
    if (playable.size() < 2)
        return playable.isEmpty() ? -1 : int(playable.first());

    // Each clue in points: a name about as strong as an octave of register, a track of chords
    // or of held notes against it as much again.
    int best = -1;
    double bestScore = 0;
    for (qsizetype k = 0; k < playable.size(); ++k) {
        const Evidence &clue = evidence.at(k);
        double score = 3.0 * clue.named;
        score -= (highest - clue.median) / 4.0;
        score -= 4.0 * clue.chordal;
        score -= 3.0 * clue.overlapping;
        if (clue.onsets * 5 < most)
            score -= 6.0;
        score += double(clue.onsets) / double(most); // of two alike, the fuller
        if (best < 0 || score > bestScore) {
            best = int(playable.at(k));
            bestScore = score;
        }
    }
    return best;
}

} // namespace imports
