// Probe of what listening writes: hears the phrases of tests/support/listenedphrases.h offline, as
// the listening tests do, and prints "notes-right <n>" and "notes <n>": of the notes scored, how
// many were written with their token and their length, in their order (the longest run of notes
// the written score and the scored one share, so that a note left out or one too many costs only
// itself), and then "phrases-right <n>" of "phrases <n>" written exactly.
#include "notation/scorereader.h"
#include "sound/aubiolibrary.h"
#include "sound/synth.h"
#include "tests/support/listenedphrases.h"
#include "tests/support/playedsound.h"
#include "tests/support/writtentext.h"

#include <QCoreApplication>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Each note as what makes it right: its pitch, its hole and row as written, and its length.
QStringList notesOf(const QString &score)
{
    QStringList notes;
    for (const notation::NoteEvent &note : notation::parseScore(score).notes)
        notes.append(u"%1 %2 %3"_s.arg(note.pitch).arg(note.holeAndLabel).arg(note.eighths));
    return notes;
}

qsizetype commonRun(const QStringList &a, const QStringList &b)
{
    std::vector<std::vector<qsizetype>> run(
        std::size_t(a.size() + 1), std::vector<qsizetype>(std::size_t(b.size() + 1), 0));
    for (qsizetype i = 1; i <= a.size(); ++i) {
        for (qsizetype j = 1; j <= b.size(); ++j) {
            auto &here = run[std::size_t(i)][std::size_t(j)];
            here = a[i - 1] == b[j - 1] ? run[std::size_t(i - 1)][std::size_t(j - 1)] + 1
                                        : std::max(run[std::size_t(i - 1)][std::size_t(j)],
                                            run[std::size_t(i)][std::size_t(j - 1)]);
        }
    }
    return run[std::size_t(a.size())][std::size_t(b.size())];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const std::unique_ptr<sound::Synth> synth = playedsound::loadSynth();
    if (!synth)
        qFatal("FluidR3_GM.sf2 of fluid-soundfont-gm is not installed");
    const sound::AubioLibrary::Loaded aubio = sound::AubioLibrary::load();
    if (!aubio.library)
        qFatal("%s", qPrintable(aubio.reason));

    qsizetype right = 0;
    qsizetype notes = 0;
    int phrasesRight = 0;
    const QList<listenedphrases::Phrase> phrases = listenedphrases::phrases();
    for (const listenedphrases::Phrase &phrase : phrases) {
        const QString written
            = writtenText(listenedphrases::hear(*synth, *aubio.library, phrase).steps);
        const QStringList scored = notesOf(phrase.score);
        right += commonRun(scored, notesOf(written));
        notes += scored.size();
        if (written == phrase.score)
            ++phrasesRight;
        else
            std::fprintf(stderr, "%s: written %s\n", qPrintable(phrase.name), qPrintable(written));
    }
    std::printf("notes-right %lld\nnotes %lld\nphrases-right %d\nphrases %lld\n",
        static_cast<long long>(right), static_cast<long long>(notes), phrasesRight,
        static_cast<long long>(phrases.size()));
    return 0;
}
