// The 再生 menu through the real menu and grid, heard by a recording sound output: a note entered
// sounds at once, playback takes the cursor's line or the selection, marks the token it plays
// without touching the text, and stops on Stop, on an edit and on closing, but not on an input
// method's preedit, which changes no character; without sound it says why in one box and notes
// are entered as before.
#include "app/applicationtitle.h"
#include "controls/memo.h"
#include "tests/support/formfixture.h"

#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <functional>

using namespace Qt::Literals::StringLiterals;

// Something done to the score while it plays.
using ScoreAction = std::function<void(Memo &)>;
// Lets a data row hold a std::function, so QTest::addColumn<ScoreAction> and QFETCH can carry the
// lambda from the _data function into the test.
Q_DECLARE_METATYPE(ScoreAction)
// Something done in the window while it plays.
using WindowAction = std::function<void(FormFixture &)>;
// Registered for the same reason as ScoreAction: loopEnds_data stores each way of ending the loop
// as a lambda in a data row.
Q_DECLARE_METATYPE(WindowAction)

namespace {

// The keys a log's note-ons sounded, in order.
QList<int> notesOn(const QStringList &log)
{
    // Each note-on entry reads like "on 72 at 0": its second space-separated field is the key.
    // Off, rest, click and silence entries are skipped.
    QList<int> keys;
    for (const QString &entry : log) {
        if (entry.startsWith(u"on "))
            keys << entry.section(u' ', 1, 1).toInt();
    }
    return keys;
}

// The token marked as playing, or nothing.
QString marked(const Memo &memo)
{
    // Only the first extra selection is read, because playback marks one token at a time. An empty
    // string is what the tests treat as "nothing is playing".
    const QList<QTextEdit::ExtraSelection> selections = memo.extraSelections();
    return selections.isEmpty() ? QString() : selections[0].cursor.selectedText();
}

// Puts the cursor at `position`, selecting up to `anchorEnd` when it is given.
void placeCursor(Memo &memo, int position, int selectTo = -1)
{
    // The first setPosition puts the anchor; the second, with KeepAnchor, moves only the position.
    // So a selectTo below position gives a backward selection, and any negative selectTo leaves a
    // bare cursor.
    QTextCursor cursor = memo.textCursor();
    cursor.setPosition(position);
    if (selectTo >= 0)
        cursor.setPosition(selectTo, QTextCursor::KeepAnchor);
    memo.setTextCursor(cursor);
}

// Sends an input method event with its preedit, the cursor in it as an input method puts it, and
// a commit string.
void sendInputMethod(Memo &memo, const QString &preedit, const QString &commit = QString())
{
    // The Cursor attribute at preedit.size() with length 1 shows the cursor after the preedit.
    // With an empty preedit and no commit, the event changes no character, which is the case
    // onlyChangedCharactersStopPlayback relies on.
    QInputMethodEvent event(preedit,
        { QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, int(preedit.size()), 1) });
    event.setCommitString(commit);
    QCoreApplication::sendEvent(&memo, &event);
}

// The entries of a log that sound, as the loop queues them: note-ons, clicks and "next".
QStringList sounding(const QStringList &log)
{
    // Unlike the log itself, this keeps "next", which the recording output logs each time a
    // further pass is handed over. Offs and rests are left out, so the loop's timing can be
    // compared alone.
    QStringList kept;
    for (const QString &entry : log) {
        if (entry.startsWith(u"on ") || entry.startsWith(u"click") || entry == u"next")
            kept << entry;
    }
    return kept;
}

// The score of the playback tests: three lines of notes, the second of them a whole line.
const QString threeLines = u" ド(４:ふ) レ(４:す)\n ミ(５:ふ)-\n ソ(６:ふ)"_s;

} // namespace

// init builds a fresh FormFixture for every test slot and cleanup drops it, so the sound log, the
// queued prompt answers and the menu state never carry over from one test to the next.
class PlayMenuTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void menuBetweenKeyModeAndOther();
    void clickSoundsItsNote_data();
    void clickSoundsItsNote();
    void nextClickCutsTheNote();
    void clickSoundOffPlaysNothing();
    void playRange_data();
    void playRange();
    void highlightLeavesTextAlone();
    void highlightKeptInView();
    void stopSilencesAtOnce();
    void editStopsPlayback();
    void onlyChangedCharactersStopPlayback_data();
    void onlyChangedCharactersStopPlayback();
    void openingStopsPlayback();
    void closingStopsPlayback();
    void problemNamedAndRestPlays();
    void restIsSilenceMarkedWhileItLasts();
    void selectedRestPlaysAlone();
    void tempoAsked_data();
    void tempoAsked();
    void withoutSound();
    void metronomeClicksTheBeats_data();
    void metronomeClicksTheBeats();
    void concertPitchAsked_data();
    void concertPitchAsked();
    void loopCountsInEveryPass();
    void loopEnds_data();
    void loopEnds();

private:
    // Plays the score at the fastest tempo and waits for the end.
    void playToEnd();

    // Gives access to the real form, its memo and grid, the prompts that answer dialogs from
    // queued values, and the sound output that logs what it is given.
    std::unique_ptr<FormFixture> m_window;
};

void PlayMenuTest::init()
{
    m_window = std::make_unique<FormFixture>();
    // The window must be shown and active, or the key clicks these tests send to the memo and the
    // grid would not reach them.
    QVERIFY(m_window->showActive());
}

void PlayMenuTest::cleanup()
{
    // Clears the modified flag before the window is destroyed, so no test leaves an unsaved edit
    // pending at teardown.
    m_window->memo()->setModified(false);
    m_window.reset();
}

void PlayMenuTest::playToEnd()
{
    // 300 is the highest tempo the dialog accepts (see tempoAsked). At that tempo an eighth lasts
    // 100 ms, which keeps each playback as short as possible.
    m_window->prompts->numbers << 300;
    m_window->trigger("tempo1");
    m_window->trigger("play1");
    // Playback removes its mark when it ends, so an empty extra-selection list is the sign that
    // the score has finished.
    QTRY_VERIFY(m_window->memo()->extraSelections().isEmpty());
}

void PlayMenuTest::menuBetweenKeyModeAndOther()
{
    QStringList menus;
    // Assumes every entry in the menu bar opens a menu, and compares the menus by object name in
    // their order.
    for (QAction *action : m_window->form.menuBar()->actions())
        menus << action->menu()->objectName();
    QCOMPARE(menus, QStringList({ u"File1"_s, u"Edit1"_s, u"N1"_s, u"P1"_s, u"H1"_s }));

    QStringList items;
    // The harp key submenu appears by its menu's name. Every other item appears by its action's
    // name.
    for (QAction *action : m_window->control<QMenu>(u"P1"_s)->actions())
        items << (action->menu() ? action->menu()->objectName() : action->objectName());
    QCOMPARE(items,
        QStringList({ u"noMicrophone1"_s, u"noSound1"_s, u"play1"_s, u"stop1"_s, u"clickSound1"_s,
            u"tempo1"_s, u"harpKey1"_s, u"listen1"_s, u"practice1"_s, u"metronome1"_s, u"loop1"_s,
            u"practiceSpeed1"_s, u"faster1"_s, u"callAndResponse1"_s, u"concertPitch1"_s,
            u"bendMeter1"_s }));
    QVERIFY(m_window->control<QAction>(u"loop1"_s)->isCheckable());
    QVERIFY(!m_window->control<QAction>(u"loop1"_s)->isChecked());
    // noSound1 stays hidden while sound works; withoutSound shows it once a reason is given.
    QVERIFY(!m_window->control<QAction>(u"noSound1"_s)->isVisible());
    QVERIFY(m_window->control<QAction>(u"clickSound1"_s)->isChecked());
    QVERIFY(m_window->control<QAction>(u"metronome1"_s)->isCheckable());
    QVERIFY(!m_window->control<QAction>(u"metronome1"_s)->isChecked());

    QStringList keys;
    for (QAction *action : m_window->control<QMenu>(u"harpKey1"_s)->actions()) {
        keys << action->text();
        // Exactly one key is checked, and it is C.
        QCOMPARE(action->isChecked(), action->text() == u"C");
    }
    QCOMPARE(keys.join(u' '), u"G Ab A Bb B C Db D Eb E F F#"_s);
}

void PlayMenuTest::clickSoundsItsNote_data()
{
    QTest::addColumn<QString>("keyAction");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("key");

    // The column is the hole and the row is 1 for blow, 2 for draw. In C, hole 1 blow is 60 and
    // hole 4 draw is 74. In G every note is 5 below C (hole 4 blow: 72 − 5 = 67). In F# every note
    // is 6 above C (hole 10 blow: 96 + 6 = 102).
    QTest::newRow("key C hole 1 blow") << u"harpKeyC1"_s << 1 << 1 << 60;
    QTest::newRow("key C hole 4 draw") << u"harpKeyC1"_s << 4 << 2 << 74;
    QTest::newRow("key G hole 4 blow") << u"harpKeyG1"_s << 4 << 1 << 67;
    QTest::newRow("key F# hole 10 blow") << u"harpKeyFSharp1"_s << 10 << 1 << 102;
}

void PlayMenuTest::clickSoundsItsNote()
{
    QFETCH(QString, keyAction);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(int, key);

    m_window->control<QAction>(keyAction)->trigger();
    m_window->clickCell(column, row);
    // An eighth at tempo 100, timed by the output's clock.
    const QString note = QString::number(key);
    // Each clicked note is a score of its own, so its times start again at 0 on the output's
    // clock.
    QCOMPARE(m_window->sound->log,
        QStringList({ u"on "_s + note + u" at 0"_s, u"off "_s + note + u" at 300"_s }));
}

void PlayMenuTest::nextClickCutsTheNote()
{
    // Cell (4, 1) sounds 72. The Right key then moves to hole 5 blow, which enters ミ as well as
    // sounding 76. The earlier note is cut with an off at 0 before the new note's on, and its
    // scheduled off at 300 stays in the log ahead of both.
    m_window->clickCell(4, 1);
    QTest::keyClick(m_window->grid(), Qt::Key_Right);
    QCOMPARE(m_window->sound->log,
        QStringList({ u"on 72 at 0"_s, u"off 72 at 300"_s, u"off 72 at 0"_s, u"on 76 at 0"_s,
            u"off 76 at 300"_s }));
    QCOMPARE(m_window->memo()->line(0), u" ド(４:ふ) ミ(５:ふ)"_s);
}

void PlayMenuTest::clickSoundOffPlaysNothing()
{
    m_window->trigger("clickSound1");
    QVERIFY(!m_window->control<QAction>(u"clickSound1"_s)->isChecked());
    m_window->clickCell(4, 1);
    // The wait leaves time for any sound that was going to be logged; the note is still written
    // into the score.
    QTest::qWait(50);
    QCOMPARE(m_window->sound->log, QStringList());
    QCOMPARE(m_window->memo()->line(0), u" ド(４:ふ)"_s);
}

void PlayMenuTest::playRange_data()
{
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("selectTo");
    QTest::addColumn<QList<int>>("played");

    // In threeLines the first line break is at 14, so the second line starts at 15. The line break
    // at 23 ends the second line.
    const int secondLine = int(threeLines.indexOf(u'\n')) + 1;
    // Cursor rows play from the cursor's line to the end: at 3 all four notes, and at 23 (the end
    // of the second line) only ミ and ソ. A selection plays only the tokens it fully covers, so
    // 0..12, which ends inside レ(４:す), still plays only ド.
    QTest::newRow("cursor in the first line") << 3 << -1 << QList<int> { 72, 74, 76, 79 };
    QTest::newRow("cursor at the end of the second line")
        << int(threeLines.lastIndexOf(u'\n')) << -1 << QList<int> { 76, 79 };
    QTest::newRow("selection of the first token") << 0 << 8 << QList<int> { 72 };
    QTest::newRow("selection cutting a token") << 0 << 12 << QList<int> { 72 };
    // The anchor is at 23 and the position at 8. The selection covers レ at 8..13 and the whole
    // second line, but not ソ.
    QTest::newRow("selection over a line break, backwards")
        << secondLine + 8 << 8 << QList<int> { 74, 76 };
}

void PlayMenuTest::playRange()
{
    QFETCH(int, cursor);
    QFETCH(int, selectTo);
    QFETCH(QList<int>, played);

    m_window->memo()->loadText(threeLines);
    placeCursor(*m_window->memo(), cursor, selectTo);
    playToEnd();
    QCOMPARE(notesOn(m_window->sound->log), played);
    // No silence entry appears, so playback ended on its own rather than being stopped.
    QCOMPARE(m_window->sound->log.count(u"silence"_s), 0);
}

void PlayMenuTest::highlightLeavesTextAlone()
{
    Memo &memo = *m_window->memo();
    memo.loadText(threeLines);
    memo.setModified(false);
    placeCursor(memo, 2);
    const int undoSteps = memo.document()->availableUndoSteps();

    QStringList marked;
    // Any change to the document fails the test at once, so marking a token must never go through
    // the text.
    connect(memo.document(), &QTextDocument::contentsChange, this, [] { QFAIL("text changed"); });
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        const QList<QTextEdit::ExtraSelection> selections = memo.extraSelections();
        if (!selections.isEmpty() && !marked.contains(selections[0].cursor.selectedText()))
            marked << selections[0].cursor.selectedText();
    });
    // Tempo 30 makes an eighth last 1000 ms. Every note then stays marked long enough for the 5 ms
    // watch to see it; the whole score takes about 7 seconds, inside the 15-second limit.
    watch.start(5);
    m_window->prompts->numbers << 30;
    m_window->trigger("tempo1");
    m_window->trigger("play1");
    QTRY_VERIFY_WITH_TIMEOUT(memo.extraSelections().isEmpty(), 15000);
    watch.stop();

    QCOMPARE(
        marked, QStringList({ u"ド(４:ふ)"_s, u"レ(４:す)"_s, u"ミ(５:ふ)"_s, u"ソ(６:ふ)"_s }));
    // The memo returns its text with CRLF line breaks, so the loaded score is converted before the
    // comparison.
    QCOMPARE(memo.text(), QString(threeLines).replace(u"\n"_s, u"\r\n"_s));
    QCOMPARE(memo.textCursor().position(), 2);
    QVERIFY(!memo.textCursor().hasSelection());
    QVERIFY(!memo.isModified());
    // The same number of undo steps shows that playback pushed nothing onto the undo stack.
    QCOMPARE(memo.document()->availableUndoSteps(), undoSteps);
}

// A note far below the view is scrolled into it when it plays; the cursor stays where it was.
void PlayMenuTest::highlightKeptInView()
{
    Memo &memo = *m_window->memo();
    QStringList lines { u" ド(４:ふ)-"_s };
    // 150 filler lines put レ far below the first screen of the memo.
    for (int i = 0; i < 150; ++i)
        lines << u"メモ"_s;
    lines << u" レ(４:す)----"_s;
    memo.loadText(lines.join(u'\n'));
    placeCursor(memo, 0);

    m_window->prompts->numbers << 300;
    m_window->trigger("tempo1");
    m_window->trigger("play1");
    QTRY_COMPARE(marked(memo), u"レ(４:す)"_s);
    const QList<QTextEdit::ExtraSelection> selections = memo.extraSelections();
    QCOMPARE(selections.size(), 1);
    QCOMPARE(selections[0].cursor.selectedText(), u"レ(４:す)"_s);
    QVERIFY(memo.viewport()->rect().contains(memo.cursorRect(selections[0].cursor)));
    QCOMPARE(memo.textCursor().position(), 0);
    // Stops here so the long score is not still playing when cleanup destroys the window.
    m_window->trigger("stop1");
}

void PlayMenuTest::stopSilencesAtOnce()
{
    m_window->memo()->loadText(threeLines);
    placeCursor(*m_window->memo(), 0);
    m_window->trigger("play1");
    // No QTRY is needed: the first token is marked as soon as play1 runs.
    QCOMPARE(marked(*m_window->memo()), u"ド(４:ふ)"_s);
    m_window->trigger("stop1");
    QCOMPARE(m_window->sound->log.last(), u"silence"_s);
    QVERIFY(m_window->memo()->extraSelections().isEmpty());
    const QStringList stopped = m_window->sound->log;
    // Waits well past where the next notes were due, to check that nothing is logged after the
    // silence.
    QTest::qWait(1000);
    QCOMPARE(m_window->sound->log, stopped);
}

void PlayMenuTest::editStopsPlayback()
{
    m_window->memo()->loadText(threeLines);
    placeCursor(*m_window->memo(), 0);
    m_window->trigger("play1");
    QCOMPARE(marked(*m_window->memo()), u"ド(４:ふ)"_s);
    // Typing X at position 0 inserts a character, which stops playback at once.
    QTest::keyClick(m_window->memo(), Qt::Key_X);
    QCOMPARE(m_window->sound->log.last(), u"silence"_s);
    QVERIFY(m_window->memo()->extraSelections().isEmpty());
    const QStringList stopped = m_window->sound->log;
    QTest::qWait(1000);
    QCOMPARE(m_window->sound->log, stopped);
}

void PlayMenuTest::onlyChangedCharactersStopPlayback_data()
{
    QTest::addColumn<ScoreAction>("action");
    QTest::addColumn<bool>("stops");

    // An input method sends an empty preedit whenever the score gets the focus back, and when it
    // is switched on or off.
    QTest::newRow("empty preedit")
        << ScoreAction([](Memo &memo) { sendInputMethod(memo, {}); }) << false;
    QTest::newRow("preedit shown")
        << ScoreAction([](Memo &memo) { sendInputMethod(memo, u"どれ"_s); }) << false;
    QTest::newRow("preedit cancelled") << ScoreAction([](Memo &memo) {
        sendInputMethod(memo, u"どれ"_s);
        sendInputMethod(memo, {});
    }) << false;
    QTest::newRow("preedit committed") << ScoreAction([](Memo &memo) {
        sendInputMethod(memo, u"ど"_s);
        sendInputMethod(memo, {}, u"ド"_s);
    }) << true;
    QTest::newRow("full-width space committed")
        << ScoreAction([](Memo &memo) { sendInputMethod(memo, {}, u"　"_s); }) << true;
    // The leading space is replaced by X, which changes one character while leaving the length
    // unchanged.
    QTest::newRow("character typed over one selected") << ScoreAction([](Memo &memo) {
        placeCursor(memo, 0, 1);
        QTest::keyClick(&memo, Qt::Key_X);
    }) << true;
    // Positions 1..7 hold ド(４:ふ), and it is replaced by a token of the same length. A change that
    // keeps the length still stops playback, so what counts is the characters, not the length.
    QTest::newRow("token replaced by one as long") << ScoreAction([](Memo &memo) {
        QTextCursor token(memo.document());
        token.setPosition(1);
        token.setPosition(7, QTextCursor::KeepAnchor);
        token.insertText(u"ミ(５:ふ)"_s);
    }) << true;
    // Replaces ソ(６:ふ) with ラ(６:す), a token of the same length, on a line that has not played yet.
    QTest::newRow("last line replaced by one as long")
        << ScoreAction([](Memo &memo) { memo.setLine(2, u" ラ(６:す)"_s); }) << true;
}

// The cursor sits in the first line while its first note plays.
void PlayMenuTest::onlyChangedCharactersStopPlayback()
{
    QFETCH(ScoreAction, action);
    QFETCH(bool, stops);

    Memo &memo = *m_window->memo();
    memo.loadText(threeLines);
    placeCursor(memo, 3);
    m_window->trigger("play1");
    QCOMPARE(marked(memo), u"ド(４:ふ)"_s);
    action(memo);
    if (stops) {
        QCOMPARE(m_window->sound->log.last(), u"silence"_s);
        QVERIFY(memo.extraSelections().isEmpty());
        return;
    }
    // In the cases that do not stop playback, the text must also be unchanged, with CRLF line
    // breaks as the memo reports it.
    QCOMPARE(memo.text(), QString(threeLines).replace(u"\n"_s, u"\r\n"_s));
    QVERIFY(!m_window->sound->log.contains(u"silence"_s));
    // Playback goes on to the second token, showing that the preedit neither stopped it nor
    // restarted it.
    QTRY_COMPARE(marked(memo), u"レ(４:す)"_s);
    QVERIFY(!m_window->sound->log.contains(u"silence"_s));
    m_window->trigger("stop1");
}

void PlayMenuTest::openingStopsPlayback()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile score(dir.filePath(u"tune.txt"_s));
    QVERIFY(score.open(QIODevice::WriteOnly));
    score.write(" \x83\x5c(4:\x82\xd3)\r\n"); // " ソ(4:ふ)" in Shift-JIS
    score.close();
    m_window->memo()->loadText(threeLines);
    // Leaves no unsaved edit when Load1 runs, so loading goes straight to replacing the score.
    m_window->memo()->setModified(false);
    placeCursor(*m_window->memo(), 0);
    m_window->trigger("play1");
    QCOMPARE(marked(*m_window->memo()), u"ド(４:ふ)"_s);
    // The queued file name answers the open dialog that Load1 asks.
    m_window->prompts->fileNames << score.fileName();
    m_window->trigger("Load1");
    // The loaded line has half-width digits, unlike threeLines, which shows the text was really
    // replaced.
    QCOMPARE(m_window->memo()->line(0), u" ソ(4:ふ)"_s);
    QCOMPARE(m_window->sound->log.last(), u"silence"_s);
    QVERIFY(m_window->memo()->extraSelections().isEmpty());
    const QStringList stopped = m_window->sound->log;
    QTest::qWait(1000);
    QCOMPARE(m_window->sound->log, stopped);
}

void PlayMenuTest::closingStopsPlayback()
{
    m_window->memo()->loadText(threeLines);
    m_window->memo()->setModified(false);
    placeCursor(*m_window->memo(), 0);
    m_window->trigger("play1");
    QCOMPARE(marked(*m_window->memo()), u"ド(４:ふ)"_s);
    // Closing the window also ends playback, and silence is the last entry logged.
    m_window->trigger("eXit1");
    QCOMPARE(m_window->sound->log.last(), u"silence"_s);
}

void PlayMenuTest::problemNamedAndRestPlays()
{
    m_window->memo()->loadText(u" ド(４:ふ)\n シ(３:すB) レ(１１:す)\n ミ(５:ふ)"_s);
    placeCursor(*m_window->memo(), 0);
    playToEnd();
    QCOMPARE(notesOn(m_window->sound->log), QList<int>({ 72, 76 }));
    QCOMPARE(m_window->prompts->log.filter(u"inform "_s).size(), 1);
    QVERIFY2(m_window->prompts->log.last().endsWith(u"|読めない音符: シ(３:すB) (行 2)"_s),
        qPrintable(m_window->prompts->log.last()));
}

// A rest sounds nothing for its length, the next note waits for it, and "休" is marked while it
// lasts; a rest at the end keeps playback going to its end.
void PlayMenuTest::restIsSilenceMarkedWhileItLasts()
{
    Memo &memo = *m_window->memo();
    // The logs in these tests show that a token lasts one eighth for each dash, and two eighths
    // with no dash. At tempo 60 that gives ド- and 休- 500 ms each and 休-- 1000 ms, ending at 2500.
    memo.loadText(u" ド(４:ふ)- 休- レ(４:す)- 休--"_s);
    memo.setModified(false);
    placeCursor(memo, 0);
    // An eighth lasts 500 ms.
    m_window->prompts->numbers << 60;
    m_window->trigger("tempo1");
    QElapsedTimer clock;
    clock.start();
    m_window->trigger("play1");
    QStringList marks { marked(memo) };
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        const QString now = marked(memo);
        if (!now.isEmpty() && marks.last() != now)
            marks << now;
    });
    watch.start(5);
    QTRY_VERIFY_WITH_TIMEOUT(memo.extraSelections().isEmpty(), 15000);
    const qint64 playedMs = clock.elapsed();
    watch.stop();

    QCOMPARE(m_window->sound->log,
        QStringList({ u"on 72 at 0"_s, u"off 72 at 500"_s, u"rest at 500"_s, u"rest end at 1000"_s,
            u"on 74 at 1000"_s, u"off 74 at 1500"_s, u"rest at 1500"_s, u"rest end at 2500"_s }));
    QCOMPARE(marks, QStringList({ u"ド(４:ふ)"_s, u"休"_s, u"レ(４:す)"_s, u"休"_s }));
    // The trailing rest keeps playback, and its mark, going until its end at 2500 ms, even though
    // no sound is made after 1500.
    QVERIFY2(playedMs >= 2500, qPrintable(QString::number(playedMs)));
    QVERIFY(!memo.isModified());
}

void PlayMenuTest::selectedRestPlaysAlone()
{
    const QString score = u" ド(４:ふ) 休---- レ(４:す)"_s;
    m_window->memo()->loadText(score);
    const int rest = int(score.indexOf(u'休'));
    // The selection covers " 休----" exactly, so only the rest plays. At the default tempo 100 an
    // eighth lasts 300 ms, so four of them end at 1200.
    placeCursor(*m_window->memo(), rest - 1, rest + 5);
    m_window->trigger("play1");
    QCOMPARE(marked(*m_window->memo()), u"休"_s);
    QCOMPARE(m_window->sound->log, QStringList({ u"rest at 0"_s, u"rest end at 1200"_s }));
    m_window->trigger("stop1");
    QVERIFY(m_window->memo()->extraSelections().isEmpty());
}

void PlayMenuTest::tempoAsked_data()
{
    QTest::addColumn<std::optional<int>>("answer");
    QTest::addColumn<int>("eighthMs");

    // The eighth is 60000 / tempo / 2: tempo 100 gives 300, 200 gives 150, and 300 gives 100. An
    // answer of 1000 is held at 300, so it also gives 100.
    QTest::newRow("cancelled keeps 100") << std::optional<int>() << 300;
    QTest::newRow("200") << std::optional<int>(200) << 150;
    QTest::newRow("above 300 held at 300") << std::optional<int>(1000) << 100;
}

void PlayMenuTest::tempoAsked()
{
    QFETCH(std::optional<int>, answer);
    QFETCH(int, eighthMs);

    m_window->prompts->numbers << answer;
    m_window->trigger("tempo1");
    // The dialog offers the tempo in use, which is 100 before any change.
    QCOMPARE(m_window->prompts->log.last(), u"number テンポ (1分間の4分音符の数) 100"_s);
    m_window->memo()->loadText(u" ド(４:ふ)- レ(４:す)-"_s);
    placeCursor(*m_window->memo(), 0);
    m_window->trigger("play1");
    QTRY_VERIFY_WITH_TIMEOUT(m_window->memo()->extraSelections().isEmpty(), 5000);
    const QString eighth = QString::number(eighthMs);
    const QString quarter = QString::number(eighthMs * 2);
    QCOMPARE(m_window->sound->log,
        QStringList({ u"on 72 at 0"_s, u"off 72 at "_s + eighth, u"on 74 at "_s + eighth,
            u"off 74 at "_s + quarter }));
}

void PlayMenuTest::withoutSound()
{
    // Once a reason is given, noSound1 becomes a visible but disabled item whose text carries the
    // reason.
    m_window->sound->setSilenceReason(u"音声の出力先がありません"_s);
    QAction *noSound = m_window->control<QAction>(u"noSound1"_s);
    QVERIFY(noSound->isVisible());
    QVERIFY(!noSound->isEnabled());
    QCOMPARE(noSound->text(), u"音が出ません: 音声の出力先がありません"_s);

    // Clicking the grid still enters ド and ﾌｧ without sound and without any box.
    m_window->clickCell(4, 1);
    m_window->clickCell(5, 2);
    QCOMPARE(m_window->memo()->line(0), u" ド(４:ふ) ﾌｧ(５:す)"_s);
    QCOMPARE(m_window->prompts->log, QStringList());

    m_window->trigger("play1");
    // Play reports the reason once, in an inform box titled with the application's title.
    QCOMPARE(m_window->prompts->log,
        QStringList({ u"inform "_s + applicationTitle(QCoreApplication::applicationFilePath())
            + u"|音が出ません: 音声の出力先がありません"_s }));
}

void PlayMenuTest::metronomeClicksTheBeats_data()
{
    QTest::addColumn<int>("switches");
    QTest::addColumn<QStringList>("expected");

    // Three quarters and an eighth at tempo 300: a beat every 200 ms, none at the end.
    const QStringList notes { u"on 72 at 0"_s, u"off 72 at 200"_s, u"on 74 at 200"_s,
        u"off 74 at 600"_s, u"on 76 at 600"_s, u"off 76 at 700"_s };
    QTest::newRow("off at start") << 0 << notes;
    QTest::newRow("switched on") << 1
                                 << QStringList { u"on 72 at 0"_s, u"click at 0"_s,
                                        u"off 72 at 200"_s, u"on 74 at 200"_s, u"click at 200"_s,
                                        u"click at 400"_s, u"off 74 at 600"_s, u"on 76 at 600"_s,
                                        u"click at 600"_s, u"off 76 at 700"_s };
    QTest::newRow("switched on and off again") << 2 << notes;
}

void PlayMenuTest::metronomeClicksTheBeats()
{
    QFETCH(int, switches);
    QFETCH(QStringList, expected);

    QAction *metronome = m_window->control<QAction>(u"metronome1"_s);
    for (int i = 0; i < switches; ++i)
        metronome->trigger();
    // An odd number of triggers leaves the metronome on, so two triggers bring it back off.
    QCOMPARE(metronome->isChecked(), switches % 2 == 1);
    m_window->memo()->loadText(u" ド(４:ふ) レ(４:す)---- ミ(５:ふ)-"_s);
    placeCursor(*m_window->memo(), 0);
    playToEnd();
    QCOMPARE(m_window->sound->log, expected);
}

void PlayMenuTest::concertPitchAsked_data()
{
    QTest::addColumn<std::optional<int>>("answer");
    QTest::addColumn<double>("concertPitch");

    QTest::newRow("cancelled keeps 440") << std::optional<int>() << 440.0;
    QTest::newRow("442") << std::optional<int>(442) << 442.0;
    QTest::newRow("lowest 430") << std::optional<int>(430) << 430.0;
    QTest::newRow("above 450 held at 450") << std::optional<int>(500) << 450.0;
    QTest::newRow("below 430 held at 430") << std::optional<int>(400) << 430.0;
}

// The output is tuned to 440 Hz from the start and to each pitch chosen, and the next question
// offers the pitch in use.
void PlayMenuTest::concertPitchAsked()
{
    QFETCH(std::optional<int>, answer);
    QFETCH(double, concertPitch);

    QCOMPARE(m_window->sound->concertPitch, 440.0);
    // The second answer cancels the second dialog, which must keep the pitch that was just chosen.
    m_window->prompts->numbers << answer << std::nullopt;
    m_window->trigger("concertPitch1");
    QCOMPARE(m_window->sound->concertPitch, concertPitch);
    m_window->trigger("concertPitch1");
    QCOMPARE(m_window->prompts->log,
        QStringList({ u"number 基準ピッチ (A4 の周波数 Hz) 440"_s,
            u"number 基準ピッチ (A4 の周波数 Hz) "_s + QString::number(concertPitch) }));
    QCOMPARE(m_window->sound->concertPitch, concertPitch);
}

// At 300 a bar of count-in lasts 800 ms and the note 200: each pass begins 1000 ms after the one
// before, its clicks and its note timed from the first pass's start, the next pass always queued
// before the one playing ends. The note's mark goes as the next pass is counted in.
void PlayMenuTest::loopCountsInEveryPass()
{
    m_window->prompts->numbers << 300;
    m_window->trigger("tempo1");
    m_window->memo()->loadText(u" ド(４:ふ)"_s);
    m_window->trigger("loop1");
    QVERIFY(m_window->control<QAction>(u"loop1"_s)->isChecked());
    m_window->trigger("play1");
    // Right after play1, pass 0 and pass 1 are both already queued. Only the second is preceded by
    // "next", and it is timed 1000 ms after the first.
    QCOMPARE(sounding(m_window->sound->log),
        QStringList({ u"click at 0"_s, u"click at 200"_s, u"click at 400"_s, u"click at 600"_s,
            u"on 72 at 800"_s, u"next"_s, u"click at 1000"_s, u"click at 1200"_s,
            u"click at 1400"_s, u"click at 1600"_s, u"on 72 at 1800"_s }));
    // The mark is empty while the first count-in clicks.
    QVERIFY(marked(*m_window->memo()).isEmpty());
    for (int pass = 0; pass < 3; ++pass) {
        // Each pass marks ド while its note plays and clears the mark during the next count-in.
        // Three rounds let the loop queue further passes.
        QTRY_COMPARE(marked(*m_window->memo()), u"ド(４:ふ)"_s);
        QTRY_VERIFY(marked(*m_window->memo()).isEmpty());
    }
    const QStringList queued = sounding(m_window->sound->log);
    // Passes 0 and 1 at the start, each later one as the pass before it is counted in.
    QCOMPARE(queued.count(u"next"_s), 4);
    // The last pass queued is the one at 4000 ms, which is pass 4 at 1000 ms per pass.
    QCOMPARE(queued.mid(queued.lastIndexOf(u"next"_s)),
        QStringList({ u"next"_s, u"click at 4000"_s, u"click at 4200"_s, u"click at 4400"_s,
            u"click at 4600"_s, u"on 72 at 4800"_s }));
    QVERIFY(!m_window->sound->log.contains(u"silence"_s));
    m_window->trigger("stop1");
}

void PlayMenuTest::loopEnds_data()
{
    QTest::addColumn<WindowAction>("action");

    // Each row is a different way to end the loop; every one must silence it and stop queuing
    // passes.
    QTest::newRow("停止") << WindowAction([](FormFixture &window) { window.trigger("stop1"); });
    QTest::newRow("Escape in the score") << WindowAction(
        [](FormFixture &window) { QTest::keyClick(window.memo(), Qt::Key_Escape); });
    QTest::newRow("Escape in the chart") << WindowAction(
        [](FormFixture &window) { QTest::keyClick(window.grid(), Qt::Key_Escape); });
    QTest::newRow("繰り返し off") << WindowAction(
        [](FormFixture &window) { window.trigger("loop1"); });
    QTest::newRow("an edit") << WindowAction(
        [](FormFixture &window) { QTest::keyClick(window.memo(), Qt::Key_X); });
    QTest::newRow("a command that edits")
        << WindowAction([](FormFixture &window) { window.trigger("rest1"); });
}

// Whatever ends the loop ends it at once, in a count-in or in a pass, and nothing more is queued.
void PlayMenuTest::loopEnds()
{
    QFETCH(WindowAction, action);

    m_window->prompts->numbers << 300;
    m_window->trigger("tempo1");
    m_window->memo()->loadText(u" ド(４:ふ)"_s);
    m_window->trigger("loop1");
    m_window->trigger("play1");
    // In the second pass's count-in, then in its note.
    QTRY_COMPARE(marked(*m_window->memo()), u"ド(４:ふ)"_s);
    QTRY_VERIFY(marked(*m_window->memo()).isEmpty());
    QTRY_COMPARE(marked(*m_window->memo()), u"ド(４:ふ)"_s);
    action(*m_window);
    QCOMPARE(m_window->sound->log.last(), u"silence"_s);
    QVERIFY(m_window->memo()->extraSelections().isEmpty());
    const QStringList stopped = m_window->sound->log;
    // 1200 ms is longer than one 1000 ms pass, so a pass queued after the stop would show up in
    // the log.
    QTest::qWait(1200);
    QCOMPARE(m_window->sound->log, stopped);
    // Escape with nothing playing reaches the window's controls as before.
    QVERIFY(!m_window->control<QShortcut>(u"stopKey1"_s)->isEnabled());
}

// QTEST_MAIN rather than the GUI-less form, because the form, the menus and the grid need a full
// QApplication.
QTEST_MAIN(PlayMenuTest)
#include "tst_playmenu.moc"
