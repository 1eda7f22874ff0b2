// 練習 in the window, with a microphone that hears what the test plays: a bar counted in, each
// written note judged and its token coloured through extra selections that leave the text, the
// changed mark and the undo history alone, a tooltip with its figures, the result at the end, and
// what ends it.
#include "practice/marks.h"
#include "tests/support/formfixture.h"

#include <QFileInfo>
#include <QHelpEvent>
#include <QMenu>
#include <QTextBlock>
#include <QToolTip>

using namespace Qt::StringLiterals;

namespace {

// At tempo 300 an eighth is 100 ms and the count-in 800 ms: the passage's first beat is heard
// 800 ms after the input starts.
constexpr int tempo = 300;
constexpr int countInMs = 800;
// The caption of the window's messages: the program's name.
QString caption()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

const QString score = u" ド(４:ふ)- レ(４:す)- ミ(５:ふ)- ソ(６:ふ)- シb(３:すB)--"_s;

} // namespace

class PracticeTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void judgesEachNote();
    void judgesOnlyTheSelectedLines();
    void marksClearAtTheNextPractice();
    void editsEndIt_data();
    void editsEndIt();
    void turningItOffShowsTheResult_data();
    void turningItOffShowsTheResult();
    void listeningAndPracticeShareTheMicrophone();
    void aPassageWithoutNotes();
    void aFailingInputEndsIt();
    void notesOfTheCountInDoNotCount();
    void metronomeClicksThroughWhenOn_data();
    void metronomeClicksThroughWhenOn();

private:
    QAction *practice1() const { return m_window->control<QAction>(u"practice1"_s); }
    void startPractice()
    {
        practice1()->trigger();
        QVERIFY(practice1()->isChecked());
        QVERIFY(m_window->input->listening);
    }
    // Plays key from `fromMs` of the passage for `ms`, `cents` off.
    void play(int key, int fromMs, int ms, double cents = 0)
    {
        m_window->input->hear(key, countInMs + fromMs, countInMs + fromMs + ms, cents);
    }
    // The colour of the token at character `first` of line `line`; none when unmarked.
    QColor colourAt(int line, int first) const;
    // The tooltip shown over character `first` of line `line`.
    QString tooltipAt(int line, int first) const;

    std::unique_ptr<FormFixture> m_window;
};

void PracticeTest::init()
{
    m_window = std::make_unique<FormFixture>();
    m_window->prompts->numbers << tempo;
    m_window->trigger("tempo1");
    m_window->memo()->loadText(score);
    m_window->memo()->setModified(false);
    m_window->prompts->log.clear();
}

void PracticeTest::cleanup()
{
    m_window.reset();
}

QColor PracticeTest::colourAt(int line, int first) const
{
    const int position = m_window->memo()->document()->findBlockByNumber(line).position() + first;
    for (const QTextEdit::ExtraSelection &selection : m_window->memo()->extraSelections()) {
        if (selection.cursor.selectionStart() == position)
            return selection.format.background().color();
    }
    return {};
}

QString PracticeTest::tooltipAt(int line, int first) const
{
    Memo &memo = *m_window->memo();
    QTextCursor cursor(memo.document()->findBlockByNumber(line));
    cursor.setPosition(cursor.position() + first + 1);
    const QPoint at = memo.cursorRect(cursor).center();
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
        return u"(a tooltip that stays)"_s;
    QHelpEvent event(QEvent::ToolTip, at, memo.viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(memo.viewport(), &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

void PracticeTest::judgesEachNote()
{
    QVERIFY(m_window->showActive());
    const int undoSteps = m_window->memo()->document()->availableUndoSteps();
    startPractice();
    play(72, 5, 90, 3); // right
    play(74, 130, 60); // right cell, 30 ms late
    play(81, 200, 90); // another cell
    // the fourth missed
    play(70, 400, 190, 38); // the bend 38 cents short

    QTRY_VERIFY(!practice1()->isChecked());
    struct Expected {
        int first;
        practice::Mark mark;
        QString tooltip;
    };
    const QList<Expected> expected {
        { 1, practice::Mark::Right, u"４ ふ: よくできました、3 セント高い、5 ms 遅い"_s },
        { 9, practice::Mark::Close, u"４ す: 音程ぴったり、30 ms 遅い"_s },
        { 17, practice::Mark::Wrong, u"５ ふ: ６ す が聞こえました、時間ぴったり"_s },
        { 25, practice::Mark::Wrong, u"６ ふ: 聞こえませんでした"_s },
        { 33, practice::Mark::Close, u"３ すB: ベンドが 38 セント浅い、時間ぴったり"_s },
    };
    for (const Expected &note : expected) {
        QCOMPARE(colourAt(0, note.first), practice::ScoreMarks::colourOf(note.mark));
        QCOMPARE(tooltipAt(0, note.first), note.tooltip);
    }
    // Between the tokens there is no tooltip.
    QCOMPARE(tooltipAt(0, 7), QString());

    // The marks leave the score as it was.
    QCOMPARE(m_window->memo()->text(), score);
    QVERIFY(!m_window->memo()->isModified());
    QCOMPARE(m_window->memo()->document()->availableUndoSteps(), undoSteps);

    QCOMPARE(m_window->prompts->log.size(), 1);
    const QString result = m_window->prompts->log.constFirst();
    QVERIFY2(result.startsWith(u"inform "_s + caption() + u"|正しく吹けた音: 1 / 5 (20 %)\n"),
        qPrintable(result));
    QVERIFY2(result.contains(u"穴が合っていた音: 3 / 5\n違う穴: 1、聞こえなかった音: 1\n"),
        qPrintable(result));
    QVERIFY2(result.contains(u"苦手な穴:\n"), qPrintable(result));
    QVERIFY2(result.contains(u"３ すB: 平均 38 セント浅い"), qPrintable(result));
    QVERIFY2(result.contains(u"６ ふ: 1 回中 1 回聞こえず"), qPrintable(result));
    QVERIFY2(result.contains(u"５ ふ: 1 回中 1 回違う穴"), qPrintable(result));
    QVERIFY2(!result.contains(u"４ す"), qPrintable(result));
    // No sound but the count-in's clicks, and the chart's mark is gone.
    QVERIFY(!m_window->sound->log.join(u' ').contains(u"on "));
    QCOMPARE(m_window->grid()->markedCell(), std::nullopt);
}

void PracticeTest::judgesOnlyTheSelectedLines()
{
    m_window->memo()->loadText(u" ソ(６:ふ)-\n ラ(６:す)- ド(７:ふ)-\n ミ(５:ふ)-"_s);
    QTextCursor cursor(m_window->memo()->document()->findBlockByNumber(1));
    cursor.setPosition(cursor.position() + 3);
    cursor.setPosition(cursor.position() + 2, QTextCursor::KeepAnchor);
    m_window->memo()->setTextCursor(cursor);
    startPractice();
    play(81, 0, 90);
    play(84, 100, 90);
    QTRY_VERIFY(!practice1()->isChecked());
    QCOMPARE(colourAt(1, 1), practice::ScoreMarks::colourOf(practice::Mark::Right));
    QCOMPARE(colourAt(1, 9), practice::ScoreMarks::colourOf(practice::Mark::Right));
    QCOMPARE(colourAt(0, 1), QColor());
    QCOMPARE(colourAt(2, 1), QColor());
}

void PracticeTest::marksClearAtTheNextPractice()
{
    startPractice();
    play(72, 0, 90);
    m_window->trigger("stop1");
    QVERIFY(colourAt(0, 1).isValid());
    startPractice();
    QCOMPARE(colourAt(0, 1), QColor());
    m_window->trigger("stop1");
}

void PracticeTest::editsEndIt_data()
{
    QTest::addColumn<QString>("edit");
    QTest::newRow("a key typed") << u"key"_s;
    QTest::newRow("a chart click") << u"click"_s;
    QTest::newRow("a rest entered") << u"rest1"_s;
    QTest::newRow("played") << u"play1"_s;
}

void PracticeTest::editsEndIt()
{
    QFETCH(QString, edit);
    QVERIFY(m_window->showActive());
    startPractice();
    play(72, 0, 90);
    QVERIFY(colourAt(0, 1).isValid());
    if (edit == u"key")
        QTest::keyClick(m_window->memo(), Qt::Key_A);
    else if (edit == u"click")
        m_window->clickCell(4, 1);
    else
        m_window->trigger(edit.toLatin1().constData());
    QVERIFY(!practice1()->isChecked());
    QVERIFY(!m_window->input->listening);
    // The marks are gone with it (playback marks the note it plays), and no result is shown.
    for (const practice::Mark mark :
        { practice::Mark::Right, practice::Mark::Close, practice::Mark::Wrong })
        QVERIFY(colourAt(0, 1) != practice::ScoreMarks::colourOf(mark));
    QVERIFY(!m_window->prompts->log.join(u' ').contains(u"正しく吹けた音"));
}

void PracticeTest::turningItOffShowsTheResult_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("練習 off") << u"practice1"_s;
    QTest::newRow("停止") << u"stop1"_s;
    QTest::newRow("Escape") << u"escape"_s;
}

void PracticeTest::turningItOffShowsTheResult()
{
    QFETCH(QString, how);
    QVERIFY(m_window->showActive());
    startPractice();
    play(72, 0, 90);
    if (how == u"escape")
        QTest::keyClick(m_window->memo(), Qt::Key_Escape);
    else
        m_window->trigger(how.toLatin1().constData());
    QVERIFY(!practice1()->isChecked());
    QVERIFY(!m_window->input->listening);
    // The notes whose time had not come are not judged.
    QCOMPARE(m_window->prompts->log.size(), 1);
    QVERIFY2(m_window->prompts->log.constFirst().contains(u"正しく吹けた音: 1 / 1 (100 %)"),
        qPrintable(m_window->prompts->log.constFirst()));
    QCOMPARE(colourAt(0, 1), practice::ScoreMarks::colourOf(practice::Mark::Right));
    QCOMPARE(m_window->memo()->text(), score);
}

void PracticeTest::listeningAndPracticeShareTheMicrophone()
{
    QAction *listen1 = m_window->control<QAction>(u"listen1"_s);
    listen1->trigger();
    QVERIFY(listen1->isChecked());
    startPractice();
    QVERIFY(!listen1->isChecked());
    QCOMPARE(m_window->input->log, QStringList({ u"start 440"_s, u"stop"_s, u"start 440"_s }));
    // A note heard now is judged, not written.
    play(72, 0, 90);
    QCOMPARE(m_window->memo()->text(), score);
    listen1->trigger();
    QVERIFY(!practice1()->isChecked());
    QVERIFY(listen1->isChecked());
    listen1->trigger();
}

void PracticeTest::aPassageWithoutNotes()
{
    m_window->memo()->loadText(u"メモだけ"_s);
    practice1()->trigger();
    QVERIFY(!practice1()->isChecked());
    QVERIFY(m_window->input->log.isEmpty());
    QCOMPARE(m_window->prompts->log,
        QStringList({ u"inform "_s + caption() + u"|練習する音符がありません。"_s }));
}

void PracticeTest::aFailingInputEndsIt()
{
    startPractice();
    play(72, 0, 90);
    m_window->input->fail(u"録音できません"_s);
    QVERIFY(!practice1()->isChecked());
    // The reason shows as the 再生 menu's first item, and no result is shown.
    QAction *reason = m_window->control<QMenu>(u"P1"_s)->actions().constFirst();
    QVERIFY(reason->isVisible());
    QCOMPARE(reason->text(), u"マイクが使えません: 録音できません"_s);
    QVERIFY(m_window->prompts->log.isEmpty());
    // Practising again clears it.
    startPractice();
    QVERIFY(!reason->isVisible());
    m_window->trigger("stop1");
}

void PracticeTest::notesOfTheCountInDoNotCount()
{
    startPractice();
    play(72, -600, 150);
    play(72, 0, 90);
    m_window->trigger("stop1");
    QVERIFY2(m_window->prompts->log.constFirst().contains(u"正しく吹けた音: 1 / 1 (100 %)"),
        qPrintable(m_window->prompts->log.constFirst()));
}

void PracticeTest::metronomeClicksThroughWhenOn_data()
{
    QTest::addColumn<bool>("metronome");
    QTest::addColumn<int>("clicks");
    // The count-in's bar; with the metronome, on to the passage's 3 beats (a beat is 200 ms).
    QTest::newRow("off") << false << 4;
    QTest::newRow("on") << true << 4 + 4;
}

void PracticeTest::metronomeClicksThroughWhenOn()
{
    QFETCH(bool, metronome);
    QFETCH(int, clicks);
    if (metronome)
        m_window->trigger("metronome1");
    m_window->sound->log.clear();
    startPractice();
    QCOMPARE(m_window->sound->log.filter(u"click at"_s).size(), clicks);
    m_window->trigger("stop1");
}

QTEST_MAIN(PracticeTest)
#include "tst_practice.moc"
