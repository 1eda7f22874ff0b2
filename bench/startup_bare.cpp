// Start-up probe for the floor: the bare window of barewindow.h, reporting its first paint and
// resident memory; given a score file, it then reads, decodes and shows it in plain code.
#include "bench/barewindow.h"
#include "bench/firstpaint.h"
#include "text/cp932.h"

#include <QApplication>
#include <QFile>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QString path = QApplication::arguments().value(1);
    bench::BareWindow window;
    auto load = [&] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot open %s", qPrintable(path));
        window.editor->setPlainText(cp932::decode(file.readAll()));
    };
    bench::reportFirstPaint(window, path.isEmpty() ? nullptr : std::function<void()>(load));
    window.show();
    return application.exec();
}
