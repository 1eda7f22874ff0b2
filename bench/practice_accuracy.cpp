// Probe of practice's judging: hears the performances with faults of
// tests/support/practiceperformances.h offline, as the practice tests do, and judges them as
// practice does once a passage is over. Prints "verdicts-right <n>" of "verdicts <n>": the written
// notes given the verdict their truth says (the cell right, another cell and which, or missed,
// and the mark); then for each note played on its right cell and judged so, "onset-error-ms <ms>"
// and "cents-error <cents>", the distance of its onset and its pitch figures from the truth. Each
// row's verdicts go to stderr.
#include "hearing/aubiolibrary.h"
#include "tests/support/practiceperformances.h"

#include <QCoreApplication>
#include <cmath>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const sound::AubioLibrary::Loaded aubio = sound::AubioLibrary::load();
    if (!aubio.library) {
        std::fprintf(stderr, "%s\n", qPrintable(aubio.reason));
        return 1;
    }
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
