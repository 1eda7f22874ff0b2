// An entry plan entered at the end of a score: each kind of step by the rules of the clicks, a
// rest among them, the plan as one undo step, and a long plan shown and called off.
#include "controls/memo.h"
#include "score/entryplan.h"
#include "tests/support/scriptedprompts.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

QString crlf(QString lfText)
{
    // memo.text() is compared with CR LF line ends, so expectations are written with LF and
    // converted here, "a\nb" becoming "a\r\nb".
    return lfText.replace(u'\n', u"\r\n"_s);
}

// A plan from one word a step: "t:<token without its leading space>", "r:<dashes>" a rest,
// "m:<dashes>" a duration mark, "b" a line break.
notation::EntryPlan planOf(const QStringList &steps)
{
    notation::EntryPlan plan;
    for (const QString &step : steps) {
        // Slicing from at most 2 keeps "b", one character long, in range and makes "r:" give an
        // empty rest.
        const QString text = step.sliced(std::min<qsizetype>(2, step.size()));
        if (step.startsWith(u"t:"))
            plan.addToken(u' ' + text);
        else if (step.startsWith(u"r:"))
            plan.addRest(text);
        else if (step.startsWith(u"m:"))
            plan.addDurationMark(text);
        else
            plan.addLineBreak();
    }
    return plan;
}

const QString label = u"入力しています…"_s;

} // namespace

class TestEntryPlan : public QObject {
    Q_OBJECT
private slots:
    void stepsFollowTheClicks_data();
    void stepsFollowTheClicks();
    void oneUndoStep();
    void emptyPlanChangesNothing();
    void cancelLeavesTheScore_data();
    void cancelLeavesTheScore();
};

void TestEntryPlan::stepsFollowTheClicks_data()
{
    QTest::addColumn<QString>("score"); // LF stands for CR LF
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("expected");
    const QString c4 = u"t:ド(４:ふ)"_s;
    const QString bent = u"t:レb(４:すB)"_s;
    const QStringList fiveC4 { c4, c4, c4, c4, c4 };
    // Five notes fill a line, so the next note or rest in a row starts a new one.
    const QString fullLine = u" ド(４:ふ)"_s.repeated(5);
    QTest::newRow("a rest on an empty score") << u""_s << QStringList { u"r:--"_s } << u" 休--"_s;
    QTest::newRow("a rest after a note")
        << u""_s << QStringList { c4, u"r:-"_s } << u" ド(４:ふ) 休-"_s;
    QTest::newRow("a rest after a full line starts a line")
        << u""_s << fiveC4 + QStringList { u"r:----"_s } << fullLine + u"\n 休----"_s;
    QTest::newRow("a rest joins a line of 48 bytes, and the note after it starts one")
        << u""_s << QStringList { bent, bent, bent, bent, u"r:--"_s, c4 }
        << u" レb(４:すB)"_s.repeated(4) + u" 休--\n ド(４:ふ)"_s;
    QTest::newRow("a rest without dashes is its word alone")
        << u""_s << QStringList { u"r:"_s } << u" 休"_s;
    QTest::newRow("a rest joins the score's last line")
        << u"メモ"_s << QStringList { u"r:--"_s } << u"メモ 休--"_s;
    // A duration mark is added straight onto the full line with no space and no new line.
    QTest::newRow("a duration mark joins a full line")
        << u""_s << fiveC4 + QStringList { u"m:---"_s } << fullLine + u"---"_s;
    QTest::newRow("a line break after a line without one starts a line")
        << u""_s << QStringList { c4, u"b"_s, u"t:ミ(５:ふ)"_s } << u" ド(４:ふ)\n ミ(５:ふ)\n"_s;
    // The score already ends its line, so the break adds one line, not two.
    QTest::newRow("a line break after a line already ended adds one line")
        << u"メモ\n"_s << QStringList { u"b"_s, c4 } << u"メモ\n ド(４:ふ)\n"_s;
    QTest::newRow("two line breaks leave an empty line")
        << u""_s << QStringList { c4, u"b"_s, u"b"_s, u"r:--"_s } << u" ド(４:ふ)\n\n 休--\n"_s;
    QTest::newRow("a line break at the end")
        << u""_s << QStringList { u"r:--"_s, u"b"_s } << u" 休--\n\n"_s;
}

void TestEntryPlan::stepsFollowTheClicks()
{
    QFETCH(QString, score);
    QFETCH(QStringList, steps);
    QFETCH(QString, expected);
    Memo memo;
    ScriptedPrompts prompts;
    memo.loadText(score);
    // enterPlan returns true once every step has been entered.
    QVERIFY(score::enterPlan(memo, planOf(steps), prompts, label));
    QCOMPARE(memo.text(), crlf(expected));
    QVERIFY(memo.isModified());
    QCOMPARE(prompts.progressLabels, QStringList { label });
    // One progress run is recorded, with the plan's label, and the step value it records equals
    // the plan's number of steps.
    QCOMPARE(prompts.progressSteps, QList<qint64> { steps.size() });
}

void TestEntryPlan::oneUndoStep()
{
    Memo memo;
    ScriptedPrompts prompts;
    memo.loadText(u"メモ\n ド(４:ふ)"_s);
    // The modified flag is cleared after loading, so what the checks see comes from the plan
    // alone.
    memo.setModified(false);
    const QStringList steps { u"t:レ(４:す)"_s, u"m:--"_s, u"b"_s, u"r:--"_s, u"b"_s, u"b"_s,
        u"t:ミ(５:ふ)"_s };
    QVERIFY(score::enterPlan(memo, planOf(steps), prompts, label));
    QCOMPARE(memo.text(), crlf(u"メモ\n ド(４:ふ) レ(４:す)--\n 休--\n\n ミ(５:ふ)\n"_s));
    // A single undo brings back the loaded text and leaves nothing more to undo, so all seven
    // steps form one undo step.
    memo.undo();
    QCOMPARE(memo.text(), crlf(u"メモ\n ド(４:ふ)"_s));
    QVERIFY(!memo.document()->isUndoAvailable());
}

void TestEntryPlan::emptyPlanChangesNothing()
{
    Memo memo;
    ScriptedPrompts prompts;
    memo.loadText(u"メモ"_s);
    memo.setModified(false);
    // An empty plan still counts as done, yet changes nothing, asks nothing and shows no progress.
    QVERIFY(score::enterPlan(memo, notation::EntryPlan(), prompts, label));
    QCOMPARE(memo.text(), u"メモ"_s);
    QVERIFY(!memo.isModified());
    QVERIFY(!memo.document()->isUndoAvailable());
    QCOMPARE(prompts.log, QStringList());
    QCOMPARE(prompts.progressLabels, QStringList());
}

void TestEntryPlan::cancelLeavesTheScore_data()
{
    QTest::addColumn<int>("cancelAfterSteps");
    // 0, 2 and 4 of the 5 steps below, so cancelling comes before, in the middle of and near the
    // end of the entry.
    QTest::newRow("before the first step") << 0;
    QTest::newRow("after two steps") << 2;
    QTest::newRow("before the last step") << 4;
}

void TestEntryPlan::cancelLeavesTheScore()
{
    QFETCH(int, cancelAfterSteps);
    Memo memo;
    ScriptedPrompts prompts;
    memo.loadText(u"メモ\n ド(４:ふ)"_s);
    memo.setModified(false);
    prompts.cancelAfterSteps = cancelAfterSteps;
    const QStringList steps { u"t:レ(４:す)"_s, u"b"_s, u"r:--"_s, u"m:-"_s, u"t:ミ(５:ふ)"_s };
    // A cancelled plan returns false and leaves the score as loaded, unmodified and with no undo
    // step, even when steps were already entered.
    QVERIFY(!score::enterPlan(memo, planOf(steps), prompts, label));
    QCOMPARE(memo.text(), crlf(u"メモ\n ド(４:ふ)"_s));
    QVERIFY(!memo.isModified());
    QVERIFY(!memo.document()->isUndoAvailable());
    // The step value recorded is one more than the steps allowed before cancelling; for example,
    // the row with 2 records 3.
    QCOMPARE(prompts.progressSteps, QList<qint64> { cancelAfterSteps + 1 });
}

QTEST_MAIN(TestEntryPlan)
#include "tst_entryplan.moc"
