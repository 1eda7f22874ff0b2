/*
 * Converts one tune of ABC text to MIDI bytes by running the abc2midi program found on the search
 * path. The text is written to a file in a temporary folder, and abc2midi writes both the MIDI and
 * its merged messages into that same folder. The MIDI is then read back together with the first
 * errors and warnings. The wait is cut into short steps, so that progress can be told and checked
 * for cancellation between them, and a time limit kills the process. Every failure throws a
 * CommandError naming the path through fail; cancellation returns no value.
 */
#include "files/abcconversion.h"

#include "controls/commanderror.h"
#include "controls/heldtemporarydir.h"
#include "controls/progress.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace files {

namespace {

using namespace std::chrono_literals;

// How long each wait for abc2midi lasts before the window gets its events again.
constexpr auto waitStep = 20ms;
// abc2midi's messages are read this far: its first error comes early, a warning per bar after.
constexpr qint64 messagesRead = 1024 * 1024;
// A longer message line is cut to this many characters and ended with an ellipsis.
constexpr qsizetype longestMessageShown = 200;

[[noreturn]] void fail(const QString &path, const QString &reason)
{
    throw CommandError(u"「" + path + u"」を読み込めません。\n" + reason);
}

QString shortened(QString line)
{
    line = line.trimmed();
    return line.size() > longestMessageShown ? line.first(longestMessageShown) + u'…' : line;
}

QStringList messageLines(const QString &messagesPath)
{
    QFile file(messagesPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.read(messagesRead)).split(u'\n');
}

// abc2midi writes its errors among its other messages, on standard output, each line starting
// "Error" (or "Failed" for a file it cannot open). The first of them; or, when `orLast` and there
// is none, the last line it wrote.
QString firstError(const QString &messagesPath, bool orLast)
{
    const QStringList lines = messageLines(messagesPath);
    QString last;
    for (const QString &line : lines) {
        // Lines are tested before trimming, so only a line that starts at its first column with
        // "Error" or "Failed" counts.
        if (line.startsWith(u"Error") || line.startsWith(u"Failed"))
            return shortened(line);
        if (!line.trimmed().isEmpty())
            last = line;
    }
    return orLast ? shortened(last) : QString();
}

// The first errors and warnings of a conversion that went through.
QStringList errorsAndWarnings(const QString &messagesPath)
{
    QStringList kept;
    for (const QString &line : messageLines(messagesPath)) {
        // The list stops at abcMessagesKept lines, however many errors and warnings follow.
        if (kept.size() == abcMessagesKept)
            break;
        if (line.startsWith(u"Error") || line.startsWith(u"Warning"))
            kept << shortened(line);
    }
    return kept;
}

QString withDetail(const QString &reason, const QString &detail)
{
    // With no detail, the reason ends in a Japanese full stop; with one, a colon and the detail on
    // the next line.
    if (detail.isEmpty())
        return reason + u'。';
    return reason + u":\n" + detail;
}

} // namespace

std::optional<AbcConversion> convertAbcTune(const QString &path, const QByteArray &abc,
    int tuneNumber, Progress &progress, std::chrono::milliseconds timeLimit)
{
    Q_ASSERT(tuneNumber >= 0);
    const QString program = QStandardPaths::findExecutable(QStringLiteral("abc2midi"));
    if (program.isEmpty())
        fail(path, QStringLiteral("ABC を読むには abcmidi をインストールしてください"));
    const HeldTemporaryDir folder;
    if (!folder.isValid())
        fail(path, u"一時フォルダーを作れません: " + folder.errorString());
    const QString abcPath = folder.filePath(QStringLiteral("tune.abc"));
    QFile copy(abcPath);
    // A short write counts as a failure: the write must return the whole size and the flush must
    // succeed.
    if (!copy.open(QIODevice::WriteOnly) || copy.write(abc) != abc.size() || !copy.flush())
        fail(path, u"一時ファイルを書けません: " + copy.errorString());
    copy.close();
    const QString midiPath = folder.filePath(QStringLiteral("tune.mid"));
    const QString messagesPath = folder.filePath(QStringLiteral("messages.txt"));

    QProcess abc2midi;
    abc2midi.setWorkingDirectory(folder.path());
    // Its messages go to a file: a pipe that fills while nobody reads it would stop abc2midi.
    abc2midi.setProcessChannelMode(QProcess::MergedChannels);
    abc2midi.setStandardOutputFile(messagesPath);
    // Standard input comes from the null device, so abc2midi never waits on input.
    abc2midi.setStandardInputFile(QProcess::nullDevice());
    abc2midi.start(program,
        { abcPath, QString::number(tuneNumber), QStringLiteral("-NGUI"), QStringLiteral("-o"),
            midiPath, QStringLiteral("-NGRA") });
    if (!abc2midi.waitForStarted())
        fail(path, u"abc2midi を起動できません: " + abc2midi.errorString());

    QElapsedTimer running;
    running.start();
    // The state is checked first, so a process that has already ended skips the wait. Each 20 ms
    // wait that times out leads to one check of time and progress: a 5000 ms limit allows about
    // 250 of them.
    while (abc2midi.state() != QProcess::NotRunning
        && !abc2midi.waitForFinished(int(waitStep.count()))) {
        const bool overTime = running.elapsed() >= timeLimit.count();
        // Time is checked first, so a timeout is reported as one even when progress would also
        // have cancelled. Progress is told the milliseconds elapsed.
        const bool cancelled = !overTime && !progress.advance(running.elapsed());
        if (overTime || cancelled) {
            abc2midi.kill();
            // Waiting after the kill makes sure the process has ended before this returns or
            // throws.
            abc2midi.waitForFinished();
            if (cancelled)
                return std::nullopt;
            fail(path,
                QStringLiteral("abc2midi が %1 秒たっても終わらないので止めました。")
                    .arg(QString::number(timeLimit.count() / 1000.0)));
        }
    }
    // A crash is checked first, since the exit code means nothing after an abnormal exit.
    if (abc2midi.exitStatus() != QProcess::NormalExit)
        fail(path, QStringLiteral("abc2midi が異常終了しました。"));
    if (abc2midi.exitCode() != 0)
        fail(path,
            withDetail(
                QStringLiteral("abc2midi が終了コード %1 で失敗しました").arg(abc2midi.exitCode()),
                firstError(messagesPath, true)));

    QFile midi(midiPath);
    if (!midi.exists() || midi.size() == 0)
        fail(path,
            withDetail(QStringLiteral("abc2midi は曲 %1 (X:%1) の MIDI を書きませんでした")
                           .arg(tuneNumber),
                firstError(messagesPath, false)));
    // The size is checked before reading, so an oversized file is never loaded; the limit is shown
    // in whole MiB.
    if (midi.size() > maximumConvertedBytes)
        fail(path,
            QStringLiteral("abc2midi の書いた MIDI が大きすぎます。読めるのは %1 MiB までです。")
                .arg(maximumConvertedBytes / (1024 * 1024)));
    if (!midi.open(QIODevice::ReadOnly))
        fail(path, u"abc2midi の書いた MIDI を読めません: " + midi.errorString());
    AbcConversion conversion { midi.readAll(), errorsAndWarnings(messagesPath) };
    // The read error is checked after readAll, since readAll returns whatever part it managed to
    // read.
    if (midi.error() != QFileDevice::NoError)
        fail(path, u"abc2midi の書いた MIDI を読めません: " + midi.errorString());
    return conversion;
}

} // namespace files
