// 練習 in the window, with a microphone that hears what the test plays: a bar counted in, each
// written note judged and its token coloured through extra selections that leave the text, the
// changed mark and the undo history alone, a tooltip with its figures, the result at the end, and
// what ends it; the record of every pass in the result dialog, what starts it anew, and its CSV
// saved where the player says.
#include "export/midifile.h"
#include "practice/marks.h"
#include "practice/recordcsv.h"
#include "practice/resultdialog.h"
#include "tests/support/formfixture.h"
#include "tests/support/practicemarks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QToolTip>
#include <cstdlib>
#include <utility>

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

// The test's input counts its frames from its start, and the practice its passes from the loop's:
// the two start a moment apart, as long as a busy machine takes between two calls. The onset
// figures are compared to within that (no more than keeps the 30 ms late note off the mark of a
// note on time, a quarter of an eighth: 25 ms).
constexpr int clockGapMs = 4;

// A tooltip's text with its onset figure left out, and that figure in ms, late ahead of time
// ("時間ぴったり" is 0).
std::pair<QString, int> onsetApart(const QString &tooltip)
{
    static const QRegularExpression onset(u"(\\d+) ms (遅い|早い)|時間ぴったり"_s);
    const QRegularExpressionMatch match = onset.match(tooltip);
    if (!match.hasMatch())
        return { tooltip, 0 };
    const int ms
        = match.captured(2) == u"早い" ? -match.captured(1).toInt() : match.captured(1).toInt();
    return { QString(tooltip).replace(match.capturedStart(), match.capturedLength(), u"…"_s), ms };
}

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
    void theDialogKeepsEveryPass();
    void whatStartsANewRecord_data();
    void whatStartsANewRecord();
    void savesTheRecordAsCsv_data();
    void savesTheRecordAsCsv();
    void aFailedSaveSaysSoAndKeepsTheRecord();
    void theDialogGoesBesideTheWindow_data();
    void theDialogGoesBesideTheWindow();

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
    // Practises the score once to its end: the first note right, the second on another cell, the
    // others missed.
    void practiseOnce()
    {
        startPractice();
        play(72, 0, 90);
        play(81, 100, 90);
        QTRY_VERIFY_WITH_TIMEOUT(!practice1()->isChecked(), 10000);
    }
    practice::ResultDialog *resultDialog() const
    {
        return m_window->form.findChild<practice::ResultDialog *>(u"practiceResult1"_s);
    }
    QString shownResult() const { return practicemarks::shownResult(m_window->form); }
    // The rows of the dialog's table, each its cells joined by " | ".
    QStringList passRows() const
    {
        practice::ResultDialog *dialog = resultDialog();
        if (!dialog)
            return {};
        const auto *table = dialog->findChild<QTableWidget *>(u"passTable1"_s);
        QStringList rows;
        for (int row = 0; row < table->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < table->columnCount(); ++column)
                cells << table->item(row, column)->text();
            rows << cells.join(u" | "_s);
        }
        return rows;
    }
    QColor colourAt(int line, int first) const
    {
        return practicemarks::colourAt(*m_window->memo(), line, first);
    }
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
        const auto [text, onsetMs] = onsetApart(tooltipAt(0, note.first));
        const auto [expectedText, expectedMs] = onsetApart(note.tooltip);
        QCOMPARE(text, expectedText);
        QVERIFY2(
            std::abs(onsetMs - expectedMs) <= clockGapMs, qPrintable(tooltipAt(0, note.first)));
    }
    // Between the tokens there is no tooltip.
    QCOMPARE(tooltipAt(0, 7), QString());

    // The marks leave the score as it was.
    QCOMPARE(m_window->memo()->text(), score);
    QVERIFY(!m_window->memo()->isModified());
    QCOMPARE(m_window->memo()->document()->availableUndoSteps(), undoSteps);

    // The result dialog says it; no message box is shown.
    QCOMPARE(m_window->prompts->log, QStringList());
    const QString result = shownResult();
    QVERIFY2(result.startsWith(u"正しく吹けた音: 1 / 5 (20 %)\n"), qPrintable(result));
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
    QCOMPARE(shownResult(), QString());
    QCOMPARE(passRows(), QStringList());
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
    QVERIFY2(shownResult().startsWith(u"正しく吹けた音: 1 / 1 (100 %)"), qPrintable(shownResult()));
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
    QCOMPARE(shownResult(), QString());
    QCOMPARE(passRows(), QStringList());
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
    QVERIFY2(shownResult().startsWith(u"正しく吹けた音: 1 / 1 (100 %)"), qPrintable(shownResult()));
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

void PracticeTest::theDialogKeepsEveryPass()
{
    QVERIFY(m_window->showActive());
    practiseOnce();
    QCOMPARE(passRows().size(), 1);
    // The second pass: every note on its cell, the first 10 cents high, the second 40 ms late.
    startPractice();
    play(72, 0, 90, 10);
    play(74, 140, 60);
    play(76, 200, 90);
    play(79, 300, 90);
    play(70, 400, 190);
    QTRY_VERIFY_WITH_TIMEOUT(!practice1()->isChecked(), 10000);

    const QStringList rows = passRows();
    QCOMPARE(rows.size(), 2);
    // Newest last, each with its time, speed, notes right, timing, pitch and weakest cells.
    const QRegularExpression time(u"^\\d\\d:\\d\\d:\\d\\d \\| "_s);
    QVERIFY2(time.match(rows[0]).hasMatch(), qPrintable(rows[0]));
    QVERIFY2(rows[0].mid(8).startsWith(u" | 100 % | 20 % (1 / 5) | 0 ± 0 ms | 0 セント | "_s),
        qPrintable(rows[0]));
    QVERIFY2(rows[0].contains(u"４ す: 1 回中 1 回違う穴"_s), qPrintable(rows[0]));
    const QRegularExpression secondPass(
        u"^ \\| 100 % \\| 80 % \\(4 / 5\\) \\| \\+(\\d+) ± 16 ms \\| 2 セント \\| ４ す: 平均 (\\d+) ms 遅い$"_s);
    const QRegularExpressionMatch second = secondPass.match(rows[1].mid(8));
    QVERIFY2(second.hasMatch() && std::abs(second.captured(1).toInt() - 8) <= clockGapMs
            && std::abs(second.captured(2).toInt() - 40) <= clockGapMs,
        qPrintable(rows[1]));
    // The text on top is the last pass's.
    QVERIFY2(shownResult().startsWith(u"正しく吹けた音: 4 / 5 (80 %)\n穴が合っていた音: 5 / 5\n"_s),
        qPrintable(shownResult()));
    QVERIFY(resultDialog()->isVisible());
    QVERIFY(!resultDialog()->isModal());
    // Enter closes it, as it closed the message box the result was once shown in.
    QVERIFY(QTest::qWaitForWindowActive(resultDialog()));
    QTest::keyClick(resultDialog(), Qt::Key_Return);
    QVERIFY(!resultDialog()->isVisible());
    // A pass stopped before any note was judged is not kept.
    startPractice();
    m_window->trigger("stop1");
    QCOMPARE(shownResult(), u"判定できた音がありませんでした。"_s);
    QCOMPARE(passRows().size(), 2);
}

void PracticeTest::whatStartsANewRecord_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("kept");
    QTest::newRow("an edit") << u"edit"_s << true;
    QTest::newRow("保存 under the score's first name") << u"save"_s << true;
    QTest::newRow("開く called off") << u"open cancelled"_s << true;
    QTest::newRow("開く another score") << u"open"_s << false;
    QTest::newRow("開く a name that starts a new score") << u"open new"_s << false;
    QTest::newRow("読み込み a tune") << u"import"_s << false;
}

// The record is of the score in the window: another score opened or imported starts a new one.
void PracticeTest::whatStartsANewRecord()
{
    QFETCH(QString, command);
    QFETCH(bool, kept);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    practiseOnce();
    QCOMPARE(passRows().size(), 1);
    m_window->prompts->log.clear();

    if (command == u"edit") {
        QTest::keyClick(m_window->memo(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(m_window->memo(), Qt::Key_A);
    } else if (command == u"save") {
        m_window->prompts->fileNames << dir.filePath(u"song"_s);
        m_window->trigger("Save1");
    } else if (command.startsWith(u"open")) {
        const QString other = dir.filePath(u"other.txt"_s);
        QFile file(other);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(" \x83\x68(\x82\x53:\x82\xD3)\r\n");
        file.close();
        m_window->prompts->fileNames << (command == u"open cancelled" ? QString()
                : command == u"open new"                              ? dir.filePath(u"new.txt"_s)
                                                                      : other);
        m_window->trigger("Load1");
        // Notes typed into the new score, to practise it.
        if (command == u"open new")
            m_window->memo()->loadText(score);
    } else {
        const QString tune = dir.filePath(u"tune.mid"_s);
        QFile file(tune);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(exports::scoreAsMidi(score, 120, 0));
        file.close();
        m_window->prompts->fileNames << tune;
        m_window->trigger("import1");
        QVERIFY2(m_window->memo()->text() != score, qPrintable(m_window->prompts->log.join(u'\n')));
        // The tune brought its own tempo; the practice below goes at the test's.
        m_window->prompts->numbers << tempo;
        m_window->trigger("tempo1");
    }
    QCOMPARE(passRows().size(), kept ? 1 : 0);
    if (!kept)
        QCOMPARE(resultDialog()->findChild<QLabel *>(u"resultText1"_s)->text(),
            u"この楽譜の練習はまだありません。"_s);
    // What the new record holds is the new score's passes alone.
    practiseOnce();
    QCOMPARE(passRows().size(), kept ? 2 : 1);
}

void PracticeTest::savesTheRecordAsCsv_data()
{
    QTest::addColumn<QString>("scoreName"); // the score's file name, if it has one
    QTest::addColumn<QString>("chosen"); // the name accepted in the save dialog; none cancels
    QTest::addColumn<QString>("offered");
    QTest::addColumn<QString>("written"); // the file then written; none for nothing
    QTest::newRow("a name typed without its extension")
        << QString() << u"passes"_s << QString() << u"passes.csv"_s;
    QTest::newRow("the score's name offered")
        << u"song.txt"_s << u"song.csv"_s << u"song.csv"_s << u"song.csv"_s;
    QTest::newRow("called off") << u"song.txt"_s << QString() << u"song.csv"_s << QString();
}

void PracticeTest::savesTheRecordAsCsv()
{
    QFETCH(QString, scoreName);
    QFETCH(QString, chosen);
    QFETCH(QString, offered);
    QFETCH(QString, written);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const auto inDir
        = [&](const QString &name) { return name.isEmpty() ? QString() : dir.filePath(name); };
    if (!scoreName.isEmpty()) {
        m_window->prompts->fileNames << inDir(scoreName);
        m_window->trigger("Save1");
        QVERIFY(QFile::remove(inDir(scoreName)));
    }
    practiseOnce();
    practiseOnce();
    m_window->prompts->log.clear();
    m_window->prompts->filters.clear();
    m_window->prompts->fileNames << inDir(chosen);
    resultDialog()->findChild<QPushButton *>(u"saveRecord1"_s)->click();

    QCOMPARE(m_window->prompts->log, QStringList({ u"save "_s + inDir(offered) }));
    QCOMPARE(m_window->prompts->filters, QStringList({ u"CSV (*.csv)"_s }));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
        written.isEmpty() ? QStringList() : QStringList({ written }));
    if (written.isEmpty())
        return;
    QFile file(inDir(written));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    // The header, then the two passes of the table, at their times; a weakest cell in each.
    QVERIFY(bytes.startsWith(practice::recordCsv({})));
    const QStringList lines = QString::fromUtf8(bytes).split(u"\r\n"_s);
    QCOMPARE(lines.size(), 1 + 2 + 1);
    const QStringList rows = passRows();
    for (int pass = 0; pass < 2; ++pass)
        QVERIFY2(lines[1 + pass].contains(u'T' + rows[pass].left(8) + u",100,5,1,20.0,"_s),
            qPrintable(lines[1 + pass]));
    QCOMPARE(lines[3], QString());
    QCOMPARE(rows.size(), 2);
}

void PracticeTest::aFailedSaveSaysSoAndKeepsTheRecord()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    practiseOnce();
    m_window->prompts->log.clear();
    const QString file = dir.filePath(u"gone/passes.csv"_s);
    m_window->prompts->fileNames << file;
    resultDialog()->findChild<QPushButton *>(u"saveRecord1"_s)->click();
    QCOMPARE(m_window->prompts->log.size(), 2);
    QVERIFY2(m_window->prompts->log[1].startsWith(
                 u"error "_s + caption() + u"|「"_s + file + u"」を保存できません。\n"_s),
        qPrintable(m_window->prompts->log[1]));
    QVERIFY(!QFileInfo::exists(file));
    QCOMPARE(passRows().size(), 1);
    QVERIFY(resultDialog()->isVisible());
    // The next try, into a folder that is there, saves the same record.
    m_window->prompts->fileNames << dir.filePath(u"passes.csv"_s);
    resultDialog()->findChild<QPushButton *>(u"saveRecord1"_s)->click();
    QFile saved(dir.filePath(u"passes.csv"_s));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    QVERIFY(bytes.startsWith(practice::recordCsv({})));
    QCOMPARE(bytes.count("\r\n"), 2);
}

void PracticeTest::theDialogGoesBesideTheWindow_data()
{
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("at");
    const QSize dialog(720, 360);
    const QRect wide(0, 0, 1920, 1080);
    QTest::newRow("room on the right") << QRect(0, 0, 560, 400) << dialog << wide << QPoint(568, 0);
    QTest::newRow("room below alone")
        << QRect(700, 0, 560, 400) << dialog << wide << QPoint(700, 408);
    QTest::newRow("room on the left alone")
        << QRect(1300, 600, 560, 400) << dialog << wide << QPoint(572, 600);
    QTest::newRow("the left before below")
        << QRect(800, 0, 560, 400) << dialog << wide << QPoint(72, 0);
    QTest::newRow("room above alone")
        << QRect(100, 700, 1700, 380) << dialog << wide << QPoint(100, 332);
    // At the screen's foot, over the chart rather than the score's first lines.
    QTest::newRow("no room anywhere")
        << QRect(232, 164, 560, 411) << dialog << QRect(0, 0, 1024, 768) << QPoint(232, 408);
    QTest::newRow("no room anywhere, the window at the right")
        << QRect(460, 164, 560, 411) << dialog << QRect(0, 0, 1024, 768) << QPoint(304, 408);
    QTest::newRow("larger than the screen")
        << QRect(0, 0, 560, 400) << QSize(2500, 1200) << wide << QPoint(0, 0);
}

void PracticeTest::theDialogGoesBesideTheWindow()
{
    QFETCH(QRect, window);
    QFETCH(QSize, size);
    QFETCH(QRect, screen);
    QFETCH(QPoint, at);
    QCOMPARE(practice::placeBeside(window, size, screen), at);
}

QTEST_MAIN(PracticeTest)
#include "tst_practice.moc"
