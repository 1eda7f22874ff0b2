// Probe of the bend meter: the main window with its live sound and its live listening, 聴いて書く
// on and the bend meter open, hearing pairs of notes played legato into the null sink "mic",
// whose monitor bench/run makes the default source; a rest after each pair. Each pair's second
// note is a change of pitch with no silence before it. Prints for each change "meter-ms <ms>",
// from the second note's first sample at "mic" to the first paint of the meter's cell naming it;
// "updates-per-s <count>", the pitches the input handed the meter in a second of sound; and
// "floor-ms <ms>", the detector's own analysis window and hop.
#include "bench/eventwait.h"
#include "bench/micnotes.h"
#include "bench/micplayer.h"
#include "bench/sinkrecorder.h"
#include "bench/soundrisings.h"
#include "bench/soundwindow.h"
#include "hearing/livelistening.h"
#include "hearing/notehearing.h"
#include "notation/scorereader.h"
#include "sound/offlinerender.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

struct Change {
    const char16_t *from;
    const char16_t *to;
};
constexpr Change cycle[] = {
    { u"ド(４:ふ)", u"レ(４:す)" },
    { u"ミ(５:ふ)", u"ソ(６:ふ)" },
    { u"ラ(６:す)", u"ミ(５:ふ)" },
    { u"レ(４:す)", u"シ(３:す)" },
};
constexpr int tempo = 100;

// Records when the meter's cell is painted, and what it said.
class CellWatch : public QObject {
public:
    explicit CellWatch(QLabel &cell) : m_cell(cell) { cell.installEventFilter(this); }

    struct Paint {
        double ns;
        QString text;
    };
    const std::vector<Paint> &paints() const { return m_paints; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            m_paints.push_back({ bench::steadyNowNs(), m_cell.text() });
        return false;
    }

private:
    QLabel &m_cell;
    std::vector<Paint> m_paints;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const int changes = argc > 1 ? std::atoi(argv[1]) : 12;
    QString score;
    for (int i = 0; i < changes; ++i) {
        const Change &change = cycle[i % std::size(cycle)];
        score += u' ' + QString::fromUtf16(change.from) + u"-- " + QString::fromUtf16(change.to)
            + u"-- 休---";
    }
    const notation::ScoreReading reading = notation::parseScore(score);
    const QList<sound::SoundEvent> events = sound::timeline(reading.notes, tempo, 0, reading.rests);
    const std::vector<float> rendered = bench::renderedScore(score, tempo);
    // Where each change lies after its pair's first sound, in the render.
    const std::vector<std::int64_t> renderedPairs = bench::soundRisings(rendered, 200);
    if (int(renderedPairs.size()) != changes)
        qFatal("the render holds %zu pairs, not %d", renderedPairs.size(), changes);
    std::vector<std::int64_t> changeAfter;
    for (const sound::SoundEvent &event : events) {
        if (event.kind == sound::SoundEvent::Kind::NoteOn && event.note % 2 == 1) {
            const auto frame = std::int64_t(std::llround(event.atMs * 44.1));
            changeAfter.push_back(frame - renderedPairs[changeAfter.size()]);
        }
    }

    auto input = std::make_unique<hearing::LiveListening>();
    int pitches = 0;
    QObject::connect(input.get(), &hearing::SoundInput::pitchHeard, [&](double key) {
        if (key > 0)
            ++pitches;
    });
    bench::SoundWindow window(std::move(input));
    window.form.findChild<QAction *>(QStringLiteral("clickSound1"))->setChecked(false);
    window.form.findChild<QAction *>(QStringLiteral("bendMeter1"))->trigger();
    auto *cell = window.form.findChild<QLabel *>(QStringLiteral("meterCell1"));
    if (!cell)
        qFatal("no bend meter");
    CellWatch watch(*cell);
    bench::SinkRecorder recorder(bench::SinkRecorder::Start::Settled, "mic");
    bench::startListening(*window.form.findChild<QAction *>(QStringLiteral("listen1")));
    bench::playIntoMic(rendered);
    bench::runEventsFor(500);
    window.form.findChild<QAction *>(QStringLiteral("listen1"))->trigger();

    const std::vector<std::int64_t> pairs = bench::soundRisings(recorder.samples(), 200);
    if (int(pairs.size()) != changes)
        qFatal("heard %zu pairs at mic, played %d", pairs.size(), changes);
    for (int i = 0; i < changes; ++i) {
        const double changeNs
            = recorder.playedAtNs(pairs[std::size_t(i)] + changeAfter[std::size_t(i)]);
        const QString shown = QString::fromUtf16(cycle[i % std::size(cycle)].to);
        const auto paint = std::find_if(watch.paints().begin(), watch.paints().end(),
            [&](const CellWatch::Paint &p) { return p.ns > changeNs && p.text == shown; });
        if (paint == watch.paints().end())
            qFatal("change %d to %s was never shown", i + 1, qPrintable(shown));
        std::printf("meter-ms %.3f\n", (paint->ns - changeNs) / 1e6);
    }
    // Every note sounds 1.2 s of each pair's 2.1 s.
    const double soundingSeconds = changes * 4 * sound::eighthMs(tempo) / 1000;
    std::printf("updates-per-s %.1f\n", pitches / soundingSeconds);
    std::printf("floor-ms %.3f\n",
        1000.0 * (hearing::NoteHearing::windowFrames + hearing::NoteHearing::hopFrames)
            / hearing::NoteHearing::sampleRate);
    return 0;
}
