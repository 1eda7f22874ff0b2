// Probe of practice's marks: the main window with its live sound and its live listening, 練習 on
// over a score of notes each after a silence, the notes played into the null sink "mic", whose
// monitor bench/run makes the default source, as the player plays them along after the count-in.
// The notes are the program's own harmonica rendered offline, played by pacat. Prints for each
// note "mark-ms <ms>", from its first sample at "mic" to the first paint of the score with its
// token coloured by a verdict; then "floor-ms <ms>", the detector's own analysis window and hop.
#include "bench/eventwait.h"
#include "bench/micnotes.h"
#include "bench/micplayer.h"
#include "bench/sinkrecorder.h"
#include "bench/soundrisings.h"
#include "bench/soundwindow.h"
#include "controls/memo.h"
#include "hearing/livelistening.h"
#include "hearing/notehearing.h"
#include "notation/scorereader.h"
#include "practice/marks.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QTextBlock>
#include <cstdio>
#include <cstdlib>

namespace {

// Notes of the major chart, each on another cell than the one before, a quarter each after a
// rest of three eighths, so that the recording shows where each begins.
constexpr const char16_t *cycle[] = { u" ド(４:ふ)", u" ミ(５:ふ)", u" ソ(６:ふ)", u" レ(４:す)" };
constexpr int tempo = 100;
const QString restBefore = QStringLiteral(" 休---");
// The count-in: a bar at the tempo.
constexpr int countInMs = 4 * 60000 / tempo;

// Records when the score is painted with each token coloured by a verdict.
class MarkWatch : public QObject {
public:
    MarkWatch(Memo &memo, QList<int> positions) : m_memo(memo), m_positions(std::move(positions))
    {
        m_memo.viewport()->installEventFilter(this);
        m_markedNs.assign(std::size_t(m_positions.size()), 0);
    }
    // The steady-clock time each token was first painted marked; 0 for never.
    const std::vector<double> &markedNs() const { return m_markedNs; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        const double now = double(bench::steadyNowNs());
        for (const QTextEdit::ExtraSelection &selection : m_memo.extraSelections()) {
            const QColor colour = selection.format.background().color();
            if (colour != practice::ScoreMarks::colourOf(practice::Mark::Right)
                && colour != practice::ScoreMarks::colourOf(practice::Mark::Close)
                && colour != practice::ScoreMarks::colourOf(practice::Mark::Wrong))
                continue;
            const qsizetype token = m_positions.indexOf(selection.cursor.selectionStart());
            if (token >= 0 && m_markedNs[std::size_t(token)] == 0)
                m_markedNs[std::size_t(token)] = now;
        }
        return false;
    }

private:
    Memo &m_memo;
    QList<int> m_positions;
    std::vector<double> m_markedNs;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const int notes = argc > 1 ? std::atoi(argv[1]) : 12;
    QString score;
    for (int i = 0; i < notes; ++i)
        score += restBefore + QString::fromUtf16(cycle[i % std::size(cycle)]) + u"--";

    bench::SoundWindow window(std::make_unique<hearing::LiveListening>());
    auto *memo = window.form.findChild<Memo *>(QStringLiteral("Memo1"));
    auto *clickSound = window.form.findChild<QAction *>(QStringLiteral("clickSound1"));
    auto *listen = window.form.findChild<QAction *>(QStringLiteral("listen1"));
    auto *practise = window.form.findChild<QAction *>(QStringLiteral("practice1"));
    clickSound->setChecked(false);
    memo->loadText(score);
    QList<int> positions;
    for (const notation::NoteEvent &note : notation::parseScore(score).notes)
        positions.append(note.span.first);
    // The microphone's library is loaded and its stream opened once before, as a player who
    // practises has listened before; practice then starts at once.
    bench::startListening(*listen);
    listen->trigger();
    bench::runEventsFor(800);

    bench::SinkRecorder recorder(bench::SinkRecorder::Start::Settled, "mic");
    MarkWatch watch(*memo, positions);
    practise->trigger();
    if (!practise->isChecked())
        qFatal("practice did not start");
    // The player comes in on the first beat after the count-in.
    bench::runEventsFor(countInMs);
    bench::playIntoMic(bench::renderedScore(score, tempo));
    bench::runEventsFor(500);
    if (practise->isChecked())
        practise->trigger();

    const std::vector<float> samples = recorder.samples();
    const std::vector<std::int64_t> starts = bench::soundRisings(samples, 200);
    if (int(starts.size()) != notes)
        qFatal("heard %zu notes at mic, played %d", starts.size(), notes);
    for (int i = 0; i < notes; ++i) {
        const double onsetNs = recorder.playedAtNs(starts[std::size_t(i)]);
        const double markedNs = watch.markedNs()[std::size_t(i)];
        if (markedNs == 0)
            qFatal("note %d was never marked", i + 1);
        std::printf("mark-ms %.3f\n", (markedNs - onsetNs) / 1e6);
    }
    std::printf("floor-ms %.3f\n",
        1000.0 * (hearing::NoteHearing::windowFrames + hearing::NoteHearing::hopFrames)
            / hearing::NoteHearing::sampleRate);
    return 0;
}
