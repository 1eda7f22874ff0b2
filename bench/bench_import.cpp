// Google Benchmark cases for the import command: a 100,000-note MIDI file imported whole, timed
// in turns with its ten tenths imported one after the other, each a 10,000-note file of its own,
// so that the ratio is 1 while the cost grows in proportion to the tune; and a 200-note tune, for
// the record. Each import runs from the file dialog to the score replaced and shown, its lists
// answered with the row they offer first, as Enter answers them. The files are this program's
// own MIDI export of a generated score, written before anything is timed.
//
// And tiny files that say a note, a rest or a gap lasts for ever: the slowest of them imported,
// in milliseconds, and the most memory one takes above what the program held before it, in MiB,
// as the counters "ms" and "MiB". These run first, before the long tune has grown the heap.
//
// Run with QT_QPA_PLATFORM=offscreen; bench/run turns the counters into figures.
#include "app/tuneimport.h"
#include "bench/benchprompts.h"
#include "bench/generatedscore.h"
#include "bench/pairedtimes.h"
#include "bench/silentoutput.h"
#include "controls/commanderror.h"
#include "controls/filedialog.h"
#include "controls/listchoicedialog.h"
#include "controls/memo.h"
#include "export/midifile.h"
#include "import/abctunes.h"
#include "import/importchoices.h"
#include "import/keyplacement.h"
#include "import/lengthlimit.h"
#include "import/melodyline.h"
#include "notation/scorereader.h"
#include "session/session.h"
#include "sound/timeline.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fstream>
#include <string>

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

// MIDI bytes of division 1 whose one track holds `events`, given in hex.
QByteArray midiOfOneTrack(const char *events)
{
    const QByteArray track = QByteArray::fromHex(events) + QByteArray::fromHex("00ff2f00");
    QByteArray size(4, '\0');
    for (int i = 0; i < 4; ++i)
        size[i] = char(track.size() >> (24 - 8 * i));
    return QByteArray::fromHex("4d546864000000060000000100014d54726b") + size + track;
}

QByteArray musicXmlOfOnePart(const QByteArray &notes)
{
    return "<?xml version=\"1.0\"?><score-partwise><part-list><score-part id=\"P1\"/></part-list>"
           "<part id=\"P1\"><measure><attributes><divisions>1</divisions></attributes>"
        + notes + "</measure></part></score-partwise>\n";
}

// The files of a few bytes, by name.
QList<std::pair<QString, QByteArray>> absurdFiles()
{
    const QByteArray c
        = "<note><pitch><step>C</step><octave>5</octave></pitch><duration>1</duration></note>";
    return {
        { u"note of 15,000,000 quarters.mid"_s, midiOfOneTrack("0090484087a4ae40804800") },
        { u"note-off after eight long deltas.mid"_s,
            midiOfOneTrack("00904840ffffff7fff0100ffffff7fff0100ffffff7fff0100ffffff7fff0100"
                           "ffffff7fff0100ffffff7fff0100ffffff7fff0100ffffff7f804800") },
        { u"gap of 0x0FFFFFFF ticks.mid"_s,
            midiOfOneTrack("0090484001804800ffffff7f904a4001804a00") },
        { u"note of 1e9.musicxml"_s,
            musicXmlOfOnePart(QByteArray(c).replace("<duration>1<", "<duration>1e9<")) },
        { u"rest of 1e9.musicxml"_s,
            musicXmlOfOnePart(c + "<note><rest/><duration>1e9</duration></note>" + c) },
        { u"forward of 999,999,999.musicxml"_s,
            musicXmlOfOnePart(c + "<forward><duration>999999999</duration></forward>" + c) },
    };
}

// The process's resident memory, now or at its peak since the peak was last reset, in KiB.
qint64 residentKiB(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0)
            return std::stoll(line.substr(std::string(field).size()));
    }
    return -1;
}

void resetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The tiny files of absurd lengths, each imported once a turn.
void importAbsurdLengths(benchmark::State &state)
{
    QTemporaryDir folder;
    QStringList paths;
    for (const auto &[name, bytes] : absurdFiles()) {
        paths << folder.filePath(name);
        QFile file(paths.constLast());
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
            qFatal("cannot write %s", qPrintable(file.fileName()));
    }
    ImportTarget target;
    double slowest = 0;
    qint64 mostKiB = 0;
    for (auto _ : state) {
        double turn = 0;
        for (const QString &path : paths) {
            const qint64 before = residentKiB("VmRSS:");
            resetPeakMemory();
            const double nanoseconds = bench::timed([&] { target.import(path); });
            turn += nanoseconds;
            slowest = std::max(slowest, nanoseconds);
            mostKiB = std::max(mostKiB, residentKiB("VmHWM:") - before);
            if (target.lineCount() < 2)
                state.SkipWithError("a tiny file was not imported");
        }
        state.SetIterationTime(turn / 1e9);
    }
    state.counters["ms"] = slowest / 1e6;
    state.counters["MiB"] = double(mostKiB) / 1024;
}
BENCHMARK(importAbsurdLengths)->Iterations(3)->UseManualTime();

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

// The list of a file of 40,000 one-note tracks, from the choice made to the dialog shown and
// painted with every melody in it, in milliseconds as the counter "ms": each row is named without
// counting the tracks again, and only when it is shown.
void listManyMelodies(benchmark::State &state)
{
    imports::ImportedTune tune;
    for (int track = 0; track < 40'000; ++track) {
        imports::ImportedMelody melody;
        melody.track = track;
        melody.channel = 0;
        melody.notes.append({ 60 + track % 12, 0, 480 });
        tune.melodies.append(melody);
    }
    std::vector<double> samples;
    qsizetype rows = 0;
    for (auto _ : state) {
        samples.push_back(bench::timed([&] {
            const imports::MelodyChoice choice = imports::melodyChoice(tune);
            const ChoiceRows shown = melodyRows(tune, choice);
            ListChoiceDialog dialog(nullptr, u"読み込み"_s, choice.label, shown, 0);
            dialog.show();
            QCoreApplication::processEvents();
            rows = shown.count;
        }));
        state.SetIterationTime(samples.back() / 1e9);
    }
    state.counters["ms"] = bench::median(samples) / 1e6;
    if (rows != tune.melodies.size())
        state.SkipWithError("the melodies were not all listed");
}
BENCHMARK(listManyMelodies)->Iterations(5)->UseManualTime();

constexpr int manyAbcTunes = 384'000;

// A 32 MiB ABC file of manyAbcTunes short tunes, each with its title.
QByteArray manyAbcTunesFile()
{
    QByteArray file;
    file.reserve(32 * 1024 * 1024);
    for (int tune = 0; tune < manyAbcTunes; ++tune)
        file += "X:" + QByteArray::number(tune + 1) + "\nT:Reel number " + QByteArray::number(tune)
            + "\nM:4/4\nL:1/8\nK:G\n|:GABc dedB|dedB dedB|c2ec B2dB|c2A2 A2BA:|\n\n";
    return file;
}

// The list of the tunes of manyAbcTunesFile(), in milliseconds as the counter "ms": what the
// window waits for before it shows the list; and the memory the list holds, in MiB as the counter
// "MiB".
void listManyAbcTunes(benchmark::State &state)
{
    constexpr int tunes = manyAbcTunes;
    const QByteArray file = manyAbcTunesFile();
    std::vector<double> samples;
    qsizetype listed = 0;
    qint64 heldKiB = 0;
    for (auto _ : state) {
        const qint64 before = residentKiB("VmRSS:");
        samples.push_back(bench::timed([&] {
            const QList<imports::AbcTune> list = imports::abcTunes(file);
            listed = list.size();
            heldKiB = std::max(heldKiB, residentKiB("VmRSS:") - before);
        }));
        state.SetIterationTime(samples.back() / 1e9);
    }
    state.counters["ms"] = bench::median(samples) / 1e6;
    state.counters["MiB"] = double(heldKiB) / 1024;
    if (listed != tunes)
        state.SkipWithError("the tunes were not all listed");
}
BENCHMARK(listManyAbcTunes)->Iterations(5)->UseManualTime();

// The dialog with the list of every tune of manyAbcTunesFile(), from its rows made to the dialog
// shown and painted, then scrolled to the last tune and painted again, in milliseconds as the
// counter "ms"; and the most memory it takes above the tunes listed, in MiB as the counter "MiB".
void showManyAbcTunes(benchmark::State &state)
{
    const QList<imports::AbcTune> tunes = imports::abcTunes(manyAbcTunesFile());
    std::vector<double> samples;
    qsizetype shown = 0;
    qint64 mostKiB = 0;
    for (auto _ : state) {
        const qint64 before = residentKiB("VmRSS:");
        resetPeakMemory();
        samples.push_back(bench::timed([&] {
            const ChoiceRows rows = abcTuneRows(tunes);
            ListChoiceDialog dialog(
                nullptr, u"読み込み"_s, imports::abcTuneLabel(tunes.size()), rows, 0);
            dialog.show();
            QCoreApplication::processEvents();
            auto *list = dialog.findChild<QAbstractItemView *>(u"choices"_s);
            list->setCurrentIndex(list->model()->index(int(rows.count - 1), 0));
            list->scrollTo(list->currentIndex());
            QCoreApplication::processEvents();
            shown = list->currentIndex().row() + 1;
        }));
        mostKiB = std::max(mostKiB, residentKiB("VmHWM:") - before);
        state.SetIterationTime(samples.back() / 1e9);
    }
    state.counters["ms"] = bench::median(samples) / 1e6;
    state.counters["MiB"] = double(mostKiB) / 1024;
    if (shown != tunes.size())
        state.SkipWithError("the last tune was not reached");
}
BENCHMARK(showManyAbcTunes)->Iterations(3)->UseManualTime();

// The largest tune an import takes: eighth notes climbing two octaves by fourths, as many as make a
// score just under the size limit. Its melody line made, its size checked and its notes placed in
// the first key ranked, in milliseconds as the counter "ms": the work between the key list and the
// entering of the notes.
void placeLargestTune(benchmark::State &state)
{
    const auto tuneOf = [](int notes) {
        imports::ImportedTune tune;
        imports::ImportedMelody melody;
        melody.channel = 0;
        melody.notes.reserve(notes);
        for (int i = 0; i < notes; ++i)
            melody.notes.append({ 60 + (i * 5) % 25, qint64(i) * 240, qint64(i + 1) * 240 });
        tune.melodies.append(melody);
        return tune;
    };
    const auto bytesOf = [](const imports::ImportedTune &tune) {
        return imports::largestScoreBytes(imports::melodyLine(tune, tune.melodies.constFirst()));
    };
    // The limit's share of what a million notes take, with a little room for the rounding.
    const qint64 million = bytesOf(tuneOf(1'000'000));
    int notes = int(double(imports::largestImportedScore) / double(million) * 1e6 * 0.999);
    imports::ImportedTune tune = tuneOf(notes);
    while (bytesOf(tune) > imports::largestImportedScore)
        tune = tuneOf(notes -= 1000);
    const QList<imports::KeyCandidate> keys
        = imports::rankKeys(imports::melodyLine(tune, tune.melodies.constFirst()).steps);
    std::vector<double> samples;
    qsizetype placed = 0;
    for (auto _ : state) {
        samples.push_back(bench::timed([&] {
            const imports::LimitedMelody limited = imports::limitedMelody(tune, 0);
            const imports::MelodyLine line
                = imports::melodyLine(limited.tune, limited.tune.melodies.constFirst());
            benchmark::DoNotOptimize(imports::largestScoreBytes(line));
            placed
                = imports::placeMelody(line.steps, keys.constFirst().shift, keys.constFirst().mode)
                      .steps.size();
        }));
        state.SetIterationTime(samples.back() / 1e9);
    }
    state.counters["ms"] = bench::median(samples) / 1e6;
    state.counters["notes"] = notes;
    if (placed == 0)
        state.SkipWithError("nothing placed");
}
BENCHMARK(placeLargestTune)->Iterations(4)->UseManualTime();

// Ranking the keys of a 1,000,000-note melody against ten of its tenths, one after the other:
// the pitches are counted once and every shift costed from the counts, so the ratio stays 1.
void rankLongMelody(benchmark::State &state)
{
    QList<imports::MelodyStep> steps;
    constexpr int notes = 1'000'000;
    for (int i = 0; i < notes; ++i)
        steps.append({ 55 + (i * 7) % 36, 1 + i % 3, 1 + i / 8 });
    const QList<imports::MelodyStep> tenth = steps.first(notes / tenths);
    qsizetype ranked = 0;
    bench::PairedTimes times(state, 1);
    for (auto _ : state)
        times.sample([&] { ranked = imports::rankKeys(steps).size(); },
            [&] {
                for (int i = 0; i < tenths; ++i)
                    ranked = imports::rankKeys(tenth).size();
            });
    times.report();
    if (ranked == 0)
        state.SkipWithError("nothing ranked");
}
BENCHMARK(rankLongMelody)->Iterations(4)->UseManualTime();

} // namespace
