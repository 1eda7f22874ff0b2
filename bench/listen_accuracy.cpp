// Probe of what listening writes: hears the phrases of tests/support/listenedphrases.h offline, as
// the listening tests do, and prints "notes-right <n>" and "notes <n>": of the notes scored, how
// many were written with their token and their length, in their order (the longest run of notes
// the written score and the scored one share, so that a note left out or one too many costs only
// itself), and then "phrases-right <n>" of "phrases <n>" written exactly.
//
// Then it plays the performances of tests/support/performances.h, writes each as a WAV file and
// lets aubio's own note tracker, aubionotes of aubio-tools with its default settings, hear the same
// file. For both it prints the note F-measure over the whole table ("f-vintrope", "f-aubionotes":
// a note heard counts when its onset is within 50 ms and its key within half a semitone of a note
// played not counted yet, offsets aside), and for the listening "lengths-right <n>" of
// "lengths <n>": the notes written with their token and exactly their eighths, as above.
#include "hearing/aubiolibrary.h"
#include "notation/scorereader.h"
#include "sound/synth.h"
#include "tests/support/listenedphrases.h"
#include "tests/support/performances.h"
#include "tests/support/playedsound.h"
#include "tests/support/writtentext.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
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

struct Note {
    double onsetMs = 0;
    double key = 0;
};

struct Counts {
    qsizetype matched = 0;
    qsizetype heard = 0;
    qsizetype played = 0;

    double f() const { return heard + played ? 2.0 * double(matched) / double(heard + played) : 1; }
};

// Each heard note matched to the nearest played note, within 50 ms and half a semitone, that no
// heard note has taken yet.
void count(Counts &counts, const QList<performances::PlayedNote> &played, const QList<Note> &heard)
{
    std::vector<bool> taken(std::size_t(played.size()), false);
    for (const Note &note : heard) {
        std::optional<std::size_t> best;
        for (std::size_t i = 0; i < taken.size(); ++i) {
            const double distance = std::abs(played[qsizetype(i)].onsetMs - note.onsetMs);
            if (taken[i] || distance > 50 || std::abs(played[qsizetype(i)].key - note.key) >= 0.5)
                continue;
            if (!best || distance < std::abs(played[qsizetype(*best)].onsetMs - note.onsetMs))
                best = i;
        }
        if (best) {
            taken[*best] = true;
            ++counts.matched;
        }
    }
    counts.heard += heard.size();
    counts.played += played.size();
}

bool writeWav(const QString &path, const std::vector<float> &samples)
{
    QByteArray data;
    data.reserve(qsizetype(samples.size() * 2 + 44));
    const auto put = [&](quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            data.append(char((value >> (8 * i)) & 0xff));
    };
    const auto frames = quint32(samples.size());
    data.append("RIFF");
    put(36 + frames * 2, 4);
    data.append("WAVEfmt ");
    put(16, 4);
    put(1, 2); // PCM
    put(1, 2); // mono
    put(performances::sampleRate, 4);
    put(performances::sampleRate * 2, 4);
    put(2, 2);
    put(16, 2);
    data.append("data");
    put(frames * 2, 4);
    for (const float sample : samples)
        put(quint32(quint16(qint16(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767)))), 2);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// What aubionotes hears in a WAV file: "key onset offset" lines, in seconds.
QList<Note> aubioNotes(const QString &path)
{
    QProcess aubionotes;
    aubionotes.start(u"aubionotes"_s, { u"-i"_s, path });
    if (!aubionotes.waitForFinished(600000) || aubionotes.exitCode() != 0)
        qFatal("aubionotes of aubio-tools failed on %s", qPrintable(path));
    QList<Note> notes;
    for (const QByteArray &line : aubionotes.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() == 3)
            notes.append({ fields[1].toDouble() * 1000, fields[0].toDouble() });
    }
    return notes;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const std::unique_ptr<sound::Synth> synth = playedsound::loadSynth();
    if (!synth)
        qFatal("FluidR3_GM.sf2 of fluid-soundfont-gm is not installed");
    const hearing::AubioLibrary::Loaded aubio = hearing::AubioLibrary::load();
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

    QTemporaryDir folder;
    Counts vintrope;
    Counts tracker;
    qsizetype lengthsRight = 0;
    qsizetype lengths = 0;
    int index = 0;
    for (const performances::Performance &performance : performances::table()) {
        const std::optional<performances::Rendered> rendered = performances::render(performance);
        if (!rendered)
            qFatal("cannot play %s", qPrintable(performance.soundfont));
        const performances::Heard heard
            = performances::hear(*aubio.library, performance, rendered->samples);
        QList<Note> heardNotes;
        for (const hearing::HeardNote &note : heard.notes)
            heardNotes.append(
                { double(note.startFrame) * 1000 / performances::sampleRate, double(note.key) });
        count(vintrope, rendered->notes, heardNotes);

        const QString wav = folder.filePath(u"%1.wav"_s.arg(index++));
        if (!writeWav(wav, rendered->samples))
            qFatal("cannot write %s", qPrintable(wav));
        count(tracker, rendered->notes, aubioNotes(wav));

        const QString written = writtenText(heard.steps);
        const QStringList scored = notesOf(performance.score);
        lengthsRight += commonRun(scored, notesOf(written));
        lengths += scored.size();
        if (written != performance.score) {
            std::fprintf(
                stderr, "%s: written %s\n", qPrintable(performance.name), qPrintable(written));
        }
    }
    std::printf("f-vintrope %.4f\nf-aubionotes %.4f\nlengths-right %lld\nlengths %lld\n",
        vintrope.f(), tracker.f(), static_cast<long long>(lengthsRight),
        static_cast<long long>(lengths));
    std::fprintf(stderr,
        "performances: Vintrope matched %lld of %lld heard and %lld played notes; aubionotes "
        "%lld of %lld heard and %lld played\n",
        static_cast<long long>(vintrope.matched), static_cast<long long>(vintrope.heard),
        static_cast<long long>(vintrope.played), static_cast<long long>(tracker.matched),
        static_cast<long long>(tracker.heard), static_cast<long long>(tracker.played));
    return 0;
}
