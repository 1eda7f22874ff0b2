// What the import makes of one MIDI, MusicXML or .mxl file, as JSON for bench/tune_table.py: the
// melodies listed with the one guessed first, the guessed melody's line (pitches and eighths,
// rests as -1), and the plain notes of the first key offered against the most any key gives.
// An ABC file is converted by abc2midi first, as the import does, by the script.
//
// import_probe FILE
#include "import/importchoices.h"
#include "import/keyplacement.h"
#include "import/melodyguess.h"
#include "import/melodyline.h"
#include "import/tunekind.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstdio>
#include <numeric>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: import_probe FILE\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QByteArray bytes = file.readAll();
    const imports::ImportReading reading
        = imports::readTune(imports::tuneKindOf(path, bytes), bytes);
    QJsonObject out;
    if (!reading.error.isEmpty()) {
        out[QStringLiteral("error")] = reading.error;
        std::printf("%s\n", QJsonDocument(out).toJson(QJsonDocument::Compact).constData());
        return 0;
    }
    const imports::MelodyChoice choice = imports::melodyChoice(reading.tune);
    QJsonArray names;
    for (qsizetype row = 0; row < choice.melodies.size(); ++row)
        names.append(imports::melodyText(reading.tune, choice, row, 0));
    out[QStringLiteral("melodies")] = names;
    // The same in the file's order.
    QList<qsizetype> order(choice.melodies.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
        [&](qsizetype a, qsizetype b) { return choice.melodies.at(a) < choice.melodies.at(b); });
    QJsonArray inFileOrder;
    for (const qsizetype row : order)
        inFileOrder.append(names.at(row));
    out[QStringLiteral("fileOrder")] = inFileOrder;
    if (choice.melodies.isEmpty()) {
        std::printf("%s\n", QJsonDocument(out).toJson(QJsonDocument::Compact).constData());
        return 0;
    }
    const int guessed = choice.melodies.at(choice.preselected);
    out[QStringLiteral("guess")] = names.at(choice.preselected);
    const imports::MelodyLine line
        = imports::melodyLine(reading.tune, reading.tune.melodies.at(guessed));
    QJsonArray steps;
    for (const imports::MelodyStep &step : line.steps)
        steps.append(QJsonArray { step.pitch, step.eighths });
    out[QStringLiteral("steps")] = steps;
    const QList<imports::KeyCandidate> keys = imports::rankKeys(line.steps);
    int most = 0;
    for (const imports::KeyCandidate &key : keys)
        most = std::max(most, key.counts.plain);
    out[QStringLiteral("firstPlain")] = keys.isEmpty() ? 0 : keys.first().counts.plain;
    out[QStringLiteral("mostPlain")] = most;
    out[QStringLiteral("firstShift")] = keys.isEmpty() ? 0 : keys.first().shift;
    out[QStringLiteral("message")] = imports::importChangesMessage(
        line, keys.isEmpty() ? imports::KeyCandidate {} : keys.first());
    std::printf("%s\n", QJsonDocument(out).toJson(QJsonDocument::Compact).constData());
    return 0;
}
