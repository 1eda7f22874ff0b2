// Google Benchmark cases for the import command: a 100,000-note MIDI file imported whole, timed
// in turns with its ten tenths imported one after the other, each a 10,000-note file of its own,
// so that the ratio is 1 while the cost grows in proportion to the tune; and a 200-note tune, for
// the record. Each import runs from the file dialog to the score replaced and shown, its lists
// answered with the row they offer first, as Enter answers them. The files are this program's
// own MIDI export of a generated score, written before anything is timed.
//
// Run with QT_QPA_PLATFORM=offscreen; bench/run turns the counters into figures.
#include "app/tuneimport.h"
#include "bench/benchprompts.h"
#include "bench/generatedscore.h"
#include "bench/pairedtimes.h"
#include "bench/silentoutput.h"
#include "controls/commanderror.h"
#include "controls/filedialog.h"
#include "controls/memo.h"
#include "export/midifile.h"
#include "notation/scorereader.h"
#include "session/session.h"
#include "sound/timeline.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace Qt::Literals::StringLiterals;

constexpr int longTuneNotes = 100'000;
constexpr int shortTuneNotes = 200;
constexpr int tenths = 10;

// The first `count` notes of a generated score.
QList<notation::NoteEvent> generatedNotes(int count)
{
    for (int lines = count / 4;; lines *= 2) {
        const QList<notation::NoteEvent> notes
            = notation::parseScore(bench::scoreOfLines(lines)).notes;
        if (notes.size() >= count)
            return notes.first(count);
    }
}

// The MIDI files of the notes, whole, in tenths and the short tune, written once per run in a
// folder removed at exit.
struct TuneFiles {
    TuneFiles()
    {
        const QList<notation::NoteEvent> notes = generatedNotes(longTuneNotes);
        write(whole, notes);
        for (int i = 0; i < tenths; ++i) {
            tenthPaths << folder.filePath(u"tenth%1.mid"_s.arg(i + 1));
            const int size = longTuneNotes / tenths;
            write(tenthPaths.constLast(), notes.mid(i * size, size));
        }
        write(shortTune, notes.first(shortTuneNotes));
    }
    static void write(const QString &path, const QList<notation::NoteEvent> &notes)
    {
        QFile file(path);
        const QByteArray bytes = exports::midiFile(notes, notation::startTempo, 0);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
            qFatal("cannot write %s", qPrintable(path));
    }
    QTemporaryDir folder;
    QString whole = folder.filePath(u"whole.mid"_s);
    QStringList tenthPaths;
    QString shortTune = folder.filePath(u"short.mid"_s);
};

const TuneFiles &tuneFiles()
{
    static const TuneFiles files;
    return files;
}

// The score shown in a window of its own, with the import command's dialogs and player, its
// prompts answering as Enter would.
class ImportTarget {
public:
    ImportTarget()
    {
        m_score.show();
        QCoreApplication::processEvents();
    }
    // Imports the file at path and shows the score it becomes.
    void import(const QString &path)
    {
        m_prompts.fileName = path;
        try {
            importTune({ m_score, m_importDialog, m_saveDialog, m_prompts, m_session, u"bench"_s });
        } catch (const CommandError &error) {
            qFatal("%s", qPrintable(error.message()));
        }
        QCoreApplication::processEvents();
    }
    int lineCount() { return m_score.lineCount(); }

private:
    bench::BenchPrompts m_prompts;
    Memo m_score;
    FileDialog m_importDialog { m_prompts, UserPrompts::FileMode::Open, u"MIDI (*.mid)"_s };
    FileDialog m_saveDialog { m_prompts, UserPrompts::FileMode::Save, u"楽譜 (*.txt)"_s };
    session::Session m_session;
};

// The 100,000-note file against its ten tenths, one after the other.
void importLongTune(benchmark::State &state)
{
    const TuneFiles &files = tuneFiles();
    ImportTarget target;
    int wholeLines = 0;
    auto importWhole = [&] {
        target.import(files.whole);
        wholeLines = target.lineCount();
    };
    auto importTenths = [&] {
        for (const QString &tenth : files.tenthPaths)
            target.import(tenth);
    };
    bench::PairedTimes times(state, 1);
    for (auto _ : state)
        times.sample(importWhole, importTenths);
    times.report();
    // A line holds four or five notes by the 50-byte rule.
    if (wholeLines < longTuneNotes / 10)
        state.SkipWithError("the tune was not imported");
}
BENCHMARK(importLongTune)->Iterations(4)->UseManualTime();

// A 200-note tune, its median in milliseconds as the counter "ms".
void importShortTune(benchmark::State &state)
{
    const TuneFiles &files = tuneFiles();
    ImportTarget target;
    std::vector<double> samples;
    for (auto _ : state) {
        samples.push_back(bench::timed([&] { target.import(files.shortTune); }));
        state.SetIterationTime(samples.back() / 1e9);
    }
    state.counters["ms"] = bench::median(samples) / 1e6;
    if (target.lineCount() < shortTuneNotes / 10)
        state.SkipWithError("the tune was not imported");
}
BENCHMARK(importShortTune)->Iterations(31)->UseManualTime();

} // namespace
