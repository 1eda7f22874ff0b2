// Probe of practice's judging: hears the performances with faults of
// tests/support/practiceperformances.h offline, as the practice tests do, and judges them as
// practice does once a passage is over. Prints "verdicts-right <n>" of "verdicts <n>": the written
// notes given the verdict their truth says (the cell right, another cell and which, or missed,
// and the mark); then for each note played on its right cell and judged so, "onset-error-ms <ms>"
// and "cents-error <cents>", the distance of its onset and its pitch figures from the truth. Each
// row's verdicts go to stderr.
//
// Given "passes", it plays the table instead as one practice with 繰り返し and だんだん速く on:
// each row a pass, after a bar of count-in, at a speed that starts at 80 % of the tempo and
// climbs by 5 % after a pass with nine notes in ten right, up to the whole tempo. The passes are
// rendered at their tempos one after the other into one stream, which is heard in one go; each
// note heard goes to the pass whose clock it falls on as practice takes it (from the last beat of
// its count-in on), and each pass is aligned and judged apart on its own clock. It prints
// "verdicts-right" and "verdicts" over all passes, and "passes-faster" for the passes that went
// faster than the one before.
#include "hearing/aubiolibrary.h"
#include "practice/alignment.h"
#include "tests/support/playedsound.h"
#include "tests/support/practiceperformances.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

using practiceperformances::FaultyPerformance;

constexpr int startSpeed = 80;

struct PlayedPass {
    FaultyPerformance performance;
    std::int64_t startFrame = 0; // its first beat in the stream
    QList<practice::WrittenNote> written;
    std::unique_ptr<practice::OnlineAlignment> alignment;
};

double share(const QList<practice::JudgedNote> &judged, const FaultyPerformance &performance)
{
    int right = 0;
    for (qsizetype i = 0; i < judged.size() && i < performance.truth.size(); ++i)
        right += judged[i].verdict.kind == practice::Verdict::Kind::RightCell
            && practice::markOf(judged[i].verdict, practice::eighthMs(performance.played.tempo))
                == practice::Mark::Right;
    return performance.truth.isEmpty() ? 0 : double(right) / performance.truth.size();
}

int passes(const hearing::AubioLibrary &aubio)
{
    const std::int64_t rate = playedsound::sampleRate;
    std::vector<float> stream;
    std::vector<PlayedPass> played;
    std::int64_t cursor = 0;
    int speed = startSpeed;
    int faster = 0;
    for (const FaultyPerformance &row : practiceperformances::table()) {
        const int tempo = int(std::lround(row.played.tempo * speed / 100.0));
        PlayedPass pass;
        pass.performance = practiceperformances::atTempo(row, tempo);
        const auto rendered = performances::render(pass.performance.played);
        if (!rendered) {
            std::fprintf(stderr, "cannot play %s\n", qPrintable(row.played.soundfont));
            return 1;
        }
        // Its speed was set by the pass before, as that pass was judged on its own.
        const auto alone = practiceperformances::judge(aubio, pass.performance);
        const double eighthMs = practice::eighthMs(tempo);
        pass.written
            = practice::writtenNotes(notation::parseScore(pass.performance.written), tempo, 0);
        const practice::WrittenNote &last = pass.written.back();
        pass.startFrame = cursor + std::int64_t(8 * eighthMs * rate / 1000);
        const std::size_t end = std::size_t(pass.startFrame) + rendered->samples.size();
        if (stream.size() < end)
            stream.resize(end);
        for (std::size_t i = 0; i < rendered->samples.size(); ++i)
            stream[std::size_t(pass.startFrame) + i] += rendered->samples[i];
        cursor = pass.startFrame + std::int64_t((last.onsetMs + last.lengthMs) * rate / 1000);
        QList<practice::Expected> expected;
        for (const practice::WrittenNote &note : pass.written)
            expected.append({ note.key, note.onsetMs });
        pass.alignment = std::make_unique<practice::OnlineAlignment>(expected, 2 * eighthMs);
        played.push_back(std::move(pass));
        if (alone && share(*alone, played.back().performance) >= 0.9 && speed < 100) {
            speed = std::min(100, speed + 5);
            ++faster;
        }
    }
    playedsound::hearOffline(aubio, 440, stream, [&](const hearing::HeardNote &note) {
        // The last pass whose count-in's last beat has begun.
        PlayedPass *to = nullptr;
        for (PlayedPass &pass : played) {
            const double eighthMs = practice::eighthMs(pass.performance.played.tempo);
            if (note.startFrame >= pass.startFrame - std::int64_t(2 * eighthMs * rate / 1000))
                to = &pass;
        }
        if (to)
            to->alignment->add({ note.key, note.cents,
                double(note.startFrame - to->startFrame) * 1000 / double(rate) });
    });
    int right = 0;
    int verdicts = 0;
    for (const PlayedPass &pass : played) {
        const int tempo = pass.performance.played.tempo;
        const QList<practice::Verdict> judged = practice::verdicts(*pass.alignment, pass.written, 0,
            practice::eighthMs(tempo), std::numeric_limits<double>::infinity());
        int passRight = 0;
        for (qsizetype i = 0; i < pass.performance.truth.size(); ++i)
            passRight += i < judged.size()
                && practiceperformances::rightVerdict(
                    { pass.written[i], judged[i] }, pass.performance.truth[i], tempo);
        std::fprintf(stderr, "%s at %d: %d of %d right\n", qPrintable(pass.performance.name), tempo,
            passRight, int(pass.performance.truth.size()));
        right += passRight;
        verdicts += int(pass.performance.truth.size());
    }
    std::printf("verdicts-right %d\nverdicts %d\npasses-faster %d\n", right, verdicts, faster);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const hearing::AubioLibrary::Loaded aubio = hearing::AubioLibrary::load();
    if (!aubio.library) {
        std::fprintf(stderr, "%s\n", qPrintable(aubio.reason));
        return 1;
    }
    if (argc > 1 && std::strcmp(argv[1], "passes") == 0)
        return passes(*aubio.library);
    int right = 0;
    int verdicts = 0;
    for (const practiceperformances::FaultyPerformance &performance :
        practiceperformances::table()) {
        const auto judged = practiceperformances::judge(*aubio.library, performance);
        if (!judged) {
            std::fprintf(stderr, "cannot play %s\n", qPrintable(performance.played.soundfont));
            return 1;
        }
        int rowRight = 0;
        for (qsizetype i = 0; i < performance.truth.size(); ++i) {
            const practiceperformances::Truth &truth = performance.truth[i];
            const bool ok
                = i < judged->size() && practiceperformances::rightVerdict((*judged)[i], truth);
            rowRight += ok;
            if (ok && truth.kind == practice::Verdict::Kind::RightCell) {
                const practice::Verdict &verdict = (*judged)[i].verdict;
                std::printf("onset-error-ms %.1f\n", std::abs(verdict.onsetMs - truth.onsetMs));
                std::printf("cents-error %.1f\n", std::abs(verdict.cents - truth.cents));
            }
        }
        right += rowRight;
        verdicts += int(performance.truth.size());
        std::fprintf(stderr, "%s: %d of %d right: %s\n", qPrintable(performance.name), rowRight,
            int(performance.truth.size()), qPrintable(practiceperformances::describe(*judged)));
    }
    std::printf("verdicts-right %d\nverdicts %d\n", right, verdicts);
    return 0;
}
