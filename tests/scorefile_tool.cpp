// Reads or writes a score file the way the program does, so tests can run it as another user:
//   scorefile_tool read <path>           prints nothing, exits 0 when the file was read
//   scorefile_tool write <path> <text>   writes text (UTF-8 argument, LF for line breaks)
// On failure it prints the program's message and exits 1.
#include "controls/commanderror.h"
#include "files/scorefile.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList args = application.arguments();
    QTextStream err(stderr);
    try {
        if (args.size() == 3 && args.at(1) == u"read") {
            files::readScoreFile(args.at(2));
            return 0;
        }
        if (args.size() == 4 && args.at(1) == u"write") {
            QString text = args.at(3);
            files::writeScoreFile(args.at(2), text.replace(u'\n', QStringLiteral("\r\n")));
            return 0;
        }
    } catch (const CommandError &error) {
        err << error.message() << Qt::endl;
        return 1;
    }
    err << "usage: scorefile_tool read <path> | write <path> <text>" << Qt::endl;
    return 2;
}
