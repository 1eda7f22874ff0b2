#include "app/Unit1.h"

#include <QApplication>
#include <QGuiApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // Lets Wayland compositors and task bars pair the window with the installed desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(VINTROPE_APP_ID));
    TForm1 Form1;
    Form1.show();
    return application.exec();
}
