/*
 * Runs the system's Python with mido as a separate process to read a MIDI file the exports wrote,
 * and turns the JSON that the script prints into a short string of notes that tests can compare.
 */
#include "tests/support/midireading.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStringList>

namespace midireading {

namespace {

const QString python = QStringLiteral("/usr/bin/python3");

} // namespace

bool midoAvailable()
{
    // `QProcess::execute` returns a negative value when the interpreter cannot start, so only a
    // clean import counts as available.
    return QProcess::execute(python, { QStringLiteral("-c"), QStringLiteral("import mido") }) == 0;
}

QJsonObject readWithMido(const QString &path, QString *error)
{
    QProcess process;
    process.start(python, { QStringLiteral(VINTROPE_TEST_TOOLS "/midi_notes.py"), path });
    // Waits at most a minute; stderr is read even when the script fails, so the caller always gets
    // its complaint.
    process.waitForFinished(60000);
    *error = QString::fromUtf8(process.readAllStandardError());
    // A crash or any non-zero exit gives an empty object rather than half-read output.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

QString notesOf(const QJsonObject &reading)
{
    QStringList notes;
    for (const QJsonValue &note : reading.value(QStringLiteral("notes")).toArray()) {
        const QJsonArray fields = note.toArray();
        // Fields 0, 1 and 2 are pitch, start and length in ticks, e.g. [60, 0, 480] becomes
        // "60:0+480".
        notes << QString::number(fields.at(0).toInt()) + u':'
                + QString::number(fields.at(1).toInt()) + u'+'
                + QString::number(fields.at(2).toInt());
    }
    return notes.join(u' ');
}

} // namespace midireading
