// Start-up probe for the window with its sound: builds TForm1 with the live sound as main.cpp
// does, reports its first paint, then waits until the synth and its output are ready and
// reports the resident memory then (as "rss-opened"). No sound is a failed run.
#include "app/Unit1.h"
#include "app/soundstart.h"
#include "bench/benchprompts.h"
#include "bench/firstpaint.h"
#include "sound/livesound.h"

#include <QApplication>
#include <QEventLoop>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    auto *live = new sound::LiveSound;
    TForm1 Form1(
        std::make_unique<bench::BenchPrompts>(), std::unique_ptr<sound::SoundOutput>(live));
    bench::reportFirstPaint(Form1, [live] {
        if (!live->isReady()) {
            QEventLoop loading;
            QObject::connect(live, &sound::SoundOutput::reasonChanged, &loading, &QEventLoop::quit);
            loading.exec();
        }
        if (!live->isReady())
            qFatal("no sound: %s", qPrintable(live->silenceReason()));
    });
    // Installed after the probe's own watch, so it sees the first paint before the probe waits.
    startSoundAfterFirstPaint(*live, Form1);
    Form1.show();
    return application.exec();
}
