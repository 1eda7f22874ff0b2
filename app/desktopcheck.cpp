#include "app/desktopcheck.h"

#include <QList>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

QtMessageHandler qtHandler = nullptr;

void exitOnFatal(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg) {
        if (qtHandler)
            qtHandler(type, context, message);
        else
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
        return;
    }
    std::fprintf(stderr, "%s\n%s\n", qPrintable(message), qPrintable(noDesktopMessage()));
    std::fflush(stderr);
    // Nothing is open yet, and Qt is half built: leave without running its destructors.
    std::_Exit(1);
}

} // namespace

DisplayEnvironment displayEnvironment(int argc, char **argv)
{
    DisplayEnvironment environment { qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"),
        qgetenv("WAYLAND_DISPLAY") };
    // Qt takes the option's last appearance; it overrides the variable.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            environment.platform = argv[i + 1];
    }
    return environment;
}

bool hasDisplay(const DisplayEnvironment &environment)
{
    if (!environment.display.isEmpty() || !environment.waylandDisplay.isEmpty())
        return true;
    // A list such as "wayland;xcb" is tried in order; each name may carry options after ':'.
    const QList<QByteArray> platforms = environment.platform.split(';');
    for (const QByteArray &entry : platforms) {
        const QByteArray name = entry.split(':').constFirst().trimmed();
        if (!name.isEmpty() && name != "xcb" && !name.startsWith("wayland"))
            return true;
    }
    return false;
}

QString noDesktopMessage()
{
    return QStringLiteral(
        "vintrope: グラフィカルなデスクトップが必要です（ウィンドウを開くディスプレイが"
        "ありません） / Vintrope needs a graphical desktop (no display to open "
        "its window on)");
}

ExitWithoutDesktop::ExitWithoutDesktop()
{
    qtHandler = qInstallMessageHandler(exitOnFatal);
}

ExitWithoutDesktop::~ExitWithoutDesktop()
{
    qInstallMessageHandler(qtHandler);
}
