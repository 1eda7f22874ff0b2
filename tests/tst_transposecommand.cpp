// The transpose command from the Edit menu through the real dialog: whole scores, selections, a
// Minor section, notes left unplayable, the undo step and the changed mark, and the dialog itself.
#include "app/applicationtitle.h"
#include "score/transposedialog.h"
#include "tests/support/formfixture.h"
#include "text/cp932.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBlock>
#include <QTimer>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Two lines of a tune in C with duration marks, and the two explanation lines.
const QString tune = u" ド(４:ふ)-- レ(４:す)- ミ(５:ふ)---- ﾌｧ(５:す)\r\n"
                     u" ソ(６:ふ)-- ラ(６:す) シ(７:す)- ド(７:ふ)----\r\n"
                     u"B : Blow & Draw Bend による半音下げ\r\n"
                     u"O : Over Blow & Draw による半音上げ\r\n"_s;

// Builds the entry that the fixture's prompt log is expected to hold for an information message:
// "inform ", the application title derived from the executable path, a bar, then the text.
QString informed(const QString &message)
{
    return u"inform " + applicationTitle(QCoreApplication::applicationFilePath()) + u'|' + message;
}

// Runs `inDialog` on the transposition dialog once the Edit menu's item has opened it.
void transpose(FormFixture &window, const std::function<void(score::TransposeDialog &)> &inDialog)
{
    // Set only once the dialog has been found. If QTRY_VERIFY fails, it returns from the lambda
    // early, and the check after trigger then fails the test.
    bool shown = false;
    // The zero-delay timer fires from the event loop that the modal dialog runs while the Edit
    // menu's item is being handled, so the script runs with the dialog open.
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(qobject_cast<score::TransposeDialog *>(QApplication::activeModalWidget()));
        auto *dialog = qobject_cast<score::TransposeDialog *>(QApplication::activeModalWidget());
        shown = true;
        // A dialog the script left open must fail the test, not hang it.
        QTimer::singleShot(5000, dialog, &QDialog::reject);
        inDialog(*dialog);
    });
    // Control comes back here only after the dialog has closed, whether the script accepted it,
    // rejected it, or the five-second timer rejected it.
    window.trigger("transpose1");
    QVERIFY(shown);
}

// Looks the box up by its object name. The helpers dereference the result, so a dialog without a
// child named "shift" crashes the test.
QSpinBox *shiftBox(score::TransposeDialog &dialog)
{
    return dialog.findChild<QSpinBox *>(u"shift"_s);
}

// Types the shift into the box and applies it with Enter, as a user does.
void typeShift(score::TransposeDialog &dialog, int shift)
{
    QSpinBox *box = shiftBox(dialog);
    box->setFocus();
    // Selecting the whole value first makes the typed digits replace it rather than join it.
    // Return then applies the dialog as a user's Enter would.
    box->selectAll();
    QTest::keyClicks(box, QString::number(shift));
    QTest::keyClick(box, Qt::Key_Return);
}

void transposeBy(FormFixture &window, int shift)
{
    transpose(window, [shift](score::TransposeDialog &dialog) { typeShift(dialog, shift); });
}

// Lines are zero-based block numbers and columns are offsets within a block. The anchor is set at
// the start and the position at the end, so the selection runs forwards.
void select(Memo &memo, int fromLine, int fromColumn, int toLine, int toColumn)
{
    QTextCursor cursor(memo.document());
    cursor.setPosition(memo.document()->findBlockByNumber(fromLine).position() + fromColumn);
    cursor.setPosition(
        memo.document()->findBlockByNumber(toLine).position() + toColumn, QTextCursor::KeepAnchor);
    memo.setTextCursor(cursor);
}

// The fixture texts use CRLF, but the document holds plain newlines, so they are converted before
// loading. The expected strings show that text() gives CRLF back. Clearing the modified mark lets
// each test see only what the transposition did to it.
void load(Memo &memo, QString text)
{
    memo.loadText(text.replace(u"\r\n"_s, u"\n"_s));
    memo.setModified(false);
}

} // namespace

class TestTransposeCommand : public QObject {
    Q_OBJECT
private slots:
    void wholeScore_data();
    void wholeScore();
    void selectedLines_data();
    void selectedLines();
    void nothingChanges_data();
    void nothingChanges();
    void undoRestoresTheText();
    void dialogShowsTheCountsOfTheShiftInTheBox();
    void bestKeyButton();
};

void TestTransposeCommand::wholeScore_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("shift");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("messages");
    // Shifts are in semitones: +5 turns ド(４:ふ) into ﾌｧ(５:す), and the explanation lines are left
    // untouched.
    QTest::newRow("up a fourth") << tune << 5
                                 << u" ﾌｧ(５:す)-- ソ(６:ふ)- ラ(６:す)---- ラ#(６:すO)\r\n"
                                    u" ド(７:ふ)-- レ(８:す) ミ(８:ふ)- ﾌｧ(９:す)----\r\n"
                                    u"B : Blow & Draw Bend による半音下げ\r\n"
                                    u"O : Over Blow & Draw による半音上げ\r\n"_s
                                 << QStringList();
    // F4 and A4 are on no cell: those two notes stay as they were. G4 is taken on hole 3,
    // next to the C5 left on hole 4.
    QTest::newRow("down a fifth")
        << tune << -7
        << u" ド(４:ふ)-- ソ(３:ふ)- ミ(５:ふ)---- シb(３:すB)\r\n"
           u" ド(４:ふ)-- レ(４:す) ミ(５:ふ)- ﾌｧ(５:す)----\r\n"
           u"B : Blow & Draw Bend による半音下げ\r\n"
           u"O : Over Blow & Draw による半音上げ\r\n"_s
        << QStringList { informed(
               u"2 個の音符は移調できませんでした。最初は 1 行目の「ド(４:ふ)」です。"_s) };
    // Shifting by 3, the Major lines spell the raised note with a sharp (レ#). The "=== Minor ==="
    // line spells it with a flat (ﾐb). The Minor line's own ﾐb cannot move and is reported as the
    // first unplayable note.
    QTest::newRow("Minor section")
        << u" ド(４:ふ) ミ(５:ふ)\r\n=== Minor === ド(４:ふ) ﾐb(５:ふ)-\r\n=== Major === ド(４:ふ)"_s
        << 3
        << u" レ#(４:すO) ソ(６:ふ)\r\n=== Minor === ﾐb(５:ふ) ﾐb(５:ふ)-\r\n"
           u"=== Major === レ#(４:すO)"_s
        << QStringList { informed(
               u"1 個の音符は移調できませんでした。最初は 2 行目の「ﾐb(５:ふ)」です。"_s) };
    // Loosely typed notes are rewritten in the canonical form, as the expected output shows:
    // full-width brackets and colon, ASCII digits, spaces inside the brackets and a half-width ﾚ
    // all become half-width brackets with full-width digits. Free text such as "メモ" and "x" stays.
    QTest::newRow("hand-typed tokens and text between them")
        << u"メモ ド（4：ふ）-- x ﾚ( 4 : す )"_s << 2 << u"メモ レ(４:す)-- x ミ(５:ふ)"_s
        << QStringList();
    // The separators between tokens, a full-width space and a no-break space, survive while the
    // tokens around them are rewritten.
    QTest::newRow("full-width spaces between tokens kept")
        << u"ド（４：ふ）　レ（４：す）--　ミ（５：ふ）\u00A0ソ（６：ふ）"_s << 5
        << u"ﾌｧ(５:す)　ソ(６:ふ)--　ラ(６:す)\u00A0ド(７:ふ)"_s << QStringList();
    // Rests (休) keep their duration marks and are never shifted, in Major and Minor lines alike.
    QTest::newRow("rests left as written")
        << u" 休-- ド(４:ふ)- 休---- レ(４:す)\r\n休-\r\n=== Minor ===　休--　ド(４:ふ)"_s << 5
        << u" 休-- ﾌｧ(５:す)- 休---- ソ(６:ふ)\r\n休-\r\n=== Minor ===　休--　ﾌｧ(５:す)"_s
        << QStringList();
}

void TestTransposeCommand::wholeScore()
{
    QFETCH(QString, text);
    QFETCH(int, shift);
    QFETCH(QString, expected);
    QFETCH(QStringList, messages);
    FormFixture window;
    load(*window.memo(), text);

    transposeBy(window, shift);
    QCOMPARE(window.memo()->text(), expected);
    // The modified mark is set even when some notes could not move, as in the fifth-down row.
    QVERIFY(window.memo()->isModified());
    QCOMPARE(window.prompts->log, messages);
}

// The tune's first line is 36 characters long.
void TestTransposeCommand::selectedLines_data()
{
    QTest::addColumn<int>("fromLine");
    QTest::addColumn<int>("fromColumn");
    QTest::addColumn<int>("toLine");
    QTest::addColumn<int>("toColumn");
    QTest::addColumn<QString>("expected");
    const QString firstMoved = u" レ(４:す)-- ミ(５:ふ)- ﾌｧ#(５:すO)---- ソ(６:ふ)\r\n"_s;
    const QString secondMoved = u" ラ(６:す)-- シ(７:す) ド#(７:ふO)- レ(８:す)----\r\n"_s;
    const QString firstAsIs = tune.section(u"\r\n"_s, 0, 0) + u"\r\n";
    const QString rest = tune.section(u"\r\n"_s, 2);
    // A selection from column 5 to column 10, lying inside the second line, still moves that whole
    // line: the command works on every line the selection touches.
    QTest::newRow("inside one line") << 1 << 5 << 1 << 10 << firstAsIs + secondMoved + rest;
    // A selection that ends at column 0 of the next line does not take that line in, so only the
    // first line moves.
    QTest::newRow("a line, down to the start of the next")
        << 0 << 0 << 1 << 0 << firstMoved + tune.section(u"\r\n"_s, 1);
    // Column 36 is the very end of the first line, so the selection still touches it, and both
    // lines move.
    QTest::newRow("from the end of one line into the next")
        << 0 << 36 << 1 << 1 << firstMoved + secondMoved + rest;
}

void TestTransposeCommand::selectedLines()
{
    QFETCH(int, fromLine);
    QFETCH(int, fromColumn);
    QFETCH(int, toLine);
    QFETCH(int, toColumn);
    QFETCH(QString, expected);
    FormFixture window;
    load(*window.memo(), tune);
    select(*window.memo(), fromLine, fromColumn, toLine, toColumn);

    transposeBy(window, 2);
    QCOMPARE(window.memo()->text(), expected);
    QCOMPARE(window.prompts->log, QStringList());
}

void TestTransposeCommand::nothingChanges_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("shift 0") << tune << u"0"_s << QStringList();
    QTest::newRow("cancelled") << tune << u"escape"_s << QStringList();
    // Shifting hole-1 notes down an octave leaves nothing playable, so the text stays as it was
    // and both notes are reported.
    QTest::newRow("every note unplayable")
        << u" ド(１:ふ) レ(１:す)--\r\n"_s << u"-12"_s
        << QStringList { informed(
               u"2 個の音符は移調できませんでした。最初は 1 行目の「ド(１:ふ)」です。"_s) };
    QTest::newRow("no notes") << u"B : Blow & Draw Bend による半音下げ"_s << u"5"_s
                              << QStringList();
    QTest::newRow("rests alone") << u" 休-- 休----\r\n"_s << u"5"_s << QStringList();
}

void TestTransposeCommand::nothingChanges()
{
    QFETCH(QString, text);
    QFETCH(QString, action);
    QFETCH(QStringList, messages);
    FormFixture window;
    load(*window.memo(), text);

    transpose(window, [action](score::TransposeDialog &dialog) {
        // Presetting 7 makes sure the "shift 0" row really types 0 over a non-zero value, instead
        // of leaving the box at its starting value.
        shiftBox(dialog)->setValue(7);
        if (action == u"escape")
            QTest::keyClick(shiftBox(dialog), Qt::Key_Escape);
        else
            typeShift(dialog, action.toInt());
    });
    QCOMPARE(window.memo()->text(), text);
    QVERIFY(!window.memo()->isModified());
    // With nothing changed, no undo step may be recorded.
    QVERIFY(!window.memo()->document()->isUndoAvailable());
    QCOMPARE(window.prompts->log, messages);
}

void TestTransposeCommand::undoRestoresTheText()
{
    FormFixture window;
    Memo &memo = *window.memo();
    load(memo, tune);
    // The text is compared as its CP932 bytes before and after the round trip through
    // transposition and undo.
    const QByteArray before = cp932::encode(memo.text()).bytes;

    transposeBy(window, 5);
    QVERIFY(memo.text() != tune);
    memo.undo();
    QCOMPARE(cp932::encode(memo.text()).bytes, before);
    // One undo empties the undo stack, so the whole transposition was a single step. The modified
    // mark also returns to clear.
    QVERIFY(!memo.document()->isUndoAvailable());
    QVERIFY(!memo.isModified());
}

void TestTransposeCommand::dialogShowsTheCountsOfTheShiftInTheBox()
{
    FormFixture window;
    load(*window.memo(), tune);
    // Collects the box's range, then the counts label at the starting value and after each shift
    // is set. Each count line adds up to the tune's eight notes, for example 5 + 1 + 0 + 2 at -7.
    QStringList seen;
    transpose(window, [&seen](score::TransposeDialog &dialog) {
        QSpinBox *box = shiftBox(dialog);
        const auto *counts = dialog.findChild<QLabel *>(u"counts"_s);
        seen << QString::number(box->minimum()) + u".." + QString::number(box->maximum())
             << QString::number(box->value()) + u": " + counts->text();
        for (int shift : { 5, -7, 1 }) {
            // Setting the value only updates the label. The dialog is rejected afterwards, so
            // nothing is applied.
            box->setValue(shift);
            seen << QString::number(shift) + u": " + counts->text();
        }
        dialog.reject();
    });
    QCOMPARE(seen,
        (QStringList { u"-12..12"_s, u"0: 吹く・吸う 8 / ベンド 0 / オーバー 0 / 出せない音 0"_s,
            u"5: 吹く・吸う 7 / ベンド 0 / オーバー 1 / 出せない音 0"_s,
            u"-7: 吹く・吸う 5 / ベンド 1 / オーバー 0 / 出せない音 2"_s,
            u"1: 吹く・吸う 2 / ベンド 2 / オーバー 4 / 出せない音 0"_s }));
}

// A tune in F-sharp major, all bends and overblows on a C harmonica: the button finds -6, which
// plays it in C without a bend, and Enter then applies it.
void TestTransposeCommand::bestKeyButton()
{
    FormFixture window;
    load(*window.memo(),
        u" ﾌｧ#(５:すO)- ラb(６:すB)- ラ#(６:すO)-- シ(７:す)\r\n"
        u" ド#(７:ふO)---- ミb(８:ふB) ﾌｧ(９:す)--"_s);
    int chosen = 0;
    transpose(window, [&chosen](score::TransposeDialog &dialog) {
        // The button only sets the box. The value is read before Return applies it.
        QTest::mouseClick(dialog.findChild<QPushButton *>(u"bestKey"_s), Qt::LeftButton);
        chosen = shiftBox(dialog)->value();
        QTest::keyClick(shiftBox(dialog), Qt::Key_Return);
    });
    QCOMPARE(chosen, -6);
    QCOMPARE(window.memo()->text(),
        u" ド(４:ふ)- レ(４:す)- ミ(５:ふ)-- ﾌｧ(５:す)\r\n ソ(６:ふ)---- ラ(６:す) シ(７:す)--"_s);
}

QTEST_MAIN(TestTransposeCommand)
#include "tst_transposecommand.moc"
