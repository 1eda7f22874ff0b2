/*
 * Builds the phrases the listening tests run on and plays each one into the offline note hearing.
 * `phrases()` crosses six scored phrases and two phrases on the metronome with three tempos and
 * two concert pitches, which gives 48 phrases. `hear()` tunes the synth, renders the score and
 * adds vibrato, the metronome's clicks when asked, and noise. It then passes every heard note both
 * to a readable list and to a `HeardWriter`, and `finish()` flushes the steps the writer still
 * holds.
 */
#include "tests/support/listenedphrases.h"

#include "listen/heardwriter.h"
#include "sound/synth.h"
#include "tests/support/playedsound.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace listenedphrases {

QList<Phrase> phrases()
{
    const QList<std::pair<QString, QString>> scored {
        { u"every length"_s,
            u" ド(４:ふ)- レ(４:す)-- ミ(５:ふ)--- ﾌｧ(５:す)---- ソ(６:ふ)------ ラ(６:す)--------"_s },
        { u"rests"_s,
            u" ソ(６:ふ)-- 休- ミ(５:ふ)- ド(４:ふ)-- 休-- レ(４:す)- 休---- ド(４:ふ)--"_s },
        { u"repeated notes"_s, u" ド(４:ふ)- ド(４:ふ)- ド(４:ふ)-- レ(４:す)-- レ(４:す)--"_s },
        { u"draw bends on 1 to 4 and 6"_s,
            u" レb(１:すB)-- ソb(２:すB)-- シb(３:すB)-- レb(４:すB)-- ラb(６:すB)--"_s },
        { u"blow bends on 8 to 10 and an overblow on 6"_s,
            u" ミb(８:ふB)-- ソb(９:ふB)-- ドb(10:ふB)-- ラ#(６:すO)--"_s },
        { u"the hole before chooses the cell"_s,
            u" ミ(２:ふ)- ソ(２:す)- シ(３:す)-- ソ(３:ふ)-- ド(４:ふ)--"_s },
    };
    // The first entry reuses the "rests" score by its index in `scored`, so reordering `scored`
    // changes which score it repeats.
    const QList<std::pair<QString, QString>> onTheMetronome {
        { u"metronome: rests"_s, scored[1].second },
        { u"metronome: a rest first"_s, u" 休-- ド(４:ふ)- レ(４:す)- ミ(５:ふ)--"_s },
    };
    QList<Phrase> all;
    for (const int tempo : { 60, 100, 160 }) {
        for (const double concertPitch : { 440.0, 442.0 }) {
            // The suffix keeps names unique across the crossing, e.g. "rests at 100, 442 Hz"
            // beside "rests at 100, 440 Hz".
            const QString at = u" at %1, %2 Hz"_s.arg(tempo).arg(concertPitch);
            for (const auto &[name, score] : scored)
                all.append({ name + at, score, tempo, concertPitch, false });
            for (const auto &[name, score] : onTheMetronome)
                all.append({ name + at, score, tempo, concertPitch, true });
        }
    }
    return all;
}

Heard hear(sound::Synth &synth, const hearing::AubioLibrary &aubio, const Phrase &phrase)
{
    synth.setConcertPitch(phrase.concertPitch);
    std::vector<float> samples = playedsound::renderScore(synth, phrase.score, phrase.tempo);
    samples = playedsound::withVibrato(samples, 20, 5.5);
    if (phrase.metronome) {
        // The microphone hears the metronome too, a click on every beat from the grid's start.
        QList<double> beats;
        // One beat in ms, e.g. 600 at tempo 100; clicks fall at 0, 600, 1200… for as long as the
        // rendered sound lasts.
        const double beatMs = 60000.0 / phrase.tempo;
        for (double ms = 0; ms < double(samples.size()) * 1000 / playedsound::sampleRate;
             ms += beatMs)
            beats.append(ms);
        playedsound::addClicks(samples, beats, 0.2f);
    }
    playedsound::addNoise(samples, 30);

    // The second argument is where the performances pass their semitones; 0 here. With the
    // metronome on, its grid starts at 0 ms, the same place the clicks above start.
    listen::HeardWriter writer(
        phrase.tempo, 0, phrase.metronome ? std::optional<qint64>(0) : std::nullopt);
    Heard heard;
    playedsound::hearOffline(
        aubio, phrase.concertPitch, samples, [&](const hearing::HeardNote &note) {
            heard.notes.append(u"%1 %2-%3 ms"_s.arg(note.key)
                                   .arg(note.startFrame * 1000 / playedsound::sampleRate)
                                   .arg(note.endFrame * 1000 / playedsound::sampleRate));
            // The writer gets each note as it is heard; the steps it still holds only come out of
            // `finish()` below, after the last note.
            heard.steps += writer.heard(note, notation::KeyMode::Major);
        });
    heard.steps += writer.finish();
    heard.unplayable = writer.unplayableCount();
    return heard;
}

} // namespace listenedphrases
