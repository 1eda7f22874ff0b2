// A sound output that keeps a log of what it was told to play, with the time of each call since
// it was made, so window tests hear the program without an audio server.
#pragma once

#include "sound/soundoutput.h"

#include <QElapsedTimer>
#include <QStringList>

class RecordingSound : public sound::SoundOutput {
    Q_OBJECT
public:
    RecordingSound() { m_clock.start(); }

    // A timeline played gives "on <key> at <ms>" and "off <key> at <ms>", one per event of a
    // note, "rest at <ms>" and "rest end at <ms>" for a rest, "click at <ms>" for the metronome's;
    // "silence" and "retry", one per call. A timeline to follow the latest one gives "next"
    // first, then its events the same way.
    QStringList log;
    // Milliseconds since construction of each entry of log.
    QList<qint64> times;
    // The concert pitch it was last tuned to; 0 while it never was.
    double concertPitch = 0;

    void play(const QList<sound::SoundEvent> &events) override
    {
        for (const sound::SoundEvent &event : events)
            record(describe(event) + u" at " + QString::number(event.atMs));
    }
    void playNext(const QList<sound::SoundEvent> &events) override
    {
        record(QStringLiteral("next"));
        play(events);
    }
    void silence() override { record(QStringLiteral("silence")); }
    void retry() override { record(QStringLiteral("retry")); }
    void setConcertPitch(double hz) override { concertPitch = hz; }
    QString silenceReason() const override { return m_reason; }

    void setSilenceReason(const QString &reason)
    {
        m_reason = reason;
        emit reasonChanged();
    }

private:
    static QString describe(const sound::SoundEvent &event)
    {
        switch (event.kind) {
        case sound::SoundEvent::Kind::NoteOn:
            return u"on " + QString::number(event.key);
        case sound::SoundEvent::Kind::NoteOff:
            return u"off " + QString::number(event.key);
        case sound::SoundEvent::Kind::RestStart:
            return QStringLiteral("rest");
        case sound::SoundEvent::Kind::RestEnd:
            return QStringLiteral("rest end");
        case sound::SoundEvent::Kind::Click:
            return QStringLiteral("click");
        }
        return {};
    }
    void record(const QString &entry)
    {
        log << entry;
        times << m_clock.elapsed();
    }

    QString m_reason;
    QElapsedTimer m_clock;
};
