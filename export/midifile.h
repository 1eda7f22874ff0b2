// A score's notes as a Standard MIDI File: type 1, 480 ticks a quarter note, a first track with
// the score's title as its name, the tempo and the time (4/4 unless told), and a second holding the
// harmonica (General MIDI program 23, "Harmonica") with one note per token, each sounding for its
// whole length, one after the other. A rest lets its length pass in silence, also at the end, where
// the track ends after it. A harmonica in another key than C sounds the same holes `semitones`
// higher or lower.
#pragma once

#include "export/meter.h"
#include "notation/scorereader.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

namespace exports {

constexpr int ticksPerQuarter = 480;

QByteArray midiFile(const QList<notation::NoteEvent> &notes, int quarterNotesPerMinute,
    int semitones, const QList<notation::RestEvent> &rests = {}, const QString &title = {},
    const Meter &meter = {});
// The file of the notes and rests the score's text holds.
QByteArray scoreAsMidi(QStringView scoreText, int quarterNotesPerMinute, int semitones,
    const QString &title = {}, const Meter &meter = {});

} // namespace exports
