#include "app/Unit1.h"
#include "app/closeonsignal.h"
#include "app/qttranslations.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLocale>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    installQtTranslations(application, QLocale::system());
    // Lets Wayland compositors and task bars pair the window with the installed desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(VINTROPE_APP_ID));
    TForm1 Form1;
    const CloseOnSignal closeOnSignal(Form1);
    Form1.show();
    return application.exec();
}
