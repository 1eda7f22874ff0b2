// Probe of listening: the main window with its live sound and its live listening, 聴いて書く on,
// hearing notes played into the null sink "mic", whose monitor bench/run makes the default
// source. The notes are the program's own harmonica rendered offline, each after a silence, played
// by pacat as a player would play them into a microphone. Prints for each note "mark-ms <ms>",
// from its first sample at "mic" to the first paint of the chart grid with the note's cell marked;
// then "floor-ms <ms>", the detector's own analysis window and hop; and says on stderr when the
// score does not hold the notes played. (It holds a synth and a recording of its own, so its
// memory is not the program's: bench/listen_memory.cpp measures that.)
#include "bench/eventwait.h"
#include "bench/micnotes.h"
#include "bench/micplayer.h"
#include "bench/sinkrecorder.h"
#include "bench/soundrisings.h"
#include "bench/soundwindow.h"
#include "controls/memo.h"
#include "controls/stringgrid.h"
#include "hearing/livelistening.h"
#include "hearing/notehearing.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <cstdio>
#include <cstdlib>

namespace {

// Cells of the major chart, shown at start, each note on another than the one before.
struct PlayedNote {
    const char16_t *token;
    QPoint cell;
};
constexpr PlayedNote cycle[] = {
    { u" ド(４:ふ)", { 4, 1 } },
    { u" ミ(５:ふ)", { 5, 1 } },
    { u" ソ(６:ふ)", { 6, 1 } },
    { u" レ(４:す)", { 4, 2 } },
};
constexpr int tempo = 100;
// Each note a quarter, then a rest of three eighths and a half.
const QString restAfter = QStringLiteral(" 休---");

// Records when the grid is painted with a cell marked.
class MarkWatch : public QObject {
public:
    explicit MarkWatch(StringGrid &grid) : m_grid(grid)
    {
        grid.viewport()->installEventFilter(this);
    }

    struct Mark {
        double ns;
        QPoint cell;
    };
    const std::vector<Mark> &marks() const { return m_marks; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_grid.markedCell())
            m_marks.push_back({ bench::steadyNowNs(), *m_grid.markedCell() });
        return false;
    }

private:
    StringGrid &m_grid;
    std::vector<Mark> m_marks;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const int notes = argc > 1 ? std::atoi(argv[1]) : 12;
    QString score;
    for (int i = 0; i < notes; ++i)
        score += QString::fromUtf16(cycle[i % std::size(cycle)].token) + u"--" + restAfter;

    bench::SoundWindow window(std::make_unique<hearing::LiveListening>());
    auto *memo = window.form.findChild<Memo *>(QStringLiteral("Memo1"));
    auto *grid = window.form.findChild<StringGrid *>(QStringLiteral("SG1"));
    auto *clickSound = window.form.findChild<QAction *>(QStringLiteral("clickSound1"));
    auto *listen = window.form.findChild<QAction *>(QStringLiteral("listen1"));
    // The program must not hear its own click sound; heard notes never sound anyway.
    clickSound->setChecked(false);
    bench::SinkRecorder recorder(bench::SinkRecorder::Start::Settled, "mic");
    MarkWatch watch(*grid);
    bench::startListening(*listen);
    bench::playIntoMic(bench::renderedScore(score, tempo));
    bench::runEventsFor(500);
    listen->trigger();
    // The last note's length comes a moment after listening ends.
    bench::runEventsFor(800);

    const std::vector<float> samples = recorder.samples();
    const std::vector<std::int64_t> starts = bench::soundRisings(samples, 200);
    if (int(starts.size()) != notes)
        qFatal("heard %zu notes at mic, played %d", starts.size(), notes);
    for (int i = 0; i < notes; ++i) {
        const double onsetNs = recorder.playedAtNs(starts[std::size_t(i)]);
        const QPoint cell = cycle[i % std::size(cycle)].cell;
        const auto mark = std::find_if(watch.marks().begin(), watch.marks().end(),
            [&](const MarkWatch::Mark &m) { return m.ns > onsetNs && m.cell == cell; });
        if (mark == watch.marks().end())
            qFatal("note %d was never marked", i + 1);
        std::printf("mark-ms %.3f\n", (mark->ns - onsetNs) / 1e6);
    }
    std::printf("floor-ms %.3f\n",
        1000.0 * (hearing::NoteHearing::windowFrames + hearing::NoteHearing::hopFrames)
            / hearing::NoteHearing::sampleRate);
    // The trailing silence after the last note is no rest: nothing follows it.
    const QString expected = score.chopped(restAfter.size());
    if (memo->toPlainText().remove(u'\n') != expected)
        std::fprintf(stderr, "the score holds \"%s\", played \"%s\"\n",
            qPrintable(memo->toPlainText()), qPrintable(expected));
    return 0;
}
