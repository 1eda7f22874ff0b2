/*
 * Each setter clamps its value to its range, stores it, and emits its signal only when the stored
 * value actually changes. aboutToEditScore() guards scoreEditing() with a flag, so a call made
 * from a slot of that signal returns without emitting it a second time.
 */
#include "session/session.h"

#include "notation/harmonicakey.h"

#include <QScopedValueRollback>
#include <algorithm>
#include <cmath>

namespace session {

Session::Session(QObject *parent) : QObject(parent) { }

void Session::setTempo(int tempo)
{
    // Clamping comes before the comparison, so asking for a tempo above fastestTempo while already
    // at fastestTempo emits nothing.
    tempo = std::clamp(tempo, notation::slowestTempo, notation::fastestTempo);
    if (tempo == m_tempo)
        return;
    m_tempo = tempo;
    emit tempoChanged(m_tempo);
}

void Session::takeTempo(double quarterNotesPerMinute)
{
    // A NaN would survive the clamp; a file's tempo is never one, but a reader's slip must not
    // become a tempo no dialog can show.
    if (!std::isfinite(quarterNotesPerMinute))
        return;
    // The double is clamped before rounding, so lround only ever sees values between the two int
    // bounds. 120.5 becomes 121, and 1e20 becomes fastestTempo.
    setTempo(static_cast<int>(std::lround(std::clamp(
        quarterNotesPerMinute, double(notation::slowestTempo), double(notation::fastestTempo)))));
}

void Session::setSemitones(int semitones)
{
    // The range runs from the first key's semitones to the last key's semitones.
    semitones = std::clamp(semitones, notation::harmonicaKeys.front().semitones,
        notation::harmonicaKeys.back().semitones);
    if (semitones == m_semitones)
        return;
    m_semitones = semitones;
    emit semitonesChanged(m_semitones);
}

void Session::setConcertPitch(double hz)
{
    if (!std::isfinite(hz))
        return;
    hz = std::clamp(hz, notation::lowestConcertPitch, notation::highestConcertPitch);
    if (hz == m_concertPitch)
        return;
    m_concertPitch = hz;
    emit concertPitchChanged(m_concertPitch);
}

void Session::setMetronome(bool on)
{
    if (on == m_metronome)
        return;
    m_metronome = on;
    emit metronomeChanged(m_metronome);
}

void Session::setLoop(bool on)
{
    if (on == m_loop)
        return;
    m_loop = on;
    emit loopChanged(m_loop);
}

void Session::setPracticeSpeed(int percent)
{
    // A request of 30 becomes slowestPracticeSpeed (40), and one of 150 becomes 100.
    percent = std::clamp(percent, slowestPracticeSpeed, 100);
    if (percent == m_practiceSpeed)
        return;
    m_practiceSpeed = percent;
    emit practiceSpeedChanged(m_practiceSpeed);
}

void Session::setFaster(bool on)
{
    if (on == m_faster)
        return;
    m_faster = on;
    emit fasterChanged(m_faster);
}

void Session::setCallAndResponse(bool on)
{
    if (on == m_callAndResponse)
        return;
    m_callAndResponse = on;
    emit callAndResponseChanged(m_callAndResponse);
}

void Session::aboutToEditScore()
{
    if (m_passingGate)
        return;
    // The rollback restores the flag's earlier value when this scope ends, so the gate reopens
    // after every slot has run.
    const QScopedValueRollback passing(m_passingGate, true);
    emit scoreEditing();
}

} // namespace session
