// Probe of 繰り返し: the main window with its live sound plays a one-bar passage (a quarter note,
// then three quarters' rest) again and again through the 再生 menu, 繰り返し on, and the null sink
// is recorded meanwhile. Each pass is counted in by four clicks; the passage's rest leaves the
// sink silent before each count-in, and the count-in's last click is over long before the note,
// so every click and every note is a rise out of silence in the recording.
//
// For each pass after the first, it prints "gap-ratio <ratio>": from the end of the pass before
// (its note's start at the sink, plus the passage's written length) to this pass's first note,
// against the one bar of count-in that should lie between them; "click-ms <ms>": from that end to
// this pass's first count-in click, which should come at once; and "tempo <quarter notes>". A
// note's start is where its attack rises out of silence, less the time its attack takes to rise
// in the offline render.
//
// Given "practice" after the passes, it practises the passage instead (練習, 繰り返し on, the
// microphone the default source): each pass is silent and only its count-in clicks, so a pass's
// start is taken a bar after its first click, as the loop times it, and its end the passage's
// written length later; the same lines follow, from that end to the next pass's first note time
// and first click.
#include "bench/eventwait.h"
#include "bench/sinkrecorder.h"
#include "bench/soundrisings.h"
#include "bench/soundwindow.h"
#include "controls/memo.h"
#include "notation/scorereader.h"
#include "sound/offlinerender.h"
#include "sound/soundfont.h"
#include "sound/synth.h"
#include "sound/timeline.h"

#include <QAction>
#include <QApplication>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The 再生 menu's tempo as the program starts.
constexpr int tempo = notation::startTempo;
constexpr int beats = 4;
const double quarterMs = 2 * sound::eighthMs(tempo);
const double barMs = beats * quarterMs;

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const int passes = argc > 1 ? std::atoi(argv[1]) : 8;
    const bool practising = argc > 2 && std::strcmp(argv[2], "practice") == 0;

    const QString passage = QStringLiteral(" ド(４:ふ)-- 休------");
    // The note's attack rises above the threshold a little after it starts: by as much as in
    // its offline render.
    sound::Synth::Loaded offline = sound::Synth::load(sound::systemSoundfonts().value(0));
    if (!offline.synth)
        qFatal("no synth: %s", qPrintable(offline.reason));
    const notation::ScoreReading reading = notation::parseScore(passage);
    const std::vector<std::int64_t> attack = bench::soundRisings(
        sound::renderOffline(*offline.synth, sound::timeline(reading.notes, tempo, 0), 0), 100);
    if (attack.size() != 1)
        qFatal("the passage's render holds %zu sounds", attack.size());

    bench::SoundWindow window;
    auto *memo = window.form.findChild<Memo *>(QStringLiteral("Memo1"));
    memo->loadText(passage);
    memo->moveCursor(QTextCursor::Start);
    window.form.findChild<QAction *>(QStringLiteral("clickSound1"))->setChecked(false);
    bench::SinkRecorder recorder;
    bench::runEventsFor(500);
    window.form.findChild<QAction *>(QStringLiteral("loop1"))->trigger();
    window.form
        .findChild<QAction *>(practising ? QStringLiteral("practice1") : QStringLiteral("play1"))
        ->trigger();
    bench::runEventsFor(int(passes * 2 * barMs + barMs / 2));
    window.form.findChild<QAction *>(QStringLiteral("stop1"))->trigger();
    bench::runEventsFor(1000);

    // Clicks a quarter apart and the note a quarter after the last; the note's release and the
    // click's burst both die well within 100 ms.
    const std::vector<std::int64_t> heard = bench::soundRisings(recorder.samples(), 100);
    const std::size_t perPass = practising ? beats : beats + 1;
    if (heard.size() < std::size_t(passes) * perPass) {
        for (const std::int64_t frame : heard)
            std::fprintf(stderr, "sound at %.1f ms\n", double(frame) / 44.1);
        qFatal("heard %zu sounds in %d passes of %zu", heard.size(), passes, perPass);
    }
    const auto ms = [](std::int64_t frames) {
        return double(frames) * 1000 / bench::SinkRecorder::sampleRate;
    };
    for (int pass = 1; pass < passes && practising; ++pass) {
        const double endMs = ms(heard[std::size_t(pass - 1) * perPass]) + 2 * barMs;
        const double firstClick = ms(heard[std::size_t(pass) * perPass]);
        std::printf("gap-ratio %.4f\nclick-ms %.3f\n", (firstClick + barMs - endMs) / barMs,
            firstClick - endMs);
    }
    for (int pass = 1; pass < passes && !practising; ++pass) {
        const std::int64_t noteBefore = heard[std::size_t(pass) * perPass - 1] - attack[0];
        const std::int64_t firstClick = heard[std::size_t(pass) * perPass];
        const std::int64_t note = heard[std::size_t(pass) * perPass + beats] - attack[0];
        const double endMs = ms(noteBefore) + barMs;
        std::printf(
            "gap-ratio %.4f\nclick-ms %.3f\n", (ms(note) - endMs) / barMs, ms(firstClick) - endMs);
    }
    std::printf("tempo %d\n", tempo);
    return 0;
}
