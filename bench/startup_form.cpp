// Start-up probe for the real window: builds TForm1 as main.cpp does and reports its first paint
// and resident memory; given a score file, then opens it through the window's open command.
#include "app/Unit1.h"
#include "bench/benchprompts.h"
#include "bench/firstpaint.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    auto prompts = std::make_unique<bench::BenchPrompts>();
    const QStringList arguments = QApplication::arguments();
    prompts->fileName = arguments.value(1);
    const bool open = !prompts->fileName.isEmpty();
    TForm1 Form1(std::move(prompts));
    bench::reportFirstPaint(
        Form1, open ? std::function<void()>([&] { Form1.Load1Click(); }) : nullptr);
    Form1.show();
    return application.exec();
}
