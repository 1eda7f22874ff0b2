// The score's line list: count, read, replace and add at the end, clear, and the changed mark.
#include "controls/memo.h"
#include "tests/support/memoroutes.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

// Every slot with a _data twin runs once for each row that twin adds, and every test builds its
// own Memo, so no text, changed mark or cursor carries over from one row or test to the next.
class TestMemo : public QObject {
    Q_OBJECT
private slots:
    void lineCountAndLastLine_data();
    void lineCountAndLastLine();
    void replaceLastLine_data();
    void replaceLastLine();
    void addLine_data();
    void addLine();
    void addEmptyTwiceEndsThenAddsLine();
    void insertionPointFollowsInsertedText_data();
    void insertionPointFollowsInsertedText();
    void replaceScrollsToInsertionPoint();
    void clearEmptiesAndClearsMark();
    void typingSetsMark();
    void longLineIsReadWhole();
    void textKeepsCharactersPlainTextWouldChange();
    void pastedLineBreaksBecomeLines_data();
    void pastedLineBreaksBecomeLines();
    void enterKeysBreakTheLine_data();
    void enterKeysBreakTheLine();
    void inputMethodLineSeparatorBreaksTheLine();
    void tabMovesFocusAndLinesDoNotWrap();
    void userEditsAreAnnouncedBeforeTheyLand_data();
    void userEditsAreAnnouncedBeforeTheyLand();
};

static QString crlf(QString lfText)
{
    // The argument is taken by value, so the in-place replace changes only this copy; each LF
    // becomes CR LF, so "a\nb" turns into "a\r\nb", the form the tests expect back from text().
    return lfText.replace(u'\n', QStringLiteral("\r\n"));
}

void TestMemo::lineCountAndLastLine_data()
{
    QTest::addColumn<QString>("text"); // LF stands for CR LF
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("lastLine");
    // Empty text has no lines, so the test below asks for line -1 and expects an empty string back
    // rather than a failure.
    QTest::newRow("empty text") << "" << 0 << "";
    QTest::newRow("one line without break") << "abc" << 1 << "abc";
    // A final break does not open a further line: "abc\n" counts one line, while "abc\n\n" counts
    // two with an empty last one.
    QTest::newRow("one line with break") << "abc\n" << 1 << "abc";
    QTest::newRow("one line then two breaks") << "abc\n\n" << 2 << "";
    QTest::newRow("two lines without final break") << "a\nb" << 2 << "b";
    QTest::newRow("only a break") << "\n" << 1 << "";
    // Lines are split only at breaks, so full-width characters and punctuation stay inside their
    // line.
    QTest::newRow("full-width text") << "ド(４:ふ)\nレ" << 2 << "レ";
}

void TestMemo::lineCountAndLastLine()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(QString, lastLine);
    Memo memo;
    memo.loadText(text);
    QCOMPARE(memo.lineCount(), count);
    QCOMPARE(memo.line(memo.lineCount() - 1), lastLine);
    // loadText takes LF breaks, but text() reports every break as CR LF.
    QCOMPARE(memo.text(), crlf(text));
}

void TestMemo::replaceLastLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("expected");
    // The modified column says whether setLine must set the changed mark.
    QTest::addColumn<bool>("modified");
    QTest::newRow("empty text becomes the replacement") << ""
                                                        << "S"
                                                        << "S" << true;
    // Writing nothing into an already empty last line leaves the mark clear, as in the row with an
    // empty last line below.
    QTest::newRow("empty text replaced by nothing") << ""
                                                    << ""
                                                    << "" << false;
    QTest::newRow("keeps the following break") << "abc\n"
                                               << "X"
                                               << "X\r\n"
                                               << true;
    // Rewriting a line with identical text still sets the mark, so the mark follows the call, not
    // a difference in the text.
    QTest::newRow("same text still marks") << "abc"
                                           << "abc"
                                           << "abc" << true;
    QTest::newRow("empty last line replaced by nothing") << "abc\n\n"
                                                         << ""
                                                         << "abc\r\n\r\n"
                                                         << false;
    // Emptying an unterminated last line keeps the break before it, leaving "a\r\n", which reads
    // back as one line.
    QTest::newRow("non-empty line emptied") << "a\nbc"
                                            << ""
                                            << "a\r\n"
                                            << true;
    QTest::newRow("earlier lines untouched") << "one\ntwo\nthree"
                                             << "3"
                                             << "one\r\ntwo\r\n3" << true;
}

void TestMemo::replaceLastLine()
{
    QFETCH(QString, text);
    QFETCH(QString, replacement);
    QFETCH(QString, expected);
    QFETCH(bool, modified);
    Memo memo;
    memo.loadText(text);
    // The mark is cleared after loading so that the check below sees only what setLine did.
    memo.setModified(false);
    // For empty text this is setLine(-1, ...), which writes the replacement as the whole text.
    memo.setLine(memo.lineCount() - 1, replacement);
    QCOMPARE(memo.text(), expected);
    QCOMPARE(memo.isModified(), modified);
}

void TestMemo::addLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("added");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("count");
    // After a break the added line is itself terminated ("abc\n" plus "S" gives "abc\r\nS\r\n");
    // after an unterminated line only a break goes before it ("abc" plus "S" gives "abc\r\nS").
    QTest::newRow("to empty text") << ""
                                   << "S"
                                   << "S\r\n"
                                   << 1;
    QTest::newRow("after unterminated line") << "abc"
                                             << "S"
                                             << "abc\r\nS" << 2;
    QTest::newRow("after terminated line") << "abc\n"
                                           << "S"
                                           << "abc\r\nS\r\n"
                                           << 2;
    // An empty add after an unterminated line only terminates that line, so the count stays at 1.
    QTest::newRow("nothing ends unterminated line") << "abc"
                                                    << ""
                                                    << "abc\r\n"
                                                    << 1;
    QTest::newRow("nothing after break adds empty line") << "abc\n"
                                                         << ""
                                                         << "abc\r\n\r\n"
                                                         << 2;
    QTest::newRow("nothing to empty text") << ""
                                           << ""
                                           << "\r\n"
                                           << 1;
}

void TestMemo::addLine()
{
    QFETCH(QString, text);
    QFETCH(QString, added);
    QFETCH(QString, expected);
    QFETCH(int, count);
    Memo memo;
    memo.loadText(text);
    memo.setModified(false);
    memo.addLine(added);
    QCOMPARE(memo.text(), expected);
    QCOMPARE(memo.lineCount(), count);
    // Every add sets the mark, including one that only ends the last line.
    QVERIFY(memo.isModified());
    // Skipped for empty adds, since after "abc" the last line is still "abc", not the empty string
    // added.
    if (!added.isEmpty())
        QCOMPARE(memo.line(memo.lineCount() - 1), added);
}

// The first empty add only terminates "abc", and the second, now following a break, adds an empty
// line, giving two lines.
void TestMemo::addEmptyTwiceEndsThenAddsLine()
{
    Memo memo;
    memo.loadText(QStringLiteral("abc"));
    memo.addLine(QString());
    QCOMPARE(memo.lineCount(), 1);
    QCOMPARE(memo.line(0), QStringLiteral("abc"));
    memo.addLine(QString());
    QCOMPARE(memo.text(), QStringLiteral("abc\r\n\r\n"));
    QCOMPARE(memo.lineCount(), 2);
    QCOMPARE(memo.line(1), QString());
}

void TestMemo::insertionPointFollowsInsertedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("add"); // add, or replace the last line
    QTest::addColumn<int>("expectedBlock");
    QTest::addColumn<int>("expectedColumn");
    // "ab\n" with its last line replaced by "abXY" leaves the cursor at column 4 of block 0, after
    // the new text but before the kept break.
    QTest::newRow("replace before final break") << "ab\n" << false << 0 << 4;
    QTest::newRow("replace unterminated line") << "x\nab" << false << 1 << 4;
    // Adding "XY" after "ab\n" gives "ab\r\nXY\r\n", and the cursor ends after that final break,
    // at column 0 of block 2.
    QTest::newRow("add after break") << "ab\n" << true << 2 << 0;
    // Adding "XY" after "ab" gives "ab\r\nXY", and the cursor ends after the Y, at column 2 of
    // block 1.
    QTest::newRow("add after unterminated line") << "ab" << true << 1 << 2;
}

void TestMemo::insertionPointFollowsInsertedText()
{
    QFETCH(QString, text);
    QFETCH(bool, add);
    QFETCH(int, expectedBlock);
    QFETCH(int, expectedColumn);
    Memo memo;
    memo.loadText(text);
    // The whole document is selected first so that the test also checks that the edit drops the
    // selection.
    QTextCursor selectAll = memo.textCursor();
    selectAll.select(QTextCursor::Document);
    memo.setTextCursor(selectAll);
    if (add)
        memo.addLine(QStringLiteral("XY"));
    else
        memo.setLine(memo.lineCount() - 1, memo.line(memo.lineCount() - 1) + u"XY");
    const QTextCursor cursor = memo.textCursor();
    QVERIFY(!cursor.hasSelection());
    QCOMPARE(cursor.blockNumber(), expectedBlock);
    QCOMPARE(cursor.positionInBlock(), expectedColumn);
}

void TestMemo::replaceScrollsToInsertionPoint()
{
    Memo memo;
    memo.resize(300, 120);
    QStringList lines;
    // 500 lines in a 120-pixel-high view cannot all be seen at once, so the last line starts out
    // of view.
    for (int i = 0; i < 500; ++i)
        lines << QString::number(i);
    memo.loadText(lines.join(u'\n'));
    memo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
    // Scrolls to the top so that the last line, where the replacement goes, starts off screen.
    memo.verticalScrollBar()->setValue(0);
    memo.setLine(memo.lineCount() - 1, QStringLiteral("end"));
    // Lets pending layout and scrolling run before the cursor rectangle is measured.
    QCoreApplication::processEvents();
    const QRect cursorRect = memo.cursorRect();
    // The cursor's centre lying inside the viewport shows that the view scrolled down to the
    // replaced line.
    QVERIFY(memo.viewport()->rect().contains(cursorRect.center()));
}

void TestMemo::clearEmptiesAndClearsMark()
{
    Memo memo;
    memo.loadText(QStringLiteral("abc\ndef"));
    memo.addLine(QStringLiteral("x"));
    QVERIFY(memo.isModified());
    // Clearing also clears the mark that the add before it set.
    memo.clearLines();
    QCOMPARE(memo.text(), QString());
    QCOMPARE(memo.lineCount(), 0);
    QVERIFY(!memo.isModified());
}

void TestMemo::typingSetsMark()
{
    Memo memo;
    memo.show();
    // The window must be exposed before the key clicks are sent.
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
    QVERIFY(!memo.isModified());
    QTest::keyClicks(&memo, QStringLiteral("ab"));
    QTest::keyClick(&memo, Qt::Key_Return);
    QVERIFY(memo.isModified());
    // Return after "ab" leaves a final break, which, as with loaded text, does not count as a
    // second line.
    QCOMPARE(memo.text(), QStringLiteral("ab\r\n"));
    QCOMPARE(memo.lineCount(), 1);
}

void TestMemo::longLineIsReadWhole()
{
    Memo memo;
    // A 100,000-character line checks that line() and setLine handle a whole line of that size and
    // do not cut it short.
    const QString longLine(100000, u'ド');
    memo.loadText(QStringLiteral("first\n") + longLine);
    QCOMPARE(memo.line(1), longLine);
    memo.setLine(1, longLine + u"x");
    QCOMPARE(memo.line(1).size(), longLine.size() + 1);
}

void TestMemo::textKeepsCharactersPlainTextWouldChange()
{
    Memo memo;
    // QTextDocument::toPlainText would turn the no-break space into a plain space; text() must
    // return both special characters unchanged.
    const QString text = QStringLiteral("a\u00A0b\u2028c");
    memo.setLine(-1, text);
    QCOMPARE(memo.text(), text);
    // U+2028 passed through setLine stays a character inside one line, unlike the pasted or
    // input-method U+2028 below, which breaks the line.
    QCOMPARE(memo.lineCount(), 1);
}

void TestMemo::pastedLineBreaksBecomeLines_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::newRow("CR LF") << "one\r\ntwo";
    QTest::newRow("LF") << "one\ntwo";
    QTest::newRow("CR") << "one\rtwo";
    QTest::newRow("line separator") << "one\u2028two";
    QTest::newRow("paragraph separator") << "one\u2029two";
}

void TestMemo::pastedLineBreaksBecomeLines()
{
    QFETCH(QString, clipboard);
    Memo memo;
    // The system clipboard is shared, so each row sets it just before pasting.
    QGuiApplication::clipboard()->setText(clipboard);
    memo.paste();
    QCOMPARE(memo.lineCount(), 2);
    // Each of the five break forms in the clipboard becomes one real line break, which text()
    // reports as CR LF.
    QCOMPARE(memo.text(), QStringLiteral("one\r\ntwo"));
    QVERIFY(memo.isModified());
}

void TestMemo::enterKeysBreakTheLine_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter)
                                  << Qt::KeyboardModifiers(Qt::KeypadModifier);
    // The shifted rows check that Shift+Enter, which QPlainTextEdit on its own turns into a line
    // separator within the block, still makes a real break here, giving two lines.
    QTest::newRow("Shift+Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ShiftModifier);
    QTest::newRow("Shift+keypad Enter")
        << int(Qt::Key_Enter) << (Qt::ShiftModifier | Qt::KeypadModifier);
}

void TestMemo::enterKeysBreakTheLine()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    Memo memo;
    QTest::keyClicks(&memo, QStringLiteral("one"));
    QTest::keyClick(&memo, Qt::Key(key), modifiers);
    QTest::keyClicks(&memo, QStringLiteral("two"));
    QCOMPARE(memo.text(), QStringLiteral("one\r\ntwo"));
    QCOMPARE(memo.lineCount(), 2);
}

void TestMemo::inputMethodLineSeparatorBreaksTheLine()
{
    Memo memo;
    QInputMethodEvent event;
    event.setCommitString(QStringLiteral("one\u2028two"));
    QApplication::sendEvent(&memo, &event);
    // A committed U+2028 from an input method becomes a real break, as it does in a paste.
    QCOMPARE(memo.text(), QStringLiteral("one\r\ntwo"));
}

void TestMemo::tabMovesFocusAndLinesDoNotWrap()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *memo = new Memo(&window);
    auto *next = new QLineEdit(&window);
    layout->addWidget(memo);
    layout->addWidget(next);
    window.show();
    // The window must be active before focus can move between its widgets.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_Tab);
    QVERIFY(next->hasFocus());
    // Tab moves focus to the line edit and leaves the memo's text empty, so no tab character is
    // inserted.
    QCOMPARE(memo->text(), QString());
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
}

void TestMemo::userEditsAreAnnouncedBeforeTheyLand_data()
{
    QTest::addColumn<QString>("what");
    // The edits column says whether the action changes the text and so must announce aboutToEdit
    // exactly once beforehand; rows marked false must announce nothing and leave the text as it
    // was.
    QTest::addColumn<bool>("edits");
    QTest::newRow("a letter") << u"a"_s << true;
    QTest::newRow("backspace") << u"backspace"_s << true;
    QTest::newRow("shift enter") << u"shift enter"_s << true;
    QTest::newRow("paste") << u"paste"_s << true;
    QTest::newRow("cut") << u"cut"_s << true;
    QTest::newRow("input method commit") << u"commit"_s << true;
    QTest::newRow("input method replacing without a commit") << u"replace"_s << true;
    QTest::newRow("an input method's preedit") << u"preedit"_s << false;
    // A preedit, empty or not, does not change text(), so it counts as no edit.
    QTest::newRow("an empty preedit") << u"empty preedit"_s << false;
    QTest::newRow("a cursor key") << u"home"_s << false;
    QTest::newRow("select all") << u"select all"_s << false;
    QTest::newRow("copy") << u"copy"_s << false;
    QTest::newRow("undo key") << u"undo key"_s << true;
    QTest::newRow("redo key") << u"redo key"_s << true;
    QTest::newRow("context menu undo") << u"edit-undo"_s << true;
    QTest::newRow("context menu redo") << u"edit-redo"_s << true;
    QTest::newRow("context menu cut") << u"edit-cut"_s << true;
    QTest::newRow("context menu paste") << u"edit-paste"_s << true;
    QTest::newRow("context menu delete") << u"edit-delete"_s << true;
    QTest::newRow("context menu copy") << u"edit-copy"_s << false;
    QTest::newRow("context menu select all") << u"select-all"_s << false;
    QTest::newRow("a dropped text") << u"drop"_s << true;
    QTest::newRow("the selection dragged out as a move") << u"drag out"_s << true;
    // Dragging the selection out as a move removes it from the memo, while a copy drag leaves the
    // text alone.
    QTest::newRow("the selection dragged out as a copy") << u"drag out copy"_s << false;
    QTest::newRow("middle click paste") << u"middle click"_s << true;
}

void TestMemo::userEditsAreAnnouncedBeforeTheyLand()
{
    QFETCH(QString, what);
    Memo memo;
    memo.loadText(u"ab"_s);
    // The undo and redo rows need history: typing "c" at the end gives "abc" to undo, and undoing
    // it at once leaves "ab" with that "c" ready to redo.
    if (what.contains(u"undo") || what.contains(u"redo")) {
        memo.moveCursor(QTextCursor::End);
        QTest::keyClick(&memo, Qt::Key_C);
        if (what.contains(u"redo"))
            memo.undo();
    }
    // Selecting everything makes the letter, backspace, cut and paste rows replace "ab" as a
    // whole, so every editing row really changes the text.
    memo.selectAll();
    // The clipboard holds "x", which differs from the memo's text, so a paste is seen as a change.
    QGuiApplication::clipboard()->setText(u"x"_s);
    const QString before = memo.text();
    QStringList textsAnnounced;
    // The handler reads the text at the moment of each announcement, so the recorded values show
    // both how many announcements came and whether the text had already changed.
    connect(&memo, &Memo::aboutToEdit, &memo, [&] { textsAnnounced << memo.text(); });

    // takeRoute performs the action itself when it returns Yes, asks for a skip with
    // NotOnThisPlatform and reports failure with Failed; any other result leaves the action to the
    // branches below.
    const RouteTaken route = takeRoute(memo, what, u"x"_s);
    if (route == RouteTaken::NotOnThisPlatform)
        QSKIP("This platform keeps no mouse selection, or runs no drag (see tst_memo_drags)");
    QVERIFY(route != RouteTaken::Failed);
    if (route == RouteTaken::Yes) {
        // taken through the menu, the keys of undo and redo, a drop or a middle click
    } else if (what == u"a") {
        QTest::keyClick(&memo, Qt::Key_A);
    } else if (what == u"backspace") {
        QTest::keyClick(&memo, Qt::Key_Backspace);
    } else if (what == u"shift enter") {
        QTest::keyClick(&memo, Qt::Key_Return, Qt::ShiftModifier);
    } else if (what == u"paste") {
        QTest::keySequence(&memo, QKeySequence::Paste);
    } else if (what == u"cut") {
        QTest::keySequence(&memo, QKeySequence::Cut);
    } else if (what == u"home") {
        QTest::keyClick(&memo, Qt::Key_Home);
    } else if (what == u"select all") {
        QTest::keySequence(&memo, QKeySequence::SelectAll);
    } else if (what == u"copy") {
        QTest::keySequence(&memo, QKeySequence::Copy);
    } else {
        // Moving to the end drops the selection, so the input method events act at the cursor
        // only.
        memo.moveCursor(QTextCursor::End);
        QInputMethodEvent event(what == u"preedit" ? u"あ"_s : QString(), {});
        if (what == u"commit")
            event.setCommitString(u"あ"_s);
        else if (what == u"replace")
            event.setCommitString(QString(), -1, 1);
        QCoreApplication::sendEvent(&memo, &event);
    }

    QFETCH(bool, edits);
    // Once, and while the text is still what it was.
    QCOMPARE(textsAnnounced, edits ? QStringList { before } : QStringList());
    QCOMPARE(memo.text() != before, edits);
}

QTEST_MAIN(TestMemo)
#include "tst_memo.moc"
