// 聴いて書く in the window, with a microphone that hears what the test plays: the notes entered as
// clicks would enter them and never sounded, the heard note marked in the chart, the count of
// notes no cell gives said once, a failing input shown in the 再生 menu, and what turns it off.
#include "controls/gridcelldelegate.h"
#include "listen/listening.h"
#include "session/session.h"
#include "tests/support/formfixture.h"
#include "tests/support/writtentext.h"

#include <QInputMethodEvent>
#include <QMenu>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

class ListeningTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void menuItems();
    void writesWhatIsPlayed_data();
    void writesWhatIsPlayed();
    void heardNotesAreNeverSounded();
    void unplayableNotesAreCountedOnce();
    void noteHandedOverAfterTheStopIsWritten();
    void listeningAgainRightAfterTheStop();
    void failingInputIsShownAndTurnsListeningOff();
    void listeningAgainClearsTheReason();
    void typingTurnsListeningOff_data();
    void typingTurnsListeningOff();
    void commandsTurnListeningOff_data();
    void commandsTurnListeningOff();
    void heardNoteIsMarked_data();
    void heardNoteIsMarked();
    void markClearsWhenListeningEnds();
    void keyModeAtTheEndOfTheScore_data();
    void keyModeAtTheEndOfTheScore();
    void editingCommandsTurnListeningOff_data();
    void editingCommandsTurnListeningOff();
    void commandsLeavingTheTextKeepListening_data();
    void commandsLeavingTheTextKeepListening();
    void gateWritesWhatTheInputHasNotSaidYet();
    void listeningTakesTheMenusSettings();
    void thePlayersTempoBecomesTheMenus();
    void metronomeCountsInAndSetsTheGrid_data();
    void metronomeCountsInAndSetsTheGrid();

private:
    // Every test toggles listening through this checkable action, found by object name in the
    // fixture's window.
    QAction *listen1() const { return m_window->control<QAction>(u"listen1"_s); }
    // Turning listening on must check the action and start the scripted input. A failed QVERIFY
    // here returns from this helper only, with the failure already recorded.
    void startListening()
    {
        listen1()->trigger();
        QVERIFY(listen1()->isChecked());
        QVERIFY(m_window->input->listening);
    }

    // Built afresh by init for each test. Some tests reset it to build Listening by hand, so
    // cleanup checks for null.
    std::unique_ptr<FormFixture> m_window;
};

void ListeningTest::init()
{
    m_window = std::make_unique<FormFixture>();
    QVERIFY(m_window->showActive());
}

void ListeningTest::cleanup()
{
    // The modified flag is cleared so that tearing the window down does not ask about unsaved
    // notes, as closing it does in commandsTurnListeningOff.
    if (m_window)
        m_window->memo()->setModified(false);
    m_window.reset();
}

// Before any listening, the failure item leads the P1 menu and is hidden, the listen item is
// checkable and off, and the input was never started.
void ListeningTest::menuItems()
{
    QMenu *play = m_window->control<QMenu>(u"P1"_s);
    QCOMPARE(play->actions().constFirst()->objectName(), u"noMicrophone1"_s);
    QVERIFY(!play->actions().constFirst()->isVisible());
    QCOMPARE(listen1()->text(), u"聴いて書く(&Listen)"_s);
    QVERIFY(listen1()->isCheckable());
    QVERIFY(!listen1()->isChecked());
    QVERIFY(m_window->input->log.isEmpty());
}

void ListeningTest::writesWhatIsPlayed_data()
{
    // key, start and end in ms, one note after another; the 再生 menu's tempo is 100, an eighth
    // 300 ms.
    QTest::addColumn<QList<QList<int>>>("notes");
    QTest::addColumn<QString>("score");

    QTest::newRow("quarters") << QList<QList<int>> { { 72, 0, 580 }, { 74, 600, 1180 },
        { 76, 1200, 1780 } } << u" ド(４:ふ)-- レ(４:す)-- ミ(５:ふ)--"_s;
    // Lengths round to the 300 ms eighth, and each eighth is one dash: 280 ms gives "-", 1190 ms
    // gives "----", and the gap from 1490 to 1800 gives a one-eighth rest "休-".
    QTest::newRow("eighth, half and a rest")
        << QList<QList<int>> { { 67, 0, 280 }, { 64, 300, 1490 }, { 60, 1800, 2390 } }
        << u" ソ(３:ふ)- ミ(２:ふ)---- 休- ド(１:ふ)--"_s;
    // All six notes are eighths; the written text breaks with CRLF after the fifth.
    QTest::newRow("six notes fill a line and start the next")
        << QList<QList<int>> { { 60, 0, 280 }, { 62, 300, 580 }, { 64, 600, 880 },
               { 67, 900, 1180 }, { 71, 1200, 1480 }, { 72, 1500, 1780 } }
        << u" ド(１:ふ)- レ(１:す)- ミ(２:ふ)- ソ(２:す)- シ(３:す)-\r\n ド(４:ふ)-"_s;
}

// The input's log shows one start at concert pitch 440 and one stop. QTRY_COMPARE waits because
// the last note's length can reach the memo after the stop returns. An empty prompt log means
// every note had a cell.
void ListeningTest::writesWhatIsPlayed()
{
    QFETCH(QList<QList<int>>, notes);
    startListening();
    for (const QList<int> &note : notes)
        m_window->input->hear(note[0], note[1], note[2]);
    listen1()->trigger();

    QVERIFY(!listen1()->isChecked());
    QCOMPARE(m_window->input->log, QStringList({ u"start 440"_s, u"stop"_s }));
    QFETCH(QString, score);
    QTRY_COMPARE(m_window->memo()->text(), score);
    QVERIFY(m_window->prompts->log.isEmpty());
}

void ListeningTest::heardNotesAreNeverSounded()
{
    startListening();
    m_window->input->hear(72, 0, 580);
    // held is the note still sounding at the stop. 600 * 441 / 10 is 26460, so its times are the
    // milliseconds of hear() scaled by 44.1. It is written with its length like a finished note.
    m_window->input->held = hearing::HeardNote { 74, 600 * 441 / 10, 1200 * 441 / 10 };
    listen1()->trigger();

    QTRY_COMPARE(m_window->memo()->text(), u" ド(４:ふ)-- レ(４:す)--"_s);
    // The sound output's log stays empty: heard notes are written, never played.
    QVERIFY(m_window->sound->log.isEmpty());
}

void ListeningTest::unplayableNotesAreCountedOnce()
{
    startListening();
    m_window->input->hear(65, 0, 580); // F4: no hole gives it
    m_window->input->hear(72, 600, 1180);
    m_window->input->hear(69, 1200, 1780); // A4
    // No prompt comes while listening. The count of notes without a cell is given once, at the
    // stop, and only key 72 is written.
    QVERIFY(m_window->prompts->log.isEmpty());
    listen1()->trigger();

    QTRY_COMPARE(m_window->prompts->log.size(), 1);
    // The prompt's text carries the count, 2 for F4 and A4, with a space on each side.
    QVERIFY(m_window->prompts->log.constFirst().contains(u" 2 "_s));
    QCOMPARE(m_window->memo()->text(), u" ド(４:ふ)--"_s);

    // The next listening counts afresh.
    m_window->prompts->log.clear();
    startListening();
    m_window->input->hear(72, 0, 580);
    listen1()->trigger();
    QTRY_COMPARE(m_window->memo()->text(), u" ド(４:ふ)-- ド(４:ふ)--"_s);
    QVERIFY(m_window->prompts->log.isEmpty());
}

void ListeningTest::noteHandedOverAfterTheStopIsWritten()
{
    startListening();
    m_window->input->hear(72, 0, 580);
    listen1()->trigger();
    // Right after the stop, the memo holds the first note without its length. The late note brings
    // that length and its own, so QTRY waits for both.
    QCOMPARE(m_window->memo()->text(), u" ド(４:ふ)"_s);
    // The input's thread hands the note being played over a moment after the stop.
    m_window->input->hear(74, 600, 1180);
    QTRY_COMPARE(m_window->memo()->text(), u" ド(４:ふ)-- レ(４:す)--"_s);
}

void ListeningTest::listeningAgainRightAfterTheStop()
{
    startListening();
    m_window->input->hear(72, 0, 580);
    listen1()->trigger();
    startListening();
    // The first listening is written out before the second begins, on a grid of its own.
    QCOMPARE(m_window->memo()->text(), u" ド(４:ふ)--"_s);
    // 5000 ms is not written as a long rest: the second listening has a grid of its own, so this
    // 280 ms note is one eighth.
    m_window->input->hear(74, 5000, 5280);
    m_window->trigger("stop1"); // no effect on listening
    QVERIFY(listen1()->isChecked());
    // play1 turns listening off, where stop1 did not.
    m_window->trigger("play1");
    QVERIFY(!listen1()->isChecked());
    QCOMPARE(m_window->memo()->text(), u" ド(４:ふ)-- レ(４:す)-"_s);
}

void ListeningTest::failingInputIsShownAndTurnsListeningOff()
{
    startListening();
    m_window->input->hear(72, 0, 580);
    // A failure turns listening off at once, without a stop from the test.
    m_window->input->fail(u"入力がありません"_s);

    QVERIFY(!listen1()->isChecked());
    QAction *reason = m_window->control<QAction>(u"noMicrophone1"_s);
    QVERIFY(reason->isVisible());
    // The reason is shown disabled, and its text is the fixed prefix followed by the input's
    // message.
    QVERIFY(!reason->isEnabled());
    QCOMPARE(reason->text(), u"マイクが使えません: 入力がありません"_s);
    // The note heard before is kept with its length; no box for the failure.
    QCOMPARE(m_window->memo()->text(), u" ド(４:ふ)--"_s);
    QVERIFY(m_window->prompts->log.isEmpty());
    // The sound's own item is still there for its own reason.
    QVERIFY(m_window->control<QAction>(u"noSound1"_s));

    // Nothing more comes in, and clicks enter notes as before.
    m_window->input->hear(74, 600, 1180);
    // clickCell(1, 1) enters hole 1 blown, the same as without listening.
    m_window->clickCell(1, 1);
    QCOMPARE(m_window->memo()->text(), u" ド(４:ふ)-- ド(１:ふ)"_s);
}

void ListeningTest::listeningAgainClearsTheReason()
{
    startListening();
    m_window->input->fail(u"入力がありません"_s);
    QVERIFY(m_window->control<QAction>(u"noMicrophone1"_s)->isVisible());
    startListening();
    // Starting again hides the reason left by the failure.
    QVERIFY(!m_window->control<QAction>(u"noMicrophone1"_s)->isVisible());
}

void ListeningTest::typingTurnsListeningOff_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("turnsOff");

    QTest::newRow("a letter") << u"a"_s << true;
    QTest::newRow("backspace") << u"backspace"_s << true;
    QTest::newRow("enter") << u"enter"_s << true;
    QTest::newRow("paste") << u"paste"_s << true;
    QTest::newRow("undo") << u"undo"_s << true;
    QTest::newRow("input method text") << u"commit"_s << true;
    // An input-method event with nothing committed leaves listening on, as cursor keys and copy
    // do.
    QTest::newRow("an empty preedit") << u"preedit"_s << false;
    QTest::newRow("a cursor key") << u"left"_s << false;
    QTest::newRow("copy") << u"copy"_s << false;
}

void ListeningTest::typingTurnsListeningOff()
{
    QFETCH(QString, what);
    QFETCH(bool, turnsOff);
    Memo *memo = m_window->memo();
    memo->setFocus();
    startListening();
    m_window->input->hear(72, 0, 580);

    // Each case sends one key or input-method event to the focused memo.
    if (what == u"a")
        QTest::keyClick(memo, Qt::Key_A);
    else if (what == u"backspace")
        QTest::keyClick(memo, Qt::Key_Backspace);
    else if (what == u"enter")
        QTest::keyClick(memo, Qt::Key_Return);
    else if (what == u"paste")
        QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
    else if (what == u"undo")
        QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
    else if (what == u"left")
        QTest::keyClick(memo, Qt::Key_Left);
    else if (what == u"copy")
        QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
    else {
        // Without a commit string, the event is an empty preedit.
        QInputMethodEvent event;
        if (what == u"commit")
            event.setCommitString(u"あ"_s);
        QCoreApplication::sendEvent(memo, &event);
    }

    // Listening goes off exactly in the rows marked to, and the input then logs a stop.
    QCOMPARE(!listen1()->isChecked(), turnsOff);
    QCOMPARE(m_window->input->log.contains(u"stop"_s), turnsOff);
    // Backspace and undo can take away what was written, so they pass without the text check.
    if (turnsOff) // the note's length is written before the key takes effect
        QVERIFY(m_window->memo()->document()->toRawText().contains(u"ド(４:ふ)--"_s)
            || what == u"backspace" || what == u"undo");
}

void ListeningTest::commandsTurnListeningOff_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("open") << u"Load1"_s;
    QTest::newRow("import") << u"import1"_s;
    QTest::newRow("play") << u"play1"_s;
    QTest::newRow("close") << u"close"_s;
}

void ListeningTest::commandsTurnListeningOff()
{
    QFETCH(QString, command);
    startListening();
    m_window->input->hear(72, 0, 580);
    m_window->input->held = hearing::HeardNote { 74, 600 * 441 / 10, 1200 * 441 / 10 };
    // Each asks about the unsaved notes first: the question comes after the last one is written.
    m_window->prompts->answers << UserPrompts::Answer::Cancel;

    // close goes through the form itself; the others go through their actions.
    if (command == u"close")
        m_window->form.close();
    else
        m_window->control<QAction>(command)->trigger();

    // With Cancel as the answer, listening is still off and the input stopped. Both notes, the
    // held one included, are written before the question.
    QVERIFY(!listen1()->isChecked());
    QCOMPARE(m_window->input->log, QStringList({ u"start 440"_s, u"stop"_s }));
    QCOMPARE(m_window->memo()->text(), u" ド(４:ふ)-- レ(４:す)--"_s);
    // What the input says afterwards is too late for a score that may be another by now.
    m_window->input->hear(76, 1200, 1780);
    QCOMPARE(m_window->memo()->text(), u" ド(４:ふ)-- レ(４:す)--"_s);
}

void ListeningTest::heardNoteIsMarked_data()
{
    QTest::addColumn<QString>("chart"); // the chart button clicked first, if any
    QTest::addColumn<int>("key");
    QTest::addColumn<QPoint>("marked"); // (-1, -1): no mark

    // x is the grid's column, the hole, and y its row, 1 blown and 2 drawn, as the pixel check
    // below reads them.
    QTest::newRow("hole 4 blow") << QString() << 72 << QPoint(4, 1);
    QTest::newRow("hole 4 draw") << QString() << 74 << QPoint(4, 2);
    QTest::newRow("hole 10 blow") << QString() << 96 << QPoint(10, 1);
    // Key 73 has no cell on the major chart. It is marked only after Button8 shows the bend chart,
    // at hole 4 drawn.
    QTest::newRow("a bend, major chart shown") << QString() << 73 << QPoint(-1, -1);
    QTest::newRow("a bend, bend chart shown") << u"Button8"_s << 73 << QPoint(4, 2);
    QTest::newRow("a plain note, bend chart shown") << u"Button8"_s << 72 << QPoint(-1, -1);
    // Button7 shows the over chart, where key 82 marks hole 6 drawn.
    QTest::newRow("an overblow, over chart shown") << u"Button7"_s << 82 << QPoint(6, 2);
    QTest::newRow("a note no cell gives") << QString() << 65 << QPoint(-1, -1);
    // Key 0 marks no cell.
    QTest::newRow("nothing sounding") << QString() << 0 << QPoint(-1, -1);
}

void ListeningTest::heardNoteIsMarked()
{
    QFETCH(QString, chart);
    QFETCH(int, key);
    QFETCH(QPoint, marked);
    if (!chart.isEmpty())
        m_window->click(chart.toLatin1().constData());
    StringGrid *grid = m_window->grid();
    grid->setFocus();
    const QPoint current(grid->currentColumn(), grid->currentRow());
    startListening();
    // The spy catches any selection the mark might set off.
    QSignalSpy selecting(grid, &StringGrid::cellSelecting);

    m_window->input->sound(key);

    // A mark is only shown: there is no selection, the current cell does not move, and there is no
    // text and no sound.
    QCOMPARE(grid->markedCell(), marked.x() < 0 ? std::nullopt : std::optional<QPoint>(marked));
    QVERIFY(selecting.isEmpty());
    QCOMPARE(QPoint(grid->currentColumn(), grid->currentRow()), current);
    QCOMPARE(m_window->memo()->text(), QString());
    QVERIFY(m_window->sound->log.isEmpty());
    if (marked.x() >= 0) {
        // The mark is checked on screen too: a pixel 3 in from the cell's top-left corner has the
        // marked colour.
        const QImage image = grid->viewport()->grab().toImage();
        const QRect rect = grid->visualItemRect(grid->item(marked.y(), marked.x()));
        QCOMPARE(image.pixelColor(rect.topLeft() + QPoint(3, 3)), markedCellColour);
    }
}

void ListeningTest::markClearsWhenListeningEnds()
{
    startListening();
    m_window->input->sound(72);
    QVERIFY(m_window->grid()->markedCell());
    // The stop clears the mark that key 72 set.
    listen1()->trigger();
    QCOMPARE(m_window->grid()->markedCell(), std::nullopt);
    // A late sound after listening ended marks nothing.
    m_window->input->sound(74);
    QCOMPARE(m_window->grid()->markedCell(), std::nullopt);
}

void ListeningTest::keyModeAtTheEndOfTheScore_data()
{
    QTest::addColumn<QString>("score"); // loaded as it stands, the chart left as it was
    QTest::addColumn<QString>("switchTo"); // the key-mode command given before listening
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("lastLine");
    QTest::addColumn<QPoint>("marked"); // (-1, -1): no mark

    // Eb4 is hole 2 blown on the minor chart and on no major one; E4 the other way round.
    QTest::newRow("a score that ends in minor, the major chart shown")
        << u" ド(４:ふ)\n=== Minor ===\n"_s << QString() << 63 << u"=== Minor === ﾐb(２:ふ)--"_s
        << QPoint(-1, -1);
    // miNor1 writes the minor header and shows the minor chart, so the same key is also marked.
    QTest::newRow("switched to minor")
        << QString() << u"miNor1"_s << 63 << u"=== Minor === ﾐb(２:ふ)--"_s << QPoint(2, 1);
    QTest::newRow("switched back to major")
        << u" ド(４:ふ)\n=== Minor ===\n ﾐb(２:ふ)\n=== Major ===\n"_s << QString() << 64
        << u"=== Major === ミ(２:ふ)--"_s << QPoint(2, 1);
    // Key 73 is a bend in major. After a minor header it gives nothing, so the header stays the
    // last line.
    QTest::newRow("a minor score has no bends")
        << u"=== Minor ===\n"_s << QString() << 73 << u"=== Minor ==="_s << QPoint(-1, -1);
}

void ListeningTest::keyModeAtTheEndOfTheScore()
{
    QFETCH(QString, score);
    QFETCH(QString, switchTo);
    QFETCH(int, key);
    QFETCH(QPoint, marked);
    if (!score.isEmpty())
        m_window->memo()->loadText(score);
    if (!switchTo.isEmpty())
        m_window->trigger(switchTo.toLatin1().constData());
    startListening();
    m_window->input->sound(key);
    QCOMPARE(m_window->grid()->markedCell(),
        marked.x() < 0 ? std::nullopt : std::optional<QPoint>(marked));
    // The same key is heard for 580 ms, then play1 ends listening so the line is complete.
    m_window->input->hear(key, 0, 580);
    m_window->trigger("play1");

    // Only the last non-empty CRLF line is compared: the header and the note written on it.
    QTEST(m_window->memo()->text().split(u"\r\n"_s, Qt::SkipEmptyParts).constLast(), "lastLine");
}

void ListeningTest::editingCommandsTurnListeningOff_data()
{
    QTest::addColumn<QString>("command"); // an action, a button, or "cell" for a chart click
    QTest::addColumn<QString>("score");

    QTest::newRow("a chart cell") << u"cell"_s << u" ド(４:ふ)-- レ(１:す)"_s;
    QTest::newRow("the eighth button") << u"SpeedButton1"_s << u" ド(４:ふ)---"_s;
    QTest::newRow("改行") << u"Button5"_s << u" ド(４:ふ)--\r\n"_s;
    QTest::newRow("a rest") << u"rest1"_s << u" ド(４:ふ)-- 休"_s;
    QTest::newRow("minor") << u"miNor1"_s << u" ド(４:ふ)--\r\n=== Minor ==="_s;
    QTest::newRow("delete") << u"Delete1"_s << u" ド(４:ふ)--"_s;
}

void ListeningTest::editingCommandsTurnListeningOff()
{
    QFETCH(QString, command);
    startListening();
    m_window->input->hear(72, 0, 580);
    // A cell click at column 1, row 2 writes hole 1 drawn, after the heard note's length.
    if (command == u"cell")
        m_window->clickCell(1, 2);
    else if (command.startsWith(u"SpeedButton") || command.startsWith(u"Button"))
        m_window->click(command.toLatin1().constData());
    else
        m_window->trigger(command.toLatin1().constData());

    QVERIFY(!listen1()->isChecked());
    // The heard note's length comes straight after it, before what the command writes.
    QTEST(m_window->memo()->text(), "score");
}

void ListeningTest::commandsLeavingTheTextKeepListening_data()
{
    QTest::addColumn<QString>("command"); // an action or a button
    QTest::newRow("copy") << u"Copy2"_s;
    QTest::newRow("select all") << u"Selectall1"_s;
    QTest::newRow("copy as Western tab") << u"copyWestern1"_s;
    QTest::newRow("copy everything") << u"Button6"_s;
    QTest::newRow("the over chart") << u"Button7"_s;
    QTest::newRow("the bend chart") << u"Button8"_s;
    QTest::newRow("stop") << u"stop1"_s;
    QTest::newRow("a harmonica key") << u"harpKeyA1"_s;
    QTest::newRow("the metronome") << u"metronome1"_s;
}

void ListeningTest::commandsLeavingTheTextKeepListening()
{
    QFETCH(QString, command);
    startListening();
    m_window->input->hear(72, 0, 580);
    if (command.startsWith(u"Button"))
        m_window->click(command.toLatin1().constData());
    else
        m_window->trigger(command.toLatin1().constData());

    // These commands leave the text alone, so listening stays on, the input is not stopped, and
    // the heard note still waits for its length.
    QVERIFY(listen1()->isChecked());
    QCOMPARE(m_window->input->log, QStringList({ u"start 440"_s }));
    QCOMPARE(m_window->memo()->text(), u" ド(４:ふ)"_s);
}

// An input that keeps what it hears until it is asked to hand it over, as the microphone's does
// between its own thread and the window's.
class HoldingInput : public ScriptedInput {
public:
    // Filled by the test directly; nothing in it is emitted until handOverHeard.
    QList<hearing::HeardNote> unsaid;
    // std::exchange empties the list before the loop, so each kept note is emitted once, in order,
    // and a second call emits nothing.
    void handOverHeard() override
    {
        for (const hearing::HeardNote &note : std::exchange(unsaid, {}))
            emit noteHeard(note);
    }
};

void ListeningTest::gateWritesWhatTheInputHasNotSaidYet()
{
    // The fixture window is dropped; this test builds Listening from its parts, with a callback
    // collecting what it writes.
    m_window.reset();
    Memo memo;
    StringGrid grid(11, 3);
    ScriptedPrompts prompts;
    RecordingSound output;
    HoldingInput input;
    session::Session session;
    QList<notation::EntryStep> written;
    // Every entry plan Listening hands over has its steps appended to written, which writtenText
    // renders at the end.
    listen::Listening listening(input, output, session, memo, grid, prompts, u"Vintrope"_s,
        [&](const notation::EntryPlan &heard) { written += heard.steps(); });
    listening.start();
    input.hear(72, 0, 580);
    // The second note is kept in the input, not yet emitted.
    input.unsaid << hearing::HeardNote { 74, 600 * 441 / 10, 1180 * 441 / 10 };

    // The session's notice that the score is about to be edited turns listening off. The unsaid
    // note is first drawn out of the input, so both notes are written with their lengths.
    session.aboutToEditScore();

    QVERIFY(!listening.isOn());
    QCOMPARE(writtenText(written), u" ド(４:ふ)-- レ(４:す)--"_s);
}

void ListeningTest::listeningTakesTheMenusSettings()
{
    // Prompt answers are used in order: 442 for concert pitch, then 120 for tempo.
    m_window->prompts->numbers << 442 << 120;
    m_window->trigger("concertPitch1");
    m_window->trigger("tempo1");
    m_window->trigger("metronome1");
    m_window->trigger("harpKeyG1");
    startListening();
    // The input starts at the chosen concert pitch.
    QCOMPARE(m_window->input->log, QStringList({ u"start 442"_s }));
    // Counting in at 120: a beat every 500 ms.
    QCOMPARE(m_window->sound->log.mid(0, 2), QStringList({ u"click at 0"_s, u"click at 500"_s }));

    // On the grid after the count-in of 2 s, a G harmonica's G is hole 1 blown.
    m_window->input->hear(55, 2000, 2490);
    listen1()->trigger();
    // The clicks end with listening.
    QCOMPARE(m_window->sound->log.constLast(), u"silence"_s);
    // At 120 an eighth is 250 ms, so the 490 ms note takes two dashes.
    QTRY_COMPARE(m_window->memo()->text(), u" ド(１:ふ)--"_s);
}

void ListeningTest::thePlayersTempoBecomesTheMenus()
{
    // The same menu item that shows a failing input also carries the tempo note.
    QAction *note = m_window->control<QAction>(u"noMicrophone1"_s);
    // At the menu's 100, played at 120: an eighth of 250 ms.
    startListening();
    for (const QList<int> &heard : QList<QList<int>> {
             { 72, 0, 220 }, { 74, 250, 470 }, { 76, 500, 970 }, { 79, 1000, 1470 } })
        m_window->input->hear(heard[0], heard[1], heard[2]);
    listen1()->trigger();
    // Eighths 250 ms apart are read as tempo 120, so each 220 ms note is one eighth and each 470
    // ms note two.
    QTRY_COMPARE(m_window->memo()->text(), u" ド(４:ふ)- レ(４:す)- ミ(５:ふ)-- ソ(６:ふ)--"_s);
    QVERIFY(note->isVisible());
    QCOMPARE(note->text(), u"テンポを演奏に合わせて 120 にしました"_s);
    // A null answer leaves the tempo unchanged; the prompt's log shows the 120 it offered.
    m_window->prompts->numbers << std::nullopt;
    m_window->trigger("tempo1");
    QCOMPARE(m_window->prompts->log.last(), u"number テンポ (1分間の4分音符の数) 120"_s);

    // Said once: listening again clears it, and a player in the menu's tempo changes nothing.
    startListening();
    QVERIFY(!note->isVisible());
    // These notes keep the 250 ms spacing of 120, now the menu's tempo, so no note is shown.
    m_window->input->hear(72, 2000, 2220);
    m_window->input->hear(74, 2250, 2470);
    m_window->input->hear(76, 2500, 2970);
    listen1()->trigger();
    QTRY_VERIFY(m_window->memo()->text().endsWith(u" ミ(５:ふ)--"_s));
    QVERIFY(!note->isVisible());

    // With the metronome the grid is the metronome's, and the tempo stays.
    m_window->trigger("metronome1");
    startListening();
    // These notes are 200 ms apart, yet with the metronome on the tempo stays 120 and nothing is
    // said.
    m_window->input->hear(72, 2400, 2550);
    m_window->input->hear(74, 2600, 2750);
    m_window->input->hear(76, 2800, 2950);
    listen1()->trigger();
    QVERIFY(!note->isVisible());
    m_window->prompts->numbers << std::nullopt;
    m_window->trigger("tempo1");
    QCOMPARE(m_window->prompts->log.last(), u"number テンポ (1分間の4分音符の数) 120"_s);
}

void ListeningTest::metronomeCountsInAndSetsTheGrid_data()
{
    // At tempo 100 the count-in lasts 2.4 s from the start; an eighth is 300 ms.
    QTest::addColumn<bool>("metronome");
    QTest::addColumn<QList<QList<int>>>("notes");
    QTest::addColumn<QString>("score");

    QTest::newRow("on the beats after the count-in")
        << true << QList<QList<int>> { { 72, 2400, 2980 }, { 74, 3000, 3580 } }
        << u" ド(４:ふ)-- レ(４:す)--"_s;
    QTest::newRow("a note during the count-in is not written")
        << true << QList<QList<int>> { { 60, 1000, 1500 }, { 72, 2400, 2980 } }
        << u" ド(４:ふ)--"_s;
    // A first note one beat after the count-in ends leaves a quarter rest before it.
    QTest::newRow("a late first note after a rest")
        << true << QList<QList<int>> { { 72, 3000, 3580 } } << u" 休-- ド(４:ふ)--"_s;
    // 80 ms late still falls on the beat at 2400.
    QTest::newRow("a first note a little late is on the beat")
        << true << QList<QList<int>> { { 72, 2480, 2980 }, { 74, 3000, 3580 } }
        << u" ド(４:ふ)-- レ(４:す)--"_s;
    // Without the metronome, the grid starts at the first note, at 1000, and the gap up to 3000
    // becomes a rest of five eighths.
    QTest::newRow("without the metronome the first note sets the grid")
        << false << QList<QList<int>> { { 60, 1000, 1580 }, { 72, 3000, 3580 } }
        << u" ド(１:ふ)-- 休----- ド(４:ふ)--"_s;
}

void ListeningTest::metronomeCountsInAndSetsTheGrid()
{
    QFETCH(bool, metronome);
    QFETCH(QList<QList<int>>, notes);
    m_window.reset();
    Memo memo;
    StringGrid grid(11, 3);
    ScriptedPrompts prompts;
    RecordingSound output;
    ScriptedInput input;
    QList<notation::EntryStep> written;
    session::Session session;
    // The metronome is set on the session before Listening is built from it.
    session.setMetronome(metronome);
    listen::Listening listening(input, output, session, memo, grid, prompts, u"Vintrope"_s,
        [&](const notation::EntryPlan &heard) { written += heard.steps(); });

    listening.start();
    for (const QList<int> &note : notes)
        input.hear(note[0], note[1], note[2]);
    // After stopAtOnce the steps are compared at once, with no QTRY.
    listening.stopAtOnce();

    QTEST(writtenText(written), "score");
    if (!metronome) {
        // Without the metronome, nothing is played at all.
        QVERIFY(output.log.isEmpty());
        return;
    }
    // A bar counts in from now, the beats go on while listening, and end with it.
    QCOMPARE(output.log.mid(0, 6),
        QStringList({ u"click at 0"_s, u"click at 600"_s, u"click at 1200"_s, u"click at 1800"_s,
            u"click at 2400"_s, u"click at 3000"_s }));
    QCOMPARE(output.log.constLast(), u"silence"_s);
}

QTEST_MAIN(ListeningTest)
#include "tst_listening.moc"
