// The floor of the click sound: a bare libpulse client (bench/tonestream.h) with a buffer of
// BUFFER_MS milliseconds.
//
//   bare_tone play BUFFER_MS SECONDS SERVER_LOG
// plays a tone for SECONDS, or until the stream runs dry once, with the null sink's monitor
// recorded meanwhile, as the other sound probes record it while they measure (its short
// fragments make the sink play in short steps); and prints "played-s <s>", how long it played;
// "underflows <count>", the times libpulse said the stream ran dry meanwhile; and
// "log-from <bytes>" and "log-to <bytes>", the size of the server's log when the tone started and
// when it ended (bench/serverlog.h).
//
//   bare_tone notes BUFFER_MS NOTES
// plays NOTES notes of 300 ms, hole 4 blow as the click sound plays it, and prints for each
// "latency-ms <ms>", from switching the tone on to its first sample at the null sink, measured as
// the click probe measures its presses.
//
// Both print "target-ms <ms>" and "request-ms <ms>", the buffer the server granted.
#include "bench/serverlog.h"
#include "bench/sinkrecorder.h"
#include "bench/soundlatency.h"
#include "bench/tonestream.h"

#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

void play(bench::ToneStream &tone, double seconds, const QString &serverLog)
{
    // The stream runs dry a few times while the sink moves to the recorder's short fragments, as
    // the sink's latency falls from seconds to milliseconds: only what comes after counts.
    const bench::SinkRecorder recorder(bench::SinkRecorder::Start::Now);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const int underflowsBefore = tone.underflows();
    const qint64 logFrom = bench::serverLogSize(serverLog);
    tone.setSounding(true);
    const double startNs = bench::steadyNowNs();
    double playedNs = 0;
    while (playedNs < seconds * 1e9 && tone.underflows() == underflowsBefore) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        playedNs = bench::steadyNowNs() - startNs;
    }
    const qint64 logTo = bench::serverLogSize(serverLog);
    std::printf("played-s %.3f\nunderflows %d\nlog-from %lld\nlog-to %lld\n", playedNs / 1e9,
        tone.underflows() - underflowsBefore, logFrom, logTo);
}

void notes(bench::ToneStream &tone, int count)
{
    bench::SinkRecorder recorder;
    const auto strike = [&] {
        const double now = bench::steadyNowNs();
        tone.setSounding(true);
        QTimer::singleShot(300, [&] { tone.setSounding(false); });
        return now;
    };
    bench::soundLatenciesMs(recorder, 1, strike);
    for (const double latency : bench::soundLatenciesMs(recorder, count, strike))
        std::printf("latency-ms %.3f\n", latency);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const bool playing = argc == 5 && std::strcmp(argv[1], "play") == 0;
    if (!playing && !(argc == 4 && std::strcmp(argv[1], "notes") == 0)) {
        std::fprintf(stderr,
            "usage: bare_tone play BUFFER_MS SECONDS SERVER_LOG\n"
            "       bare_tone notes BUFFER_MS NOTES\n");
        return 2;
    }
    bench::ToneStream tone(std::atof(argv[2]));
    std::printf("target-ms %.3f\nrequest-ms %.3f\n", tone.targetMs(), tone.requestMs());
    if (playing)
        play(tone, std::atof(argv[3]), QString::fromLocal8Bit(argv[4]));
    else
        notes(tone, std::atoi(argv[3]));
    return 0;
}
