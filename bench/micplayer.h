// For the listening probes: 聴いて書く turned on in the window, and sound played into the null sink
// "mic", whose monitor bench/run makes the default source, as a player plays into a microphone.
#pragma once

#include "bench/eventwait.h"

#include <QAction>
#include <QProcess>
#include <QTemporaryFile>
#include <vector>

namespace bench {

// Turns listening on and gives it the time to load and open the input.
inline void startListening(QAction &listen)
{
    listen.trigger();
    runEventsFor(1500);
    if (!listen.isChecked())
        qFatal("listening did not start");
}

// Plays mono samples at 44.1 kHz into "mic" with pacat, the application's events running
// meanwhile; returns when pacat has played them all.
inline void playIntoMic(const std::vector<float> &samples)
{
    QTemporaryFile played;
    if (!played.open()
        || played.write(reinterpret_cast<const char *>(samples.data()),
               qint64(samples.size() * sizeof(float)))
            < 0
        || !played.flush())
        qFatal("cannot write the sound to play");
    QProcess pacat;
    pacat.start(QStringLiteral("pacat"),
        { QStringLiteral("-d"), QStringLiteral("mic"), QStringLiteral("--raw"),
            QStringLiteral("--format=float32le"), QStringLiteral("--rate=44100"),
            QStringLiteral("--channels=1"), played.fileName() });
    if (!pacat.waitForStarted())
        qFatal("pacat did not start: %s", qPrintable(pacat.errorString()));
    while (pacat.state() != QProcess::NotRunning)
        runEventsFor(50);
    if (pacat.exitStatus() != QProcess::NormalExit || pacat.exitCode() != 0)
        qFatal("pacat failed: %s", pacat.readAllStandardError().constData());
}

} // namespace bench
