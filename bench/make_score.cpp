// Writes a made-up Shift-JIS score of at least the given size, for the start-up probes:
// make_score PATH BYTES.
#include "bench/generatedscore.h"
#include "text/cp932.h"

#include <QCoreApplication>
#include <QFile>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    bool valid = arguments.size() == 3;
    const qsizetype bytes = valid ? arguments.at(2).toLongLong(&valid) : 0;
    if (!valid) {
        std::fprintf(stderr, "usage: make_score PATH BYTES\n");
        return 2;
    }
    QFile file(arguments.at(1));
    const QByteArray score = cp932::encode(bench::scoreOfBytes(bytes)).bytes;
    if (!file.open(QIODevice::WriteOnly) || file.write(score) != score.size() || !file.flush()) {
        std::fprintf(stderr, "make_score: %s\n", qPrintable(file.errorString()));
        return 1;
    }
    return 0;
}
