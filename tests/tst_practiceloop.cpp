// 練習 pass after pass: with 繰り返し each pass counted in and judged apart on its own clock, the
// marks and the result of the last pass judged; 練習の速さ slowing the passes and their clicks
// but not the tempo; だんだん速く raising the speed after a pass gone right; まねして吹く playing
// each line before hearing it played back, never judging its own sound; and the states in which
// practice cannot start or go on. The plan of passes is tested on its own first.
#include "practice/marks.h"
#include "practice/passplan.h"
#include "practice/resultdialog.h"
#include "tests/support/formfixture.h"
#include "tests/support/practicemarks.h"

#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QTextBlock>

using namespace Qt::StringLiterals;
using practice::PassPlan;
using practice::PlannedPass;

Q_DECLARE_METATYPE(QList<double>)
Q_DECLARE_METATYPE(QList<PlannedPass>)

namespace {

// At tempo 300 an eighth is 100 ms and a bar 800 ms.
constexpr int tempo = 300;
constexpr int barMs = 800;

QString caption()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

// Two eighths: a pass is 200 ms, its count-in and it 1000 ms.
const QString score = u" ド(４:ふ)- レ(４:す)-"_s;
constexpr int passMs = 200;

} // namespace

class PracticeLoopTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void planGoesThroughTheLines_data();
    void planGoesThroughTheLines();

    void eachPassIsJudgedApart();
    void loopTurnedOffEndsAfterThePass();
    void speedSlowsTheCountInAndTheClock_data();
    void speedSlowsTheCountInAndTheClock();
    void speedIsAskedWithinItsRange();
    void fasterAfterAPassGoneRight_data();
    void fasterAfterAPassGoneRight();
    void callAndResponseNeverJudgesItsOwnSound();
    void callAndResponseGoesOnToTheNextLine();
    void cannotStart_data();
    void cannotStart();
    void serverLostMidPass();

private:
    QAction *practice1() const { return m_window->control<QAction>(u"practice1"_s); }
    QAction *firstItem() const { return m_window->control<QMenu>(u"P1"_s)->actions().constFirst(); }
    void startPractice()
    {
        practice1()->trigger();
        QVERIFY(practice1()->isChecked());
    }
    // Waits until `count` passes have been queued after the first: the loop queues one as each
    // pass counts in, so pass `count - 1` is counting in.
    bool waitForCountIn(int count)
    {
        return QTest::qWaitFor(
            [this, count] { return m_window->sound->log.count(u"next"_s) >= count; }, 10'000);
    }
    QColor colourAt(int line, int first) const
    {
        return practicemarks::colourAt(*m_window->memo(), line, first);
    }
    QString shownResult() const { return practicemarks::shownResult(m_window->form); }

    std::unique_ptr<FormFixture> m_window;
};

void PracticeLoopTest::init()
{
    m_window = std::make_unique<FormFixture>();
    m_window->prompts->numbers << tempo;
    m_window->trigger("tempo1");
    m_window->memo()->loadText(score);
    m_window->memo()->setModified(false);
    m_window->prompts->log.clear();
}

void PracticeLoopTest::cleanup()
{
    m_window.reset();
}

void PracticeLoopTest::planGoesThroughTheLines_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("loop");
    QTest::addColumn<bool>("callAndResponse");
    // The share right of each response judged, in order.
    QTest::addColumn<QList<double>>("shares");
    // The passes planned: the first, and each after a response judged, or -2 for the end.
    QTest::addColumn<QList<PlannedPass>>("expected");
    const PlannedPass whole;
    const PlannedPass end { -2, false };
    QTest::newRow("once") << 1 << false << false << QList<double> { 1.0 }
                          << QList<PlannedPass> { whole, end };
    QTest::newRow("looped, right or not") << 1 << true << false << QList<double> { 0.2, 1.0 }
                                          << QList<PlannedPass> { whole, whole, whole };
    QTest::newRow("each line learnt at once")
        << 2 << false << true << QList<double> { 0.9, 1.0 }
        << QList<PlannedPass> { { 0, true }, { 1, true }, end };
    QTest::newRow("three tries, then on")
        << 2 << false << true << QList<double> { 0.5, 0.89, 0.0, 1.0 }
        << QList<PlannedPass> { { 0, true }, { 0, true }, { 0, true }, { 1, true }, end };
    QTest::newRow("looped back to the first line")
        << 2 << true << true << QList<double> { 1.0, 1.0 }
        << QList<PlannedPass> { { 0, true }, { 1, true }, { 0, true } };
}

void PracticeLoopTest::planGoesThroughTheLines()
{
    QFETCH(int, lines);
    QFETCH(bool, loop);
    QFETCH(bool, callAndResponse);
    QFETCH(QList<double>, shares);
    QFETCH(QList<PlannedPass>, expected);
    PassPlan plan(lines, loop, callAndResponse);
    PlannedPass pass = plan.first();
    QCOMPARE(pass, expected.constFirst());
    for (int i = 0; i < shares.size(); ++i) {
        if (pass.call) {
            // A call is always followed by its response.
            const std::optional<PlannedPass> response = plan.following(pass);
            QVERIFY(response);
            QCOMPARE(*response, (PlannedPass { pass.line, false }));
            pass = *response;
        }
        plan.judged(pass, shares[i]);
        const std::optional<PlannedPass> next = plan.following(pass);
        const PlannedPass &want = expected[i + 1];
        if (want.line == -2) {
            QVERIFY(!next);
            return;
        }
        QVERIFY(next);
        QCOMPARE(*next, want);
        pass = *next;
    }
}

void PracticeLoopTest::eachPassIsJudgedApart()
{
    m_window->trigger("loop1");
    startPractice();
    // Pass 0 starts a bar in; both right.
    m_window->input->hear(72, barMs, barMs + 90);
    m_window->input->hear(74, barMs + 100, barMs + 190);
    QVERIFY(waitForCountIn(2));
    QCOMPARE(colourAt(0, 1), practice::ScoreMarks::colourOf(practice::Mark::Right));
    // Pass 1 starts a pass and a bar later, on its own clock: the first note wrong.
    const int pass1 = 2 * barMs + passMs;
    m_window->input->hear(81, pass1, pass1 + 90);
    m_window->input->hear(74, pass1 + 100, pass1 + 190);
    QVERIFY(waitForCountIn(3));
    m_window->trigger("stop1");
    QVERIFY(!practice1()->isChecked());
    // The result and the marks are those of the last pass judged.
    QVERIFY2(shownResult().contains(u"正しく吹けた音: 1 / 2 (50 %)"), qPrintable(shownResult()));
    QCOMPARE(colourAt(0, 1), practice::ScoreMarks::colourOf(practice::Mark::Wrong));
    QCOMPARE(colourAt(0, 9), practice::ScoreMarks::colourOf(practice::Mark::Right));
    // Each pass's count-in clicked, and no note sounded.
    QVERIFY(m_window->sound->log.filter(u"click at"_s).size() >= 3 * 4);
    QVERIFY(m_window->sound->log.filter(u"on "_s).isEmpty());
    QCOMPARE(m_window->memo()->text(), score);
    QVERIFY(!m_window->memo()->isModified());
}

void PracticeLoopTest::loopTurnedOffEndsAfterThePass()
{
    m_window->trigger("loop1");
    startPractice();
    m_window->input->hear(72, barMs, barMs + 90);
    m_window->trigger("loop1");
    // Pass 1 was queued already; the practice ends as it counts in, with pass 0's result.
    QTRY_VERIFY_WITH_TIMEOUT(!practice1()->isChecked(), 10'000);
    QVERIFY2(shownResult().contains(u"正しく吹けた音: 1 / 2 (50 %)"), qPrintable(shownResult()));
}

void PracticeLoopTest::speedSlowsTheCountInAndTheClock_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<int>("quarterMs");
    QTest::newRow("the whole tempo")
        << 100
        << QStringList { u"click at 0"_s, u"click at 200"_s, u"click at 400"_s, u"click at 600"_s }
        << 200;
    QTest::newRow("half") << 50
                          << QStringList { u"click at 0"_s, u"click at 400"_s, u"click at 800"_s,
                                 u"click at 1200"_s }
                          << 400;
}

void PracticeLoopTest::speedSlowsTheCountInAndTheClock()
{
    QFETCH(int, percent);
    QFETCH(QStringList, clicks);
    QFETCH(int, quarterMs);
    m_window->prompts->numbers << percent;
    m_window->trigger("practiceSpeed1");
    m_window->sound->log.clear();
    startPractice();
    QCOMPARE(m_window->sound->log.filter(u"click at"_s), clicks);
    // The notes are judged on the slower clock: an eighth is half a quarter.
    const int start = 4 * quarterMs;
    m_window->input->hear(72, start, start + quarterMs / 2 - 10);
    m_window->input->hear(74, start + quarterMs / 2, start + quarterMs - 10);
    QTRY_VERIFY_WITH_TIMEOUT(!practice1()->isChecked(), 10'000);
    QVERIFY2(shownResult().contains(u"正しく吹けた音: 2 / 2 (100 %)"), qPrintable(shownResult()));
    // The 再生 tempo is as it was: the tempo dialog offers it.
    m_window->prompts->numbers << std::nullopt;
    m_window->trigger("tempo1");
    QVERIFY2(m_window->prompts->log.constLast().endsWith(u" 300"_s),
        qPrintable(m_window->prompts->log.constLast()));
    QCOMPARE(m_window->memo()->text(), score);
}

void PracticeLoopTest::speedIsAskedWithinItsRange()
{
    m_window->prompts->numbers << 70;
    m_window->trigger("practiceSpeed1");
    QVERIFY2(m_window->prompts->log.constLast().endsWith(u" 100"_s),
        qPrintable(m_window->prompts->log.constLast()));
    // Asked again, it offers what was given; a cancelled dialog changes nothing.
    m_window->prompts->numbers << std::nullopt;
    m_window->trigger("practiceSpeed1");
    QVERIFY2(m_window->prompts->log.constLast().endsWith(u" 70"_s),
        qPrintable(m_window->prompts->log.constLast()));
    m_window->prompts->numbers << std::nullopt;
    m_window->trigger("practiceSpeed1");
    QVERIFY2(m_window->prompts->log.constLast().endsWith(u" 70"_s),
        qPrintable(m_window->prompts->log.constLast()));
}

void PracticeLoopTest::fasterAfterAPassGoneRight_data()
{
    QTest::addColumn<int>("right");
    QTest::addColumn<bool>("faster");
    QTest::newRow("all right") << 2 << true;
    QTest::newRow("half right") << 1 << false;
}

void PracticeLoopTest::fasterAfterAPassGoneRight()
{
    QFETCH(int, right);
    QFETCH(bool, faster);
    m_window->trigger("loop1");
    m_window->trigger("faster1");
    QVERIFY(m_window->control<QAction>(u"faster1"_s)->isChecked());
    // At 80 % the tempo is 240: an eighth is 125 ms, a bar 1000 ms.
    m_window->prompts->numbers << 80;
    m_window->trigger("practiceSpeed1");
    startPractice();
    m_window->input->hear(72, 1000, 1100);
    m_window->input->hear(right == 2 ? 74 : 81, 1125, 1225);
    QVERIFY(waitForCountIn(2));
    // Half-way through pass 1's count-in pass 0 is judged; gone right, pass 1 is counted in
    // again at 85 %, a tempo of 255.
    const QString fasterClick = u"click at "_s + QString::number(60000.0 / 255);
    const bool counted = QTest::qWaitFor(
        [this, &fasterClick] { return m_window->sound->log.contains(fasterClick); }, 2500);
    QCOMPARE(counted, faster);
    m_window->trigger("stop1");
}

void PracticeLoopTest::callAndResponseNeverJudgesItsOwnSound()
{
    m_window->memo()->loadText(u" ド(４:ふ)-\n レ(４:す)-"_s);
    m_window->trigger("callAndResponse1");
    startPractice();
    // The call sounds the first line on the program's harmonica, and the microphone hears it.
    QVERIFY(m_window->sound->log.contains(u"on 72 at 800"_s));
    m_window->input->hear(72, barMs, barMs + 90);
    // Stopped as the response counts in, before the player has played: nothing was judged.
    QVERIFY(waitForCountIn(2));
    m_window->trigger("stop1");
    QCOMPARE(shownResult(), u"判定できた音がありませんでした。"_s);
    QCOMPARE(colourAt(0, 1), QColor());
}

void PracticeLoopTest::callAndResponseGoesOnToTheNextLine()
{
    m_window->memo()->loadText(u" ド(４:ふ)-\n レ(４:す)-"_s);
    const QString before = m_window->memo()->text();
    m_window->trigger("callAndResponse1");
    startPractice();
    // Each pass is a bar and an eighth: the call of line 0, then its response, silent.
    const int response = 2 * barMs + 100;
    QVERIFY(waitForCountIn(2));
    m_window->input->hear(72, response, response + 90);
    // Right at once, the next pass is the call of line 1, counted in afresh.
    QTRY_VERIFY_WITH_TIMEOUT(m_window->sound->log.contains(u"on 74 at 800"_s), 10'000);
    // The call of line 0 queued again before the response was judged was silenced for it.
    const QStringList &log = m_window->sound->log;
    QCOMPARE(log.filter(u"on "_s).constLast(), u"on 74 at 800"_s);
    QVERIFY(log.lastIndexOf(u"silence"_s) < log.indexOf(u"on 74 at 800"_s));
    QVERIFY(log.lastIndexOf(u"silence"_s) > log.lastIndexOf(u"on 72 at 800"_s));
    QCOMPARE(colourAt(0, 1), practice::ScoreMarks::colourOf(practice::Mark::Right));
    m_window->trigger("stop1");
    QVERIFY(!practice1()->isChecked());
    QVERIFY2(shownResult().contains(u"正しく吹けた音: 1 / 1 (100 %)"), qPrintable(shownResult()));
    QCOMPARE(m_window->memo()->text(), before);
}

void PracticeLoopTest::cannotStart_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("silence");
    QTest::addColumn<QString>("reason");
    QTest::newRow("an empty score")
        << QString() << QString() << u"練習する範囲に何も書かれていません。"_s;
    QTest::newRow("spaces only") << u" 　\t"_s << QString()
                                 << u"練習する範囲に何も書かれていません。"_s;
    QTest::newRow("no notes") << u"メモだけ 休-"_s << QString() << u"練習する音符がありません。"_s;
    QTest::newRow("no sound") << score << u"サーバーがありません"_s
                              << u"音が出ません: サーバーがありません"_s;
}

void PracticeLoopTest::cannotStart()
{
    QFETCH(QString, text);
    QFETCH(QString, silence);
    QFETCH(QString, reason);
    m_window->memo()->loadText(text);
    m_window->memo()->setModified(false);
    if (!silence.isEmpty())
        m_window->sound->setSilenceReason(silence);
    practice1()->trigger();
    QVERIFY(!practice1()->isChecked());
    QVERIFY(!m_window->input->listening);
    QVERIFY(firstItem()->isVisible());
    QCOMPARE(firstItem()->text(), reason);
    QCOMPARE(m_window->prompts->log, QStringList({ u"inform "_s + caption() + u"|"_s + reason }));
    QCOMPARE(m_window->memo()->text(), text);
    QVERIFY(!m_window->memo()->isModified());
}

void PracticeLoopTest::serverLostMidPass()
{
    m_window->trigger("loop1");
    startPractice();
    m_window->input->hear(72, barMs, barMs + 90);
    m_window->sound->setSilenceReason(u"サーバーが切れました"_s);
    QVERIFY(!practice1()->isChecked());
    QVERIFY(!m_window->input->listening);
    QVERIFY(firstItem()->isVisible());
    QCOMPARE(firstItem()->text(), u"音が出ません: サーバーが切れました"_s);
    // No result is shown; what was judged stays marked, and the score is as it was.
    QVERIFY(m_window->prompts->log.isEmpty());
    QVERIFY(shownResult().isEmpty());
    QCOMPARE(m_window->memo()->text(), score);
    QVERIFY(!m_window->memo()->isModified());
    // Practising again clears the reason.
    m_window->sound->setSilenceReason({});
    startPractice();
    QVERIFY(!firstItem()->isVisible());
    m_window->trigger("stop1");
}

QTEST_MAIN(PracticeLoopTest)
#include "tst_practiceloop.moc"
