// Probe of live playback: plays a 3-minute score through the 再生 menu of the main window with
// its live sound, records the null sink meanwhile, and finds where each note starts in the
// recording (bench/noteonsets.h). Each note's distance from its time in the timeline is taken
// with the first notes lined up, in the time of the sink: its frames, as a listener hears them.
// (The null sink plays its frames about 0.2 % faster than the steady clock; a sound card keeps
// its own rate far closer. "steady-ms <ms>" gives the largest distance on the steady clock,
// taken from when the sink played each frame.) Prints "drift-ms <ms>", the largest
// distance of a start that matched the render closely; "unclear <count>", the starts that did not,
// because the sink played a gap (an underrun of the synth's stream) among the frames compared,
// which makes where they lie uncertain by as much as the gap; "all-ms <ms>", the largest distance
// of any start, those included; "median-ms <ms>", the median distance; "notes <count>"; and
// "worst-match <correlation>", how well the least clear start matched; and "gaps <count>" and
// "gaps-ms <ms>", the runs of silence of 32 frames or more between the first sound recorded and
// the last, which only a stream that ran dry leaves in this score, and their length in all.
//
// Given the path of the sound server's log, it prints "log-from <bytes>" and "log-to <bytes>",
// the log's size when 再生 was triggered and when the score's last note ended on the window's
// clock (bench/serverlog.h), for counting the underruns the server logged meanwhile.
//
// The score alternates hole 4 blow and hole 6 blow, an eighth and a quarter, five notes a line,
// so that each start is a new attack at another pitch.
#include "bench/eventwait.h"
#include "bench/noteonsets.h"
#include "bench/serverlog.h"
#include "bench/sinkrecorder.h"
#include "bench/soundwindow.h"
#include "controls/memo.h"
#include "notation/scorereader.h"
#include "sound/soundfont.h"
#include "sound/synth.h"
#include "sound/timeline.h"

#include <QAction>
#include <QApplication>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int noteCount = 400; // 200 pairs of 900 ms: 3 minutes at the starting tempo
// A run of silence at least this long is a gap; a note's waveform never lingers at zero so long.
constexpr std::size_t gapFrames = 32;

QString alternatingScore()
{
    QString score;
    for (int i = 0; i < noteCount; ++i) {
        score += i % 2 == 0 ? QStringLiteral(" ド(４:ふ)-") : QStringLiteral(" ソ(６:ふ)");
        if (i % 5 == 4)
            score += u'\n';
    }
    return score;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QString serverLog = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QString score = alternatingScore();
    const notation::ScoreReading reading = notation::parseScore(score);
    if (reading.notes.size() != noteCount || !reading.problems.isEmpty())
        qFatal("the score does not read as %d notes", noteCount);
    const QList<sound::SoundEvent> events = sound::timeline(reading.notes, notation::startTempo, 0);

    bench::SoundWindow window;
    auto *memo = window.form.findChild<Memo *>(QStringLiteral("Memo1"));
    memo->loadText(score);
    memo->moveCursor(QTextCursor::Start);
    bench::SinkRecorder recorder;
    bench::runEventsFor(500);
    const qint64 logFrom = bench::serverLogSize(serverLog);
    window.form.findChild<QAction *>(QStringLiteral("play1"))->trigger();
    bench::runEventsFor(int(events.last().atMs));
    const qint64 logTo = bench::serverLogSize(serverLog);
    // Time for what the sink played late to be recorded.
    bench::runEventsFor(2000);
    const std::vector<float> recorded = recorder.samples();

    sound::Synth::Loaded offline = sound::Synth::load(sound::systemSoundfonts().value(0));
    if (!offline.synth)
        qFatal("no synth: %s", qPrintable(offline.reason));
    const std::vector<bench::NoteOnset> onsets
        = bench::noteOnsets(recorded, *offline.synth, events);
    if (onsets.size() != std::size_t(noteCount))
        qFatal("nothing was heard");
    // Each note's distance from its time, the first note's start taken as the timeline's time 0
    // (where the first note-on is).
    const std::int64_t firstFrame = onsets.front().frame;
    const double firstNs = recorder.playedAtNs(firstFrame);
    std::vector<double> distancesMs;
    double clearDriftMs = 0;
    double steadyDriftMs = 0;
    double worstMatch = 1;
    int unclear = 0;
    int note = 0;
    for (const sound::SoundEvent &event : events) {
        if (event.kind != sound::SoundEvent::Kind::NoteOn)
            continue;
        const bench::NoteOnset &onset = onsets[note++];
        const double distanceMs = std::abs(
            double(onset.frame - firstFrame) * 1000 / bench::SinkRecorder::sampleRate - event.atMs);
        distancesMs.push_back(distanceMs);
        worstMatch = std::min(worstMatch, onset.match);
        if (onset.match >= bench::closeMatch) {
            clearDriftMs = std::max(clearDriftMs, distanceMs);
            steadyDriftMs = std::max(steadyDriftMs,
                std::abs((recorder.playedAtNs(onset.frame) - firstNs) / 1e6 - event.atMs));
        } else {
            ++unclear;
        }
    }
    std::sort(distancesMs.begin(), distancesMs.end());
    const auto sounding = [](float sample) { return sample != 0; };
    const auto lastSound
        = std::find_if(recorded.rbegin(), recorded.rend(), sounding).base() - recorded.begin();
    int gaps = 0;
    std::size_t gapsFrames = 0;
    std::size_t silentRun = 0;
    for (auto frame = std::find_if(recorded.begin(), recorded.end(), sounding) - recorded.begin();
         frame < lastSound; ++frame) {
        if (!sounding(recorded[std::size_t(frame)])) {
            ++silentRun;
            continue;
        }
        if (silentRun >= gapFrames) {
            ++gaps;
            gapsFrames += silentRun;
        }
        silentRun = 0;
    }
    std::printf("drift-ms %.3f\nunclear %d\nall-ms %.3f\nmedian-ms %.3f\nnotes %d\n"
                "worst-match %.4f\nsteady-ms %.3f\ngaps %d\ngaps-ms %.3f\n",
        clearDriftMs, unclear, distancesMs.back(), distancesMs[distancesMs.size() / 2], noteCount,
        worstMatch, steadyDriftMs, gaps,
        double(gapsFrames) * 1000 / bench::SinkRecorder::sampleRate);
    if (!serverLog.isEmpty())
        std::printf("log-from %lld\nlog-to %lld\n", logFrom, logTo);
    return 0;
}
