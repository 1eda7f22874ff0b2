// The program's sound: a synth and its audio output, loaded on a thread of their own so that
// start-up never waits for them. Notes played before they are ready are not heard; if either
// cannot be had, the program stays silent and says why.
//
// The loading thread only loads: once it has finished, every call comes from the GUI thread, and
// the audio output's own thread renders what they play (sound/audiooutput.h).
#pragma once

#include "notation/concertpitch.h"
#include "sound/pulselibrary.h"
#include "sound/soundfont.h"
#include "sound/soundoutput.h"
#include "sound/synth.h"
#include "sound/workthread.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

namespace sound {

class AudioOutput;

class LiveSound : public SoundOutput {
    Q_OBJECT
public:
    // The soundfonts that `findSoundfonts` gives, looked for on the loading thread, are tried in
    // order; the first that loads is used. The synth is FluidSynth's library file `fluidSynth`,
    // the output libpulse's file `pulse`.
    explicit LiveSound(std::function<QStringList()> findSoundfonts = systemSoundfonts,
        QByteArray fluidSynth = Synth::installedFluidSynth,
        QByteArray pulse = PulseLibrary::installed, QObject *parent = nullptr);
    ~LiveSound() override;

    // Starts loading now; call it once.
    void start();
    // True once the synth and its output are ready.
    bool isReady() const { return m_output && m_reason.isEmpty(); }

    void play(const QList<SoundEvent> &events) override;
    void playNext(const QList<SoundEvent> &events) override;
    void silence() override;
    QString silenceReason() const override;
    void retry() override;
    void setConcertPitch(double hz) override;

private:
    // What the loading thread hands over.
    struct Loading;
    // Runs on the loading thread: the first soundfont that loads, then its output.
    static void load(const std::function<QStringList()> &findSoundfonts,
        const QByteArray &fluidSynth, const QByteArray &pulse, LiveSound *sound, Loading &into);
    void finishLoading();
    // Takes the output's problem as the reason, and says so when it changed.
    void checkOutput();
    void watch();

    std::function<QStringList()> m_findSoundfonts;
    QByteArray m_fluidSynth;
    QByteArray m_pulse;
    std::unique_ptr<Loading> m_loading;
    std::unique_ptr<WorkThread> m_loader;
    std::unique_ptr<Synth> m_synth;
    std::unique_ptr<AudioOutput> m_output;
    QString m_reason;
    // Given to the synth once it is loaded, and whenever it changes.
    double m_concertPitch = notation::standardConcertPitch;
    // Checks the output while a score plays, and while it has a problem, until it has none.
    QTimer m_watch;
    QDeadlineTimer m_playingUntil;
    QElapsedTimer m_sincePlay; // since the latest play(), whose clock playNext() keeps
};

} // namespace sound
