// Google Benchmark cases for the score, each timed in turns with the bare work it rests on: note
// entry on a long score against an empty one; opening and saving a 10 MiB score through the
// window's commands against reading, decoding and showing it, and encoding, writing and syncing
// it, in plain code; and reading a 100,000-line score into notes, and exporting it as MusicXML,
// against doing the same to its ten tenths; and exporting a 100,000-line score as MusicXML and
// pasting 100,000 words of Western tab through the window, in steps behind a progress dialog,
// against the same work done in one piece in plain code, with the longest time the window went
// without handling its events.
//
// Run with QT_QPA_PLATFORM=offscreen; bench/run turns the counters into ratios.
#include "app/Unit1.h"
#include "bench/barewindow.h"
#include "bench/benchprompts.h"
#include "bench/generatedscore.h"
#include "bench/pairedtimes.h"
#include "bench/silentoutput.h"
#include "controls/memo.h"
#include "export/musicxml.h"
#include "export/printedscore.h"
#include "notation/scorereader.h"
#include "play/scoreplayer.h"
#include "score/transposecommand.h"
#include "session/session.h"
#include "sound/timeline.h"
#include "text/cp932.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <functional>
#include <unistd.h>
#include <vector>

namespace {

constexpr qsizetype largeScoreBytes = 10 * 1024 * 1024;
constexpr int longScoreLines = 100'000;

// The main window shown, with its dialogs answered by prompts.
struct ShownForm {
    explicit ShownForm(const QString &fileName = {})
        : prompts(new bench::BenchPrompts), form(std::unique_ptr<UserPrompts>(prompts))
    {
        prompts->fileName = fileName;
        form.show();
        QCoreApplication::processEvents();
    }
    Memo &memo() { return *form.findChild<Memo *>(QStringLiteral("Memo1")); }

    bench::BenchPrompts *prompts;
    TForm1 form;
};

// The 10 MiB score, written once per run in a folder removed at exit.
struct LargeScore {
    LargeScore()
    {
        text = bench::scoreOfBytes(largeScoreBytes);
        QFile file(path);
        const QByteArray bytes = cp932::encode(text).bytes;
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
            qFatal("cannot write %s", qPrintable(path));
    }
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("large.txt"));
    QString text; // with CR LF line breaks, as Memo::text() gives it back
};

const LargeScore &largeScore()
{
    static const LargeScore score;
    return score;
}

// The longest time the event loop went without turning while it watched, measured by a timer
// that asks to run every millisecond.
class FreezeWatch {
public:
    FreezeWatch()
    {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    }
    template<typename Work>
    void watch(Work work)
    {
        m_sinceTick.start();
        m_timer.start();
        work();
        tick();
        m_timer.stop();
    }
    // In milliseconds.
    double longest() const { return double(m_longest) / 1e6; }

private:
    void tick()
    {
        m_longest = std::max(m_longest, m_sinceTick.nsecsElapsed());
        m_sinceTick.start();
    }
    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    qint64 m_longest = 0;
};

// Writes bytes to path with one write() and syncs them, as a save that must survive a power cut
// does at the least.
void writeAndSync(const QByteArray &path, const QByteArray &bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const bool written = fd >= 0 && ::write(fd, bytes.constData(), bytes.size()) == bytes.size()
        && ::fdatasync(fd) == 0;
    if (fd < 0 || ::close(fd) != 0 || !written)
        qFatal("cannot write %s", path.constData());
}

// Enters note tokens through SG1SelectCell, each followed by the events it causes, the repaint
// among them.
class NoteEntry {
public:
    explicit NoteEntry(int scoreLines)
    {
        m_shown.memo().loadText(bench::scoreOfLines(scoreLines));
        QCoreApplication::processEvents();
        // Fills the view with note lines, so that both scores repaint the same lines and differ
        // only in what lies above them.
        enter(100);
    }
    void enter(int tokens)
    {
        for (int i = 0; i < tokens; ++i) {
            // The 20 note cells of the major chart in turn.
            m_shown.form.SG1SelectCell(1 + m_cell % 10, 1 + m_cell / 10 % 2);
            ++m_cell;
            QCoreApplication::processEvents();
        }
    }
    int lineCount() { return m_shown.memo().lineCount(); }

private:
    ShownForm m_shown;
    int m_cell = 0;
};

// A score of 100,000 lines against an empty one. A sample is five tokens, one line's worth, so
// that each holds one token that starts a new line; the long score grows by a line per sample,
// nothing beside its 100,000 lines.
void noteEntry(benchmark::State &state)
{
    constexpr int tokensPerSample = 5;
    NoteEntry longScore(longScoreLines);
    NoteEntry emptyScore(0);
    bench::PairedTimes times(state, tokensPerSample);
    for (auto _ : state)
        times.sample(
            [&] { longScore.enter(tokensPerSample); }, [&] { emptyScore.enter(tokensPerSample); });
    times.report();
    if (longScore.lineCount() <= longScoreLines || emptyScore.lineCount() == 0)
        state.SkipWithError("no note was entered");
}
BENCHMARK(noteEntry)->Iterations(600)->UseManualTime();

// The open command on the 10 MiB score, against reading, decoding and showing it in the bare
// window.
void openScore(benchmark::State &state)
{
    ShownForm shown(largeScore().path);
    bench::BareWindow bare;
    bare.show();
    QCoreApplication::processEvents();
    auto openByProgram = [&] {
        shown.form.Load1Click();
        QCoreApplication::processEvents();
    };
    auto openInPlainCode = [&] {
        QFile file(largeScore().path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot open %s", qPrintable(largeScore().path));
        bare.editor->setPlainText(cp932::decode(file.readAll()));
        QCoreApplication::processEvents();
    };
    bench::PairedTimes times(state, 1);
    for (auto _ : state)
        times.sample(openByProgram, openInPlainCode);
    times.report();
    if (shown.memo().lineCount() < 100'000)
        state.SkipWithError("the score did not open");
}
BENCHMARK(openScore)->Iterations(15)->UseManualTime();

// The save command on the 10 MiB score, against encoding the same text, writing it with one
// write() and syncing it with fdatasync(): a save that must survive a power cut cannot do less.
void saveScore(benchmark::State &state)
{
    ShownForm shown(largeScore().path);
    shown.form.Load1Click();
    const QString savedPath = largeScore().folder.filePath(QStringLiteral("saved.txt"));
    const QByteArray plainPath
        = QFile::encodeName(largeScore().folder.filePath(QStringLiteral("plain.txt")));
    shown.prompts->fileName = savedPath;
    QFile::remove(savedPath);
    auto saveByProgram = [&] { shown.form.Save1Click(); };
    auto saveInPlainCode = [&] { writeAndSync(plainPath, cp932::encode(largeScore().text).bytes); };
    bench::PairedTimes times(state, 1);
    for (auto _ : state)
        times.sample(saveByProgram, saveInPlainCode);
    times.report();
    if (QFile(savedPath).size() < largeScoreBytes)
        state.SkipWithError("the score was not saved");
}
BENCHMARK(saveScore)->Iterations(30)->UseManualTime();

// The text of a score cut after every `lines` lines, as views into it.
QList<QStringView> piecesOf(QStringView text, int lines)
{
    QList<QStringView> pieces;
    qsizetype start = 0;
    int counted = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text.at(at) == u'\n' && ++counted % lines == 0) {
            pieces << text.sliced(start, at + 1 - start);
            start = at + 1;
        }
    }
    if (start < text.size())
        pieces << text.sliced(start);
    return pieces;
}

// Reading a 100,000-line score into notes, against reading its ten tenths one after the other:
// the same text, so the ratio is 1 while the cost grows in proportion to the score.
void readScore(benchmark::State &state)
{
    const QString text = bench::scoreOfLines(longScoreLines).replace(u'\n', QStringLiteral("\r\n"));
    const QList<QStringView> tenths = piecesOf(text, longScoreLines / 10);
    qsizetype notes = 0;
    auto readWhole = [&] { notes = notation::parseScore(text).notes.size(); };
    auto readTenths = [&] {
        for (const QStringView tenth : tenths)
            benchmark::DoNotOptimize(notation::parseScore(tenth).notes.size());
    };
    bench::PairedTimes times(state, 1);
    for (auto _ : state)
        times.sample(readWhole, readTenths);
    times.report();
    if (tenths.size() != 10 || notes < longScoreLines)
        state.SkipWithError("the score was not read");
}
BENCHMARK(readScore)->Iterations(30)->UseManualTime();

// Exporting a 100,000-line score as MusicXML, against exporting its ten tenths one after the
// other: the cost must grow in proportion to the score.
void exportMusicXml(benchmark::State &state)
{
    const QString text = bench::scoreOfLines(longScoreLines).replace(u'\n', QStringLiteral("\r\n"));
    const QList<QStringView> tenths = piecesOf(text, longScoreLines / 10);
    const QString title = QStringLiteral("bench");
    qsizetype bytes = 0;
    auto exportWhole
        = [&] { bytes = exports::scoreAsMusicXml(text, title, notation::startTempo, 0).size(); };
    auto exportTenths = [&] {
        for (const QStringView tenth : tenths)
            benchmark::DoNotOptimize(
                exports::scoreAsMusicXml(tenth, title, notation::startTempo, 0).size());
    };
    bench::PairedTimes times(state, 1);
    for (auto _ : state)
        times.sample(exportWhole, exportTenths);
    times.report();
    if (tenths.size() != 10 || bytes < longScoreLines * 100)
        state.SkipWithError("the score was not exported");
}
BENCHMARK(exportMusicXml)->Iterations(10)->UseManualTime();

// An export of a 100,000-line score through the window's `command`, written into its file as it
// is made, against `inMemory` making the whole file in one piece, then writing and syncing it. The
// file must have at least `smallestBytes`.
void exportInSteps(benchmark::State &state, void (TForm1::*command)(), const QString &extension,
    const std::function<QByteArray(const QString &)> &inMemory, qint64 smallestBytes)
{
    ShownForm shown;
    shown.memo().loadText(bench::scoreOfLines(longScoreLines));
    QCoreApplication::processEvents();
    const QTemporaryDir folder;
    shown.prompts->fileName = folder.filePath(QStringLiteral("export"));
    const QString text = shown.memo().text();
    const QByteArray plainPath = QFile::encodeName(folder.filePath(u"plain" + extension));
    FreezeWatch freezes;
    auto exportByProgram = [&] { freezes.watch([&] { (shown.form.*command)(); }); };
    auto exportInPlainCode = [&] { writeAndSync(plainPath, inMemory(text)); };
    bench::PairedTimes times(state, 1);
    for (auto _ : state)
        times.sample(exportByProgram, exportInPlainCode);
    times.report();
    state.counters["freeze"] = freezes.longest();
    if (QFile(folder.filePath(u"export" + extension)).size() < smallestBytes)
        state.SkipWithError("the score was not exported");
}

void exportMusicXmlInSteps(benchmark::State &state)
{
    exportInSteps(
        state, &TForm1::exportMusicXml1Click, QStringLiteral(".musicxml"),
        [](const QString &text) {
            return exports::scoreAsMusicXml(
                text, QStringLiteral("export"), notation::startTempo, 0);
        },
        longScoreLines * 100);
}
BENCHMARK(exportMusicXmlInSteps)->Iterations(6)->UseManualTime();

void exportPdfInSteps(benchmark::State &state)
{
    exportInSteps(
        state, &TForm1::exportPdf1Click, QStringLiteral(".pdf"),
        [](const QString &text) {
            return exports::scoreAsPdf(
                text, { QStringLiteral("export"), notation::startTempo, QStringLiteral("C") });
        },
        longScoreLines * 10);
}
BENCHMARK(exportPdfInSteps)->Iterations(2)->UseManualTime();

// コピー of a 100,000-line score through the window, against putting the same text on the
// clipboard.
void copyScore(benchmark::State &state)
{
    ShownForm shown;
    shown.memo().loadText(bench::scoreOfLines(longScoreLines));
    QCoreApplication::processEvents();
    const QString text = shown.memo().toPlainText();
    FreezeWatch freezes;
    auto copyByProgram = [&] { freezes.watch([&] { shown.form.Button6Click(); }); };
    auto copyInPlainCode = [&] { QGuiApplication::clipboard()->setText(text); };
    bench::PairedTimes times(state, 1);
    for (auto _ : state)
        times.sample(copyByProgram, copyInPlainCode);
    times.report();
    state.counters["freeze"] = freezes.longest();
    if (QGuiApplication::clipboard()->text().size() != text.size())
        state.SkipWithError("the score was not copied");
}
BENCHMARK(copyScore)->Iterations(6)->UseManualTime();

// Pasting 100,000 words of Western tab into an empty score through the window, against showing
// the text the paste gives in the bare window. Both replace the text of the last sample.
void pasteWesternTabInSteps(benchmark::State &state)
{
    constexpr int words = 100'000;
    ShownForm shown;
    bench::BareWindow bare;
    bare.show();
    QString tab;
    for (int i = 1; i <= words; ++i)
        tab += (i % 5 == 0) ? QStringLiteral("-4--\n") : QStringLiteral("4 ");
    QGuiApplication::clipboard()->setText(tab);
    shown.form.pasteWestern1Click();
    const QString pasted
        = shown.memo().text().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    FreezeWatch freezes;
    auto pasteByProgram = [&] {
        shown.memo().clearLines();
        freezes.watch([&] {
            shown.form.pasteWestern1Click();
            QCoreApplication::processEvents();
        });
    };
    auto showInPlainCode = [&] {
        bare.editor->setPlainText(pasted);
        QCoreApplication::processEvents();
    };
    bench::PairedTimes times(state, 1);
    for (auto _ : state)
        times.sample(pasteByProgram, showInPlainCode);
    times.report();
    state.counters["freeze"] = freezes.longest();
    if (shown.memo().lineCount() < words / 5)
        state.SkipWithError("the tab was not pasted");
}
BENCHMARK(pasteWesternTabInSteps)->Iterations(6)->UseManualTime();

// The Play command from the top of a 100,000-line score until its first note is handed to the
// output and marked, against the same on a score of its first 1,000 lines: the wait for the first
// note must not grow with the length of the score.
void playFirstNote(benchmark::State &state)
{
    struct Player {
        explicit Player(int lines)
            : output(new bench::SilentOutput),
              player(std::unique_ptr<sound::SoundOutput>(output), session, memo, prompts, QString())
        {
            memo.loadText(bench::scoreOfLines(lines));
            memo.show();
            QCoreApplication::processEvents();
        }
        void play()
        {
            player.play();
            QCoreApplication::processEvents();
            player.stop();
        }
        bench::BenchPrompts prompts;
        session::Session session;
        Memo memo;
        bench::SilentOutput *output;
        play::ScorePlayer player;
    };
    Player longScore(longScoreLines);
    Player shortScore(longScoreLines / 100);
    bench::PairedTimes times(state, 1);
    for (auto _ : state)
        times.sample([&] { longScore.play(); }, [&] { shortScore.play(); });
    times.report();
    if (longScore.output->played == 0 || shortScore.output->played == 0)
        state.SkipWithError("nothing was played");
}
BENCHMARK(playFirstNote)->Iterations(10)->UseManualTime();

// Transposing a 100,000-line score by a semitone through the window's command, its dialog
// answered at once, then undoing it; against opening the score.
void transposeAndUndo(benchmark::State &state)
{
    ShownForm shown;
    const QString text = bench::scoreOfLines(longScoreLines);
    shown.memo().loadText(text);
    QCoreApplication::processEvents();
    FreezeWatch freezes;
    QElapsedTimer phase;
    std::vector<double> opened, applied, undone;
    auto transpose = [&] {
        phase.start();
        // The progress dialog may come first: the answer waits for the dialog with the shift.
        QTimer answer;
        answer.setInterval(1);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QSpinBox *shift
                = dialog ? dialog->findChild<QSpinBox *>(QStringLiteral("shift")) : nullptr;
            if (!shift)
                return;
            answer.stop();
            opened.push_back(phase.nsecsElapsed());
            shift->setValue(1);
            phase.start();
            dialog->accept();
        });
        answer.start();
        freezes.watch([&] {
            shown.form.transpose1Click();
            QCoreApplication::processEvents();
        });
        applied.push_back(phase.nsecsElapsed());
        phase.start();
        freezes.watch([&] {
            shown.memo().undo();
            QCoreApplication::processEvents();
        });
        undone.push_back(phase.nsecsElapsed());
    };
    auto open = [&] {
        shown.memo().loadText(text);
        QCoreApplication::processEvents();
    };
    bench::PairedTimes times(state, 1);
    for (auto _ : state)
        times.sample(transpose, open);
    times.report();
    state.counters["opened"] = bench::median(opened) / 1e6;
    state.counters["applied"] = bench::median(applied) / 1e6;
    state.counters["undone"] = bench::median(undone) / 1e6;
    state.counters["freeze"] = freezes.longest();
}
BENCHMARK(transposeAndUndo)->Iterations(4)->UseManualTime();

} // namespace
