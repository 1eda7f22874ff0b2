/*
 * Builds the practice benchmark's rows of faulty performances and judges them. table() pairs each
 * written score with a played score and its playing, one row per soundfont. truthOf() derives each
 * written note's expected verdict by matching written and played notes on the eighth they start
 * on. judge() renders the played side, hears it offline into an OnlineAlignment against the
 * written notes' onsets, and pairs practice's verdicts with the written notes. rightVerdict()
 * compares one judged note with its truth, and atTempo() recomputes the truth for a new tempo.
 */
#include "tests/support/practiceperformances.h"

#include "notation/scorereader.h"
#include "notation/steps.h"
#include "practice/alignment.h"
#include "tests/support/playedsound.h"

#include <QFileInfo>
#include <cmath>
#include <limits>
#include <map>

using namespace Qt::StringLiterals;
using practice::Mark;
using Kind = practice::Verdict::Kind;

namespace practiceperformances {

namespace {

// Every row of table() is played at this tempo, and both describe() and the two-argument
// rightVerdict() mark verdicts against it.
constexpr int tempo = 100;

// The notes of a score by the eighth they start on: their key and index.
std::map<int, std::pair<int, qsizetype>> notesByEighth(const QString &score)
{
    const notation::ScoreReading reading = notation::parseScore(score);
    std::map<int, std::pair<int, qsizetype>> notes;
    // Counts eighths from the score's start through notes and rests in order, so a rest pushes
    // back the notes after it.
    int eighth = 0;
    notation::forEachStep(
        reading.notes, reading.rests,
        [&](qsizetype i) {
            // Stores the pitch and the note's index in the score; a second note on the same eighth
            // would replace the first.
            notes[eighth] = { reading.notes[i].pitch, i };
            eighth += reading.notes[i].eighths;
        },
        [&](qsizetype i) { eighth += reading.rests[i].eighths; });
    return notes;
}

performances::Playing playingOf(const performances::Performance &played, qsizetype note)
{
    // A note's own entry overrides `every`; the first matching index is used.
    for (const auto &[index, playing] : played.notes) {
        if (index == note)
            return playing;
    }
    return played.every;
}

// The truth of each written note: the note played on the same eighth is its note, right when it
// has its key, and nothing played there is a miss. A late start of more than two eighths starts
// the player's clock at the first note (each row that starts late starts every note as late).
QList<Truth> truthOf(const QString &written, const performances::Performance &played)
{
    const double eighthMs = practice::eighthMs(played.tempo);
    const auto playedNotes = notesByEighth(played.score);
    QList<Truth> truth;
    std::optional<double> startMs;
    // The map walks the written notes in eighth order, giving one Truth per written note.
    for (const auto &[eighth, note] : notesByEighth(written)) {
        const auto at = playedNotes.find(eighth);
        // A default Truth is a Missed note marked Wrong, so an eighth with nothing played there
        // needs no more work.
        Truth t;
        if (at != playedNotes.end()) {
            const performances::Playing playing = playingOf(played, at->second.second);
            if (!startMs)
                startMs = playing.shiftMs > 2 * eighthMs ? playing.shiftMs : 0;
            if (at->second.first == note.first) {
                t.kind = Kind::RightCell;
                // With startMs at 0, a note shifted 120 ms is 120 ms late.
                t.onsetMs = playing.shiftMs - *startMs;
                t.cents = playing.heldCents;
                // Right needs both the onset and the held cents within practice's limits; either
                // one outside them gives Close.
                t.mark = std::abs(t.onsetMs) <= practice::rightEighths * eighthMs
                        && std::abs(t.cents) <= practice::rightCents
                    ? Mark::Right
                    : Mark::Close;
            } else {
                t.kind = Kind::WrongCell;
                // A wrong cell records the played key and keeps the default mark, Wrong.
                t.heardKey = at->second.first;
            }
        }
        truth.append(t);
    }
    return truth;
}

// Each row is rendered once with each of these files, and the row's name gets the file's base
// name, such as "FluidR3_GM".
const QString fluidR3 = u"/usr/share/sounds/sf2/FluidR3_GM.sf2"_s;
const QString museScoreLite = u"/usr/share/sounds/sf3/MuseScore_General_Lite.sf3"_s;
const QString timGm6mb = u"/usr/share/sounds/sf2/TimGM6mb.sf2"_s;

} // namespace

QList<FaultyPerformance> table()
{
    QList<FaultyPerformance> all;
    const auto add = [&](const QString &name, const QString &written, const QString &played,
                         performances::Playing every,
                         QList<std::pair<int, performances::Playing>> notes, double gapMs = 30) {
        for (const QString &font : { fluidR3, museScoreLite, timGm6mb }) {
            performances::Performance p;
            p.name = name;
            p.score = played;
            p.soundfont = font;
            p.tempo = tempo;
            p.gapMs = gapMs;
            p.every = every;
            p.notes = notes;
            // The truth is computed per row after every field it reads (score, tempo, playing) is
            // set.
            all.append({ name + u" on "_s + QFileInfo(font).completeBaseName(), written, p,
                truthOf(written, p) });
        }
    };
    const QString lick = u" ド(４:ふ)- レ(４:す)- ミ(５:ふ)-- ソ(６:ふ)- ミ(５:ふ)- レ(４:す)--"
                         " ド(４:ふ)--"_s;
    add(u"played as written"_s, lick, lick, {}, {});
    add(u"a wrong hole"_s, lick,
        u" ド(４:ふ)- レ(４:す)- ソ(６:ふ)-- ソ(６:ふ)- ミ(５:ふ)- ド(４:ふ)-- ド(４:ふ)--"_s, {},
        {});
    add(u"a missed note"_s, lick,
        u" ド(４:ふ)- レ(４:す)- ミ(５:ふ)-- 休- ミ(５:ふ)- レ(４:す)-- ド(４:ふ)--"_s, {}, {});
    add(u"an extra note"_s, lick,
        u" ド(４:ふ)- レ(４:す)- ミ(５:ふ)- ファ(５:す)- ソ(６:ふ)- ミ(５:ふ)- レ(４:す)--"
        " ド(４:ふ)--"_s,
        {}, {});
    // The indexes are those of notes in the played score, which is how playingOf() looks them up.
    add(u"notes late and early"_s, lick, lick, {},
        { { 2, { .shiftMs = 120 } }, { 4, { .shiftMs = -100 } }, { 6, { .shiftMs = 90 } } });
    // Every note starts 1,500 ms late, which tests truthOf()'s moved clock on top of vibrato.
    add(u"a late start"_s, lick, lick, { .vibratoCents = 20, .vibratoHz = 5, .shiftMs = 1500 }, {});
    const QString bends
        = u" レb(１:すB)-- ソb(２:すB)-- シb(３:すB)-- レb(４:すB)-- ラb(６:すB)--"_s;
    // The heldCents leave notes 1, 2 and 4 that far off their targets. truthOf() copies those
    // cents into the truth, where they decide Right or Close.
    add(u"bends short and past their targets"_s, bends, bends,
        { .slideCents = 100, .slideMs = 120 },
        { { 1, { .slideCents = 100, .slideMs = 120, .heldCents = 35 } },
            { 2, { .slideCents = 100, .slideMs = 120, .heldCents = -30 } },
            { 4, { .slideCents = 100, .slideMs = 120, .heldCents = 40 } } });
    const QString repeats
        = u" ソ(６:ふ)- ソ(６:ふ)- ソ(６:ふ)- ミ(５:ふ)- ド(４:ふ)-- ド(４:ふ)--"_s;
    add(u"a repeat missed"_s, repeats,
        u" ソ(６:ふ)- ソ(６:ふ)- 休- ミ(５:ふ)- ド(４:ふ)-- ド(４:ふ)--"_s, {}, {}, 40);
    add(u"vibrato, a late note and a wrong hole"_s, lick,
        u" ド(４:ふ)- レ(４:す)- ミ(５:ふ)-- ラ(６:す)- ミ(５:ふ)- レ(４:す)-- ド(４:ふ)--"_s,
        { .vibratoCents = 40, .vibratoHz = 6 },
        { { 1, { .vibratoCents = 40, .vibratoHz = 6, .shiftMs = 110 } } });
    add(u"tremolo and an early note"_s, lick, lick, { .tremoloDb = 12, .tremoloHz = 5 },
        { { 5, { .tremoloDb = 12, .tremoloHz = 5, .shiftMs = -110 } } });
    add(u"scoops from below and a missed note"_s, lick,
        u" ド(４:ふ)- レ(４:す)- ミ(５:ふ)-- ソ(６:ふ)- 休- レ(４:す)-- ド(４:ふ)--"_s,
        { .slideCents = -200, .slideMs = 100 }, {});
    return all;
}

std::optional<QList<practice::JudgedNote>> judge(
    const hearing::AubioLibrary &aubio, const FaultyPerformance &performance)
{
    const std::optional<performances::Rendered> rendered = performances::render(performance.played);
    // There is no result when the render gives nothing.
    if (!rendered)
        return std::nullopt;
    // The written notes are timed at the played tempo, so the expected onsets share the render's
    // milliseconds.
    const QList<practice::WrittenNote> written = practice::writtenNotes(
        notation::parseScore(performance.written), performance.played.tempo, 0);
    QList<practice::Expected> expected;
    for (const practice::WrittenNote &note : written)
        expected.append({ note.key, note.onsetMs });
    const double eighthMs = practice::eighthMs(performance.played.tempo);
    practice::OnlineAlignment alignment(expected, 2 * eighthMs);
    // The passage's first beat is the render's first frame.
    playedsound::hearOffline(aubio, 440, rendered->samples, [&](const hearing::HeardNote &note) {
        // Frames become ms as frame * 1000 / rate: at a rate of 44,100, frame 44,100 is onset
        // 1,000 ms.
        alignment.add(
            { note.key, note.cents, double(note.startFrame) * 1000 / playedsound::sampleRate });
    });
    const QList<practice::Verdict> verdicts = practice::verdicts(
        alignment, written, 0, eighthMs, std::numeric_limits<double>::infinity());
    QList<practice::JudgedNote> judged;
    // The verdicts are indexed like `written`, so each verdict is paired with the written note at
    // its index.
    for (qsizetype i = 0; i < verdicts.size(); ++i)
        judged.append({ written[i], verdicts[i] });
    return judged;
}

bool rightVerdict(const practice::JudgedNote &judged, const Truth &truth)
{
    return rightVerdict(judged, truth, tempo);
}

bool rightVerdict(const practice::JudgedNote &judged, const Truth &truth, int atTempo)
{
    const practice::Verdict &verdict = judged.verdict;
    // A wrong cell must also name the same heard key; other kinds compare only the kind and the
    // mark.
    return verdict.kind == truth.kind
        && (truth.kind != Kind::WrongCell || verdict.heardKey == truth.heardKey)
        && practice::markOf(verdict, practice::eighthMs(atTempo)) == truth.mark;
}

FaultyPerformance atTempo(FaultyPerformance performance, int tempo)
{
    // Only the tempo changes, and the shifts stay in ms. The truth must be recomputed because
    // eighthMs moves both the Right/Close limit and the late-start test.
    performance.played.tempo = tempo;
    performance.truth = truthOf(performance.written, performance.played);
    return performance;
}

QString describe(const QList<practice::JudgedNote> &judged)
{
    QStringList parts;
    for (const practice::JudgedNote &note : judged) {
        const practice::Verdict &v = note.verdict;
        // The mark and kind are printed as ints, and the onset and cents are rounded to whole
        // numbers.
        parts << u"%1 %2 %3 %4 ms %5 c"_s.arg(int(practice::markOf(v, practice::eighthMs(tempo))))
                     .arg(int(v.kind))
                     .arg(v.heardKey)
                     .arg(std::lround(v.onsetMs))
                     .arg(std::lround(v.cents));
    }
    return parts.join(u", "_s);
}

} // namespace practiceperformances
