/*
 * Starts the program. It refuses at once without a display, then builds the application, sweeps
 * stale temporary folders and installs Qt's translations. Last it shows the main window, which
 * closes on a signal.
 */
#include "app/Unit1.h"
#include "app/closeonsignal.h"
#include "app/desktopcheck.h"
#include "app/qttranslations.h"
#include "files/temporarysweep.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLocale>
#include <cstdio>
#include <memory>

int main(int argc, char *argv[])
{
    if (!hasDisplay(displayEnvironment(argc, argv))) {
        std::fprintf(stderr, "%s\n", qPrintable(noDesktopMessage()));
        return 1;
    }
    // The guard covers only QApplication's construction, where the display is opened; after it,
    // Qt's previous message handler is back.
    auto withoutDesktop = std::make_unique<ExitWithoutDesktop>();
    QApplication application(argc, argv);
    withoutDesktop.reset();
    files::removeStaleTemporaryFolders(QDir::tempPath(), QCoreApplication::applicationName());
    installQtTranslations(application, QLocale::system());
    // Lets Wayland compositors and task bars pair the window with the installed desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(VINTROPE_APP_ID));
    TForm1 Form1;
    // Declared after Form1 so it is destroyed first, giving the signals their default action
    // before the window goes.
    const CloseOnSignal closeOnSignal(Form1);
    Form1.show();
    return application.exec();
}
