// The phrases the listening is measured on: rendered by this program's own harmonica and played
// as a player would play them into a microphone (a little vibrato, noise 30 dB down, a harmonica
// tuned to 440 or 442 Hz, and with the metronome on, its clicks), then heard by the note hearing
// and written by the listening. The listening tests expect each phrase back exactly; the
// benchmark counts the notes written right.
#pragma once

#include "notation/entrystep.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

namespace hearing {
struct AubioLibrary;
}
namespace sound {
class Synth;
}

namespace listenedphrases {

struct Phrase {
    QString name; // unique among the phrases
    QString score; // the phrase as scored, and as it must be written
    int tempo = 100;
    double concertPitch = 440;
    bool metronome = false; // the lengths taken on the metronome's grid, its clicks heard
};

} // namespace listenedphrases

Q_DECLARE_METATYPE(listenedphrases::Phrase)

namespace listenedphrases {

// Every length, rests, repeated notes, the bends and an overblow, the hole before choosing the
// cell, and rests on the metronome's grid, each at tempo 60, 100 and 160 and at 440 and 442 Hz.
QList<Phrase> phrases();

struct Heard {
    QList<notation::EntryStep> steps; // what the listening wrote
    QStringList notes; // what the hearing heard, for a failure's message: "key start-end ms"
    int unplayable = 0;
};

// The phrase played on `synth` and heard through `aubio`.
Heard hear(sound::Synth &synth, const hearing::AubioLibrary &aubio, const Phrase &phrase);

} // namespace listenedphrases
