// The judging of practice: the heard notes aligned to the written ones as they come, through
// slips a player makes, and the verdict and mark of each written note.
#include "notation/scorereader.h"
#include "practice/alignment.h"
#include "practice/result.h"
#include "practice/verdict.h"
#include "practice/writtennotes.h"

#include <QTest>

using namespace Qt::StringLiterals;
using practice::Expected;
using practice::Played;

namespace {

constexpr double beatMs = 500; // tempo 120
constexpr double eighth = beatMs / 2;

// "60 62 64": keys, an eighth each from 0 ms.
QList<Expected> writtenOf(const QString &keys)
{
    QList<Expected> written;
    for (const QString &key : keys.split(u' ', Qt::SkipEmptyParts))
        written.append({ key.toInt(), written.size() * eighth });
    return written;
}

// "60@0 62@250": keys heard and their onsets in ms.
QList<Played> playedOf(const QString &notes)
{
    QList<Played> played;
    for (const QString &note : notes.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList parts = note.split(u'@');
        played.append({ parts[0].toInt(), 0, parts[1].toDouble() });
    }
    return played;
}

// "0 1 - 2": the note heard for each written note reached, "-" for a miss.
QString alignmentOf(const practice::OnlineAlignment::Best &best)
{
    QStringList parts;
    for (int i = 0; i < best.reached; ++i)
        parts << (best.heardFor[i] < 0 ? u"-"_s : QString::number(best.heardFor[i]));
    return parts.join(u' ');
}

practice::WrittenNote writtenNote(const QString &token, int tempo = 100)
{
    const notation::ScoreReading reading = notation::parseScore(token);
    return practice::writtenNotes(reading, tempo, 0).constFirst();
}

} // namespace

class TestPracticeJudging : public QObject {
    Q_OBJECT
private slots:
    void alignsThroughSlips_data();
    void alignsThroughSlips();
    void alignsOnlineAsNotesCome();
    void longScoreStaysOnTrack();
    void writtenNotesTakeTheirTime();
    void verdicts_data();
    void verdicts();
    void lateStart_data();
    void lateStart();
    void result_data();
    void result();
};

void TestPracticeJudging::alignsThroughSlips_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("played");
    QTest::addColumn<double>("nowMs");
    QTest::addColumn<QString>("expected");

    const QString five = u"60 62 64 65 67"_s;
    QTest::newRow("every note") << five << u"60@0 62@250 64@500 65@750 67@1000"_s << 1100.0
                                << u"0 1 2 3 4"_s;
    QTest::newRow("a note missed")
        << five << u"60@0 62@250 65@750 67@1000"_s << 1100.0 << u"0 1 - 2 3"_s;
    QTest::newRow("the first note missed")
        << five << u"62@250 64@500 65@750 67@1000"_s << 1100.0 << u"- 0 1 2 3"_s;
    QTest::newRow("an extra note")
        << five << u"60@0 61@120 62@250 64@500 65@750 67@1000"_s << 1100.0 << u"0 2 3 4 5"_s;
    QTest::newRow("a wrong cell") << five << u"60@0 62@250 69@500 65@750 67@1000"_s << 1100.0
                                  << u"0 1 2 3 4"_s;
    // Another hole that is the next note's, and the next note missed: the notes after it keep their
    // time, so it is no early next note.
    QTest::newRow("a wrong cell that is the next note's, and that note missed")
        << five << u"60@0 62@250 65@500 67@1000"_s << 1100.0 << u"0 1 2 - 3"_s;
    QTest::newRow("two wrong cells in a row")
        << five << u"60@0 71@250 72@500 65@750 67@1000"_s << 1100.0 << u"0 1 2 3 4"_s;
    QTest::newRow("a late start") << five << u"60@2000 62@2250 64@2500 65@2750 67@3000"_s << 3100.0
                                  << u"0 1 2 3 4"_s;
    QTest::newRow("a late start and a note missed")
        << five << u"60@1500 62@1750 65@2250 67@2500"_s << 2600.0 << u"0 1 - 2 3"_s;
    QTest::newRow("everything late by a tenth of a beat")
        << five << u"60@50 62@300 64@550 65@800 67@1050"_s << 1100.0 << u"0 1 2 3 4"_s;
    // Which of the repeats was missed follows from the time of the ones played.
    const QString repeats = u"60 60 60 62"_s;
    QTest::newRow("the middle repeat missed")
        << repeats << u"60@0 60@500 62@750"_s << 900.0 << u"0 - 1 2"_s;
    QTest::newRow("the first repeat missed")
        << repeats << u"60@250 60@500 62@750"_s << 900.0 << u"- 0 1 2"_s;
    QTest::newRow("the last repeat missed")
        << repeats << u"60@0 60@250 62@750"_s << 900.0 << u"0 1 - 2"_s;
    QTest::newRow("a repeat played once more")
        << repeats << u"60@0 60@250 60@500 60@600 62@750"_s << 900.0 << u"0 1 2 4"_s;
    QTest::newRow("the tune played twice over the same notes")
        << u"60 62 60 62"_s << u"60@0 62@250 60@500 62@750"_s << 900.0 << u"0 1 2 3"_s;
    // Notes whose time has not come are not judged yet; once it has gone by, they are missed.
    QTest::newRow("notes still to come") << five << u"60@0 62@250"_s << 400.0 << u"0 1"_s;
    QTest::newRow("the player stopped") << five << u"60@0 62@250"_s << 5000.0 << u"0 1 - - -"_s;
    QTest::newRow("nothing played yet") << five << QString() << 5000.0 << QString();
    QTest::newRow("nothing but extras")
        << u"60"_s << u"70@0 71@100 72@200 73@300"_s << 700.0 << u"0"_s;
}

void TestPracticeJudging::alignsThroughSlips()
{
    QFETCH(QString, written);
    QFETCH(QString, played);
    QFETCH(double, nowMs);
    QFETCH(QString, expected);
    practice::OnlineAlignment alignment(writtenOf(written), beatMs);
    for (const Played &note : playedOf(played))
        alignment.add(note);
    QCOMPARE(alignmentOf(alignment.best(nowMs)), expected);
}

void TestPracticeJudging::alignsOnlineAsNotesCome()
{
    // A slip is put right by the notes after it: the second note heard is first taken for the
    // missed one, and then, as the next comes, for its own.
    practice::OnlineAlignment alignment(writtenOf(u"60 62 64 65"_s), beatMs);
    alignment.add({ 60, 0, 0 });
    QCOMPARE(alignmentOf(alignment.best(100)), u"0"_s);
    alignment.add({ 64, 0, 500 });
    QCOMPARE(alignmentOf(alignment.best(600)), u"0 - 1"_s);
    alignment.add({ 65, 0, 750 });
    QCOMPARE(alignmentOf(alignment.best(850)), u"0 - 1 2"_s);
}

void TestPracticeJudging::longScoreStaysOnTrack()
{
    // A long score with a miss, an extra and a wrong cell every few notes: the band of written
    // notes each column holds follows the player to the end. (An extra just after a miss would be
    // as well taken for the missed note played wrong and late, so none comes there.)
    QStringList keys;
    for (int i = 0; i < 3000; ++i)
        keys << QString::number(60 + (i * 7) % 12);
    const QList<Expected> written = writtenOf(keys.join(u' '));
    practice::OnlineAlignment alignment(written, beatMs);
    QStringList parts;
    int heard = 0;
    for (int i = 0; i < written.size(); ++i) {
        if (i % 17 == 5) {
            parts << u"-"_s;
            continue;
        }
        if (i % 23 == 7 && i % 17 != 6) {
            alignment.add({ 100, 0, written[i].onsetMs - 60 });
            ++heard;
        }
        const int key = i % 29 == 11 ? written[i].key + 1 : written[i].key;
        alignment.add({ key, 0, written[i].onsetMs + 10 });
        parts << QString::number(heard++);
    }
    const QStringList aligned
        = alignmentOf(alignment.best(written.back().onsetMs + 100)).split(u' ');
    QCOMPARE(aligned.size(), parts.size());
    for (qsizetype i = 0; i < parts.size(); ++i)
        QVERIFY2(aligned[i] == parts[i],
            qPrintable(u"written note %1: %2 in place of %3"_s.arg(i).arg(
                aligned.mid(i - 3, 8).join(u' '), parts.mid(i - 3, 8).join(u' '))));
}

void TestPracticeJudging::writtenNotesTakeTheirTime()
{
    const notation::ScoreReading reading
        = notation::parseScore(u" ド(４:ふ)-- 休- レb(１:すB)- ミ(５:ふ)----"_s);
    const QList<practice::WrittenNote> notes = practice::writtenNotes(reading, 100, -5);
    QCOMPARE(notes.size(), 3);
    // An eighth at tempo 100 is 300 ms; the rest keeps its time; the G harmonica sounds 5 below.
    QCOMPARE(notes[0].onsetMs, 0.0);
    QCOMPARE(notes[1].onsetMs, 900.0);
    QCOMPARE(notes[2].onsetMs, 1200.0);
    QCOMPARE(notes[2].lengthMs, 1200.0);
    QCOMPARE(notes[0].key, 72 - 5);
    QCOMPARE(notes[1].key, 61 - 5);
    QCOMPARE(practice::cellName(notes[1].cell), u"１ すB"_s);
    QCOMPARE(notes[1].span.first, reading.notes[1].span.first);
}

void TestPracticeJudging::verdicts_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<int>("heardKey"); // 0: nothing heard
    QTest::addColumn<double>("cents");
    QTest::addColumn<double>("onsetMs");
    QTest::addColumn<int>("mark");
    QTest::addColumn<QString>("description");

    const int right = int(practice::Mark::Right);
    const int close = int(practice::Mark::Close);
    const int wrong = int(practice::Mark::Wrong);
    // At tempo 100 an eighth is 300 ms: a right note comes within 75 ms.
    QTest::newRow("right") << u" ド(４:ふ)"_s << 72 << 5.0 << 20.0 << right
                           << u"４ ふ: よくできました、5 セント高い、20 ms 遅い"_s;
    QTest::newRow("just in time and pitch")
        << u" ド(４:ふ)"_s << 72 << -25.0 << -75.0 << right
        << u"４ ふ: よくできました、25 セント低い、75 ms 早い"_s;
    QTest::newRow("late") << u" ド(４:ふ)"_s << 72 << 0.0 << 90.0 << close
                          << u"４ ふ: 音程ぴったり、90 ms 遅い"_s;
    QTest::newRow("early") << u" ド(４:ふ)"_s << 72 << 0.0 << -80.0 << close
                           << u"４ ふ: 音程ぴったり、80 ms 早い"_s;
    QTest::newRow("sharp") << u" ド(４:ふ)"_s << 72 << 30.0 << 0.0 << close
                           << u"４ ふ: 30 セント高い、時間ぴったり"_s;
    QTest::newRow("a bend short") << u" シb(３:すB)"_s << 70 << 38.0 << 10.0 << close
                                  << u"３ すB: ベンドが 38 セント浅い、10 ms 遅い"_s;
    QTest::newRow("a bend past") << u" シb(３:すB)"_s << 70 << -30.0 << 0.0 << close
                                 << u"３ すB: ベンドが 30 セント深い、時間ぴったり"_s;
    QTest::newRow("a bend not bent at all") << u" シb(３:すB)"_s << 71 << 0.0 << 0.0 << wrong
                                            << u"３ すB: ３ す が聞こえました、時間ぴったり"_s;
    QTest::newRow("the next hole") << u" ド(４:ふ)"_s << 76 << 0.0 << 30.0 << wrong
                                   << u"４ ふ: ５ ふ が聞こえました、30 ms 遅い"_s;
    QTest::newRow("a note no cell gives") << u" ド(４:ふ)"_s << 98 << 0.0 << 0.0 << wrong
                                          << u"４ ふ: 音階表にない音が聞こえました、時間ぴったり"_s;
    QTest::newRow("missed") << u" ド(１０:ふ)"_s << 0 << 0.0 << 0.0 << wrong
                            << u"１０ ふ: 聞こえませんでした"_s;
}

void TestPracticeJudging::verdicts()
{
    QFETCH(QString, token);
    QFETCH(int, heardKey);
    QFETCH(double, cents);
    QFETCH(double, onsetMs);
    QFETCH(int, mark);
    QFETCH(QString, description);
    // The passage starts 400 ms late; the note stands a quarter into it.
    const practice::WrittenNote written = [&] {
        practice::WrittenNote note = writtenNote(token);
        note.onsetMs = 600;
        return note;
    }();
    const std::optional<Played> played = heardKey
        ? std::optional<Played>(Played { heardKey, cents, 400 + 600 + onsetMs })
        : std::nullopt;
    const practice::Verdict verdict = practice::judge(written, played, 400, 0);
    QCOMPARE(int(practice::markOf(verdict, 300)), mark);
    QCOMPARE(practice::describe(written, verdict, 300), description);
    if (played)
        QCOMPARE(verdict.onsetMs, onsetMs);
}

void TestPracticeJudging::lateStart_data()
{
    QTest::addColumn<QString>("played");
    QTest::addColumn<double>("startMs");

    QTest::newRow("on time") << u"60@0 62@250 64@500"_s << 0.0;
    // A first note late by up to two eighths is that note's lateness, not a late start.
    QTest::newRow("the first note late") << u"60@400 62@250 64@500"_s << 0.0;
    QTest::newRow("a late start") << u"60@1300 62@1550 64@1800"_s << 1300.0;
    QTest::newRow("a late start, the first note missed") << u"62@1550 64@1800"_s << 1300.0;
}

void TestPracticeJudging::lateStart()
{
    QFETCH(QString, played);
    QFETCH(double, startMs);
    practice::OnlineAlignment alignment(writtenOf(u"60 62 64"_s), beatMs);
    for (const Played &note : playedOf(played))
        alignment.add(note);
    const auto best = alignment.best(2000);
    QCOMPARE(practice::lateStartMs(alignment, best.heardFor, best.reached, eighth), startMs);
}

void TestPracticeJudging::result_data()
{
    // Each note "token heard-key cents onset-ms", heard-key 0 for a miss; at tempo 100.
    QTest::addColumn<QStringList>("notes");
    QTest::addColumn<QString>("text");

    QTest::newRow("all right")
        << QStringList { u" ド(４:ふ) 72 5 10"_s, u" レ(４:す) 74 -5 -10"_s }
        << u"正しく吹けた音: 2 / 2 (100 %)\n穴が合っていた音: 2 / 2\n"
           "タイミング: ぴったり、ばらつき 10 ms\n音程: 平均 5 セントのずれ"_s;
    QTest::newRow("a bend short every time, the weakest first")
        << QStringList { u" シb(３:すB) 70 38 0"_s, u" シb(３:すB) 70 38 0"_s,
               u" ド(４:ふ) 72 0 100"_s, u" ソ(６:ふ) 0 0 0"_s, u" ミ(５:ふ) 72 0 0"_s,
               u" ミ(５:ふ) 76 0 0"_s }
        << u"正しく吹けた音: 1 / 6 (17 %)\n穴が合っていた音: 4 / 6\n違う穴: 1、聞こえなかった音: "
           u"1\n"
           "タイミング: 平均 25 ms 遅い、ばらつき 43 ms\n音程: 平均 19 セントのずれ\n苦手な穴:\n"
           "　６ ふ: 1 回中 1 回聞こえず\n　３ すB: 平均 38 セント浅い\n"
           "　４ ふ: 平均 100 ms 遅い"_s;
    QTest::newRow("nothing on the right cell")
        << QStringList { u" ド(４:ふ) 0 0 0"_s, u" ド(４:ふ) 74 0 0"_s }
        << u"正しく吹けた音: 0 / 2 (0 %)\n穴が合っていた音: 0 / 2\n"
           "違う穴: 1、聞こえなかった音: 1\n苦手な穴:\n"
           "　４ ふ: 2 回中 1 回聞こえず、1 回違う穴"_s;
    QTest::newRow("flat and early") << QStringList { u" ド(４:ふ) 72 -40 -30"_s }
                                    << u"正しく吹けた音: 0 / 1 (0 %)\n穴が合っていた音: 1 / 1\n"
                                       "タイミング: 平均 30 ms 早い、ばらつき 0 ms\n"
                                       "音程: 平均 40 セントのずれ\n苦手な穴:\n"
                                       "　４ ふ: 平均 40 セント低い"_s;
    QTest::newRow("nothing judged") << QStringList {} << u"判定できた音がありませんでした。"_s;
}

void TestPracticeJudging::result()
{
    QFETCH(QStringList, notes);
    QFETCH(QString, text);
    QList<practice::JudgedNote> judged;
    for (const QString &note : notes) {
        const QStringList parts = note.split(u' ', Qt::SkipEmptyParts);
        const practice::WrittenNote written = writtenNote(u' ' + parts[0]);
        const int key = parts[1].toInt();
        const std::optional<Played> played = key
            ? std::optional<Played>(Played { key, parts[2].toDouble(), parts[3].toDouble() })
            : std::nullopt;
        judged.append({ written, practice::judge(written, played, 0, 0) });
    }
    QCOMPARE(practice::resultText(practice::summarise(judged, 300)), text);
}

QTEST_GUILESS_MAIN(TestPracticeJudging)
#include "tst_practicejudging.moc"
