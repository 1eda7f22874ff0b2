/*
 * Builds the window with a LiveSound handed to the form as its sound output, shows it, and blocks
 * in nested event loops until that sound is ready.
 */
#include "bench/soundwindow.h"

#include "app/soundstart.h"
#include "bench/benchprompts.h"
#include "hearing/soundinput.h"
#include "sound/livesound.h"

#include <QEventLoop>

namespace bench {

// live is declared before form, so it exists when form takes it as a unique_ptr.
SoundWindow::SoundWindow(std::unique_ptr<hearing::SoundInput> input)
    : live(new sound::LiveSound), form(std::make_unique<BenchPrompts>(),
                                      std::unique_ptr<sound::SoundOutput>(live), std::move(input))
{
    startSoundAfterFirstPaint(*live, form);
    form.show();
    while (!live->isReady()) {
        if (!live->silenceReason().isEmpty())
            qFatal("no sound: %s", qPrintable(live->silenceReason()));
        // Each pass runs events until the output's reason changes, then checks readiness and the
        // silence reason again.
        QEventLoop loading;
        QObject::connect(live, &sound::SoundOutput::reasonChanged, &loading, &QEventLoop::quit);
        loading.exec();
    }
}

} // namespace bench
