// Starting without a graphical desktop. Qt ends a program whose display it cannot open with an
// abort and a core dump, after a message about platform plugins; this program looks for a display
// before it builds its QApplication instead, and says in one line why it cannot start.
#pragma once

#include <QByteArray>
#include <QString>

// What decides whether Qt finds a display: the platform plugins asked for (-platform on the
// command line, else QT_QPA_PLATFORM; empty for Qt's default) and the display variables.
struct DisplayEnvironment {
    QByteArray platform;
    QByteArray display;
    QByteArray waylandDisplay;
};

DisplayEnvironment displayEnvironment(int argc, char **argv);

// False when every platform asked for is one that shows windows on a display server (X11 or
// Wayland, Qt's default among them) and the environment names no display.
bool hasDisplay(const DisplayEnvironment &environment);

// The line printed on the standard error when there is no desktop to open the window on.
QString noDesktopMessage();

// While it lives, a fatal message from Qt (a display that is named but cannot be opened) prints
// Qt's message and noDesktopMessage(), and ends the program with status 1 instead of an abort.
class ExitWithoutDesktop {
public:
    ExitWithoutDesktop();
    ~ExitWithoutDesktop();
    ExitWithoutDesktop(const ExitWithoutDesktop &) = delete;
    ExitWithoutDesktop &operator=(const ExitWithoutDesktop &) = delete;
};
