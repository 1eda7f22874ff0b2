// The real dialogs behind UserPrompts: the unsaved-changes question, the two file dialogs, the
// number dialog and the list dialog, inspected and answered while they are open.
#include "controls/userprompts.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

using namespace Qt::Literals::StringLiterals;
using Answer = UserPrompts::Answer;
// The declaration lets Answer be a data column in addColumn and a type in QFETCH.
Q_DECLARE_METATYPE(Answer)

namespace {

// Runs check on the modal dialog as soon as it is shown.
template<typename Dialog, typename Check>
void whenShown(Check check)
{
    // A zero timer fires only once the event loop runs, which the prompt's modal exec starts, so
    // whenShown must be called before the prompt it answers; QTRY_VERIFY keeps processing events
    // until a dialog of that type is the modal widget, and if it fails it returns from the lambda,
    // so check never receives a null pointer.
    QTimer::singleShot(0, [check] {
        QTRY_VERIFY(qobject_cast<Dialog *>(QApplication::activeModalWidget()));
        // The dialog is looked up again because the result of the check above is not kept.
        check(qobject_cast<Dialog *>(QApplication::activeModalWidget()));
    });
}

// Answers a message box as a person would: "enter", "escape", "close" (the close box), or an
// access key "alt+n" or "alt+y". An input the box ignores fails the row instead of hanging it.
void respond(QMessageBox *box, const QString &input)
{
    if (input == u"enter")
        QTest::keyClick(box, Qt::Key_Return);
    else if (input == u"escape")
        QTest::keyClick(box, Qt::Key_Escape);
    else if (input == u"close")
        box->close();
    else // access keys are shortcuts, which only input through the window reaches
        QTest::keyClick(
            box->windowHandle(), input == u"alt+n" ? Qt::Key_N : Qt::Key_Y, Qt::AltModifier);
    // The box is the timer's context, so if the box has already closed and been destroyed, the
    // timer is dropped and never touches it; otherwise done(-1) ends exec with a result that is
    // neither answer.
    QTimer::singleShot(5000, box, [box] { box->done(-1); });
}

} // namespace

// Every test builds a bare parent widget and a DialogPrompts on it, queues its check or answer
// with whenShown, then calls the prompt, which blocks until the queued code closes the dialog.
class TestDialogPrompts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void questionLooksAsExpected();
    void questionAnswers_data();
    void questionAnswers();
    void fileDialogs_data();
    void fileDialogs();
    void cancelledFileDialogReturnsNothing();
    void fileDialogStartFolder_data();
    void fileDialogStartFolder();
    void yesNoQuestionLooksAsExpected();
    void yesNoQuestionAnswers_data();
    void yesNoQuestionAnswers();
    void fileDialogsWriteNoSettings();
    void numberDialogLooksAsExpected();
    void numberDialogAnswers_data();
    void numberDialogAnswers();
    void fileDialogOffersSeveralFilters();
    void listDialogLooksAsExpected();
    void listDialogAnswers_data();
    void listDialogAnswers();
    void listDialogColumnsFitTheirTexts_data();
    void listDialogColumnsFitTheirTexts();

private:
    // The user's configuration folder, where Qt's file dialogs would keep their settings.
    QTemporaryDir m_config;
};

void TestDialogPrompts::initTestCase()
{
    QVERIFY(m_config.isValid());
    // Set before any dialog is created and kept for the whole run, so fileDialogsWriteNoSettings
    // can look in one known folder, and the user's own configuration is left alone.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
}

void TestDialogPrompts::questionLooksAsExpected()
{
    // The parent is only an owner for the dialogs; nothing in the tests shows it.
    QWidget parent;
    DialogPrompts prompts(&parent);
    QStringList captions;
    QString title;
    QString defaultButton;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    whenShown<QMessageBox>([&](QMessageBox *box) {
        title = box->windowTitle();
        icon = box->icon();
        defaultButton = box->defaultButton()->text();
        auto *buttons = box->findChild<QDialogButtonBox *>();
        QList<QAbstractButton *> ordered = buttons->buttons();
        // buttons() does not return the buttons in the order the style lays them out, so they are
        // sorted by x to read them left to right.
        std::sort(ordered.begin(), ordered.end(),
            [](QAbstractButton *a, QAbstractButton *b) { return a->x() < b->x(); });
        for (QAbstractButton *button : std::as_const(ordered))
            captions << button->text();
        // Rejecting closes the box so that confirm returns; its answer is not what this test
        // checks.
        box->reject();
    });
    prompts.confirm(u"変更を保存しますか？"_s);
    QCOMPARE(title, u"確認"_s);
    QCOMPARE(icon, QMessageBox::Question);
    QCOMPARE(captions, (QStringList { u"はい(&Y)"_s, u"いいえ(&N)"_s, u"キャンセル"_s }));
    QCOMPARE(defaultButton, u"はい(&Y)"_s);
}

void TestDialogPrompts::questionAnswers_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<Answer>("answer");
    // Enter presses the default button, Yes; Escape and the close box both give Cancel.
    QTest::newRow("enter takes the default") << "enter" << Answer::Yes;
    QTest::newRow("escape cancels") << "escape" << Answer::Cancel;
    QTest::newRow("close box cancels") << "close" << Answer::Cancel;
    QTest::newRow("access key N") << "alt+n" << Answer::No;
    QTest::newRow("access key Y") << "alt+y" << Answer::Yes;
}

void TestDialogPrompts::questionAnswers()
{
    QFETCH(QString, input);
    QFETCH(Answer, answer);
    QWidget parent;
    DialogPrompts prompts(&parent);
    whenShown<QMessageBox>([input](QMessageBox *box) { respond(box, input); });
    QCOMPARE(prompts.confirm(u"変更を保存しますか？"_s), answer);
}

void TestDialogPrompts::fileDialogs_data()
{
    QTest::addColumn<UserPrompts::FileMode>("mode");
    QTest::addColumn<QString>("typed");
    // In Open mode a name that does not exist is still returned as the chosen path.
    QTest::newRow("open accepts a name that does not exist")
        << UserPrompts::FileMode::Open << "new score";
    // existing.txt is created below, so this row expects its path back at once, with no question
    // about replacing it in between.
    QTest::newRow("save does not ask before replacing")
        << UserPrompts::FileMode::Save << "existing.txt";
}

void TestDialogPrompts::fileDialogs()
{
    QFETCH(UserPrompts::FileMode, mode);
    QFETCH(QString, typed);
    QTemporaryDir dir;
    QFile existing(dir.filePath(u"existing.txt"_s));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    QWidget parent;
    DialogPrompts prompts(&parent);
    QStringList filters;
    whenShown<QFileDialog>([&](QFileDialog *dialog) {
        filters = dialog->nameFilters();
        // The name field is found by its object name in Qt's widget-based file dialog.
        auto *name = dialog->findChild<QLineEdit *>(u"fileNameEdit"_s);
        name->setText(typed);
        QTest::keyClick(name, Qt::Key_Return);
    });
    const QString chosen = prompts.chooseFile(mode, u"*.txt (*)"_s, dir.filePath(u"*.txt"_s));
    QCOMPARE(chosen, dir.filePath(typed));
    // The filter string reaches the dialog as one entry, unchanged.
    QCOMPARE(filters, QStringList { u"*.txt (*)"_s });
}

void TestDialogPrompts::cancelledFileDialogReturnsNothing()
{
    QWidget parent;
    DialogPrompts prompts(&parent);
    whenShown<QFileDialog>([](QFileDialog *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    // Escape rejects the dialog, and a cancelled dialog yields an empty QString even with no
    // initial name.
    QCOMPARE(prompts.chooseFile(UserPrompts::FileMode::Save, u"*.txt (*)"_s, QString()), QString());
}

// The initial name, "HOME" standing for the home folder and "DIR" for another one, and the folder
// the dialog shows first: never the process's working folder.
void TestDialogPrompts::fileDialogStartFolder_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("shown");
    QTest::newRow("no name") << ""
                             << "HOME";
    // A bare name has no folder part, so the dialog starts in the home folder rather than the
    // working folder.
    QTest::newRow("a name without a folder") << "*.txt"
                                             << "HOME";
    QTest::newRow("a folder") << "DIR"
                              << "DIR";
    QTest::newRow("a file in a folder") << "DIR/song.txt"
                                        << "DIR";
}

void TestDialogPrompts::fileDialogStartFolder()
{
    QFETCH(QString, initial);
    QFETCH(QString, shown);
    QTemporaryDir home;
    QTemporaryDir other;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    // The guard puts HOME back on every way out, including a QCOMPARE that fails and returns
    // early.
    const auto restoreHome = qScopeGuard([&] { qputenv("HOME", oldHome); });
    // name is taken by value, so replace works on a copy; for example "DIR/song.txt" becomes
    // other.path() followed by "/song.txt".
    const auto expand = [&](QString name) {
        return name.replace(u"HOME"_s, home.path()).replace(u"DIR"_s, other.path());
    };
    QWidget parent;
    DialogPrompts prompts(&parent);
    QString folder;
    whenShown<QFileDialog>([&](QFileDialog *dialog) {
        folder = dialog->directory().absolutePath();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    // The chosen file is not looked at; only the folder shown first matters.
    prompts.chooseFile(UserPrompts::FileMode::Open, u"*.txt (*)"_s, expand(initial));
    QCOMPARE(folder, expand(shown));
}

void TestDialogPrompts::yesNoQuestionLooksAsExpected()
{
    QWidget parent;
    DialogPrompts prompts(&parent);
    QStringList captions;
    QString title;
    QString defaultButton;
    whenShown<QMessageBox>([&](QMessageBox *box) {
        title = box->windowTitle();
        defaultButton = box->defaultButton()->text();
        // box->buttons() gives no fixed order either, so the captions are sorted at the end and
        // compared with a sorted list.
        for (QAbstractButton *button : box->buttons())
            captions << button->text();
        box->reject();
    });
    prompts.confirmYesNo(u"「song.txt」は既にあります。置き換えますか？"_s);
    QCOMPARE(title, u"確認"_s);
    captions.sort();
    QCOMPARE(captions, (QStringList { u"いいえ(&N)"_s, u"はい(&Y)"_s }));
    // Here the default is the No button, unlike confirm, so Enter answers false.
    QCOMPARE(defaultButton, u"いいえ(&N)"_s);
}

void TestDialogPrompts::yesNoQuestionAnswers_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("answer");
    QTest::newRow("enter takes the default, no") << "enter" << false;
    QTest::newRow("escape answers no") << "escape" << false;
    QTest::newRow("close box answers no") << "close" << false;
    QTest::newRow("access key N") << "alt+n" << false;
    QTest::newRow("access key Y") << "alt+y" << true;
}

void TestDialogPrompts::yesNoQuestionAnswers()
{
    QFETCH(QString, input);
    QFETCH(bool, answer);
    QWidget parent;
    DialogPrompts prompts(&parent);
    whenShown<QMessageBox>([input](QMessageBox *box) { respond(box, input); });
    QCOMPARE(prompts.confirmYesNo(u"「song.txt」は既にあります。置き換えますか？"_s), answer);
}

// The program keeps no settings: the file dialogs' history and last folder stay in the process.
void TestDialogPrompts::fileDialogsWriteNoSettings()
{
    QWidget parent;
    DialogPrompts prompts(&parent);
    // Two dialogs are opened in a row, so state the first one leaves behind also passes through
    // the second before the folder is checked.
    for (int dialog = 0; dialog < 2; ++dialog) {
        whenShown<QFileDialog>([](QFileDialog *shown) { QTest::keyClick(shown, Qt::Key_Escape); });
        prompts.chooseFile(UserPrompts::FileMode::Save, u"*.txt (*)"_s, QString());
    }
    // Hidden entries are included so that a dot-file counts as well, and NoDotAndDotDot keeps "."
    // and ".." out, so nothing written means an empty list.
    QCOMPARE(
        QDir(m_config.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList());
}

void TestDialogPrompts::numberDialogLooksAsExpected()
{
    QWidget parent;
    DialogPrompts prompts(&parent);
    QString title;
    QString label;
    QList<int> spin;
    whenShown<QInputDialog>([&](QInputDialog *dialog) {
        title = dialog->windowTitle();
        label = dialog->labelText();
        const auto *box = dialog->findChild<QSpinBox *>();
        // The spin box is read as value, minimum and maximum, so the arguments 100, 30, 300 to
        // askNumber give its start value, lowest and highest allowed values in that order.
        spin = { box->value(), box->minimum(), box->maximum() };
        dialog->reject();
    });
    prompts.askNumber(u"vintrope"_s, u"テンポ (1分間の4分音符の数)"_s, 100, 30, 300);
    QCOMPARE(title, u"vintrope"_s);
    QCOMPARE(label, u"テンポ (1分間の4分音符の数)"_s);
    QCOMPARE(spin, (QList<int> { 100, 30, 300 }));
}

// What the user types into the spin box, "" for nothing, then the key that closes the dialog.
void TestDialogPrompts::numberDialogAnswers_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<std::optional<int>>("answer");
    QTest::newRow("enter keeps the value") << "" << int(Qt::Key_Return) << std::optional(100);
    QTest::newRow("a typed number") << "72" << int(Qt::Key_Return) << std::optional(72);
    QTest::newRow("the fastest") << "300" << int(Qt::Key_Return) << std::optional(300);
    // With a highest value of 300, "4" and "40" are accepted while typing, but the third digit
    // would make 400, so it is refused; 40 lies within 30 to 300, and Enter returns it.
    QTest::newRow("a digit past the fastest is refused")
        << "400" << int(Qt::Key_Return) << std::optional(40);
    // 5 is below 30 and is only an unfinished entry, so on Enter the spin box falls back to its
    // last valid value, 100.
    QTest::newRow("below the slowest keeps the value")
        << "5" << int(Qt::Key_Return) << std::optional(100);
    QTest::newRow("escape changes nothing") << "72" << int(Qt::Key_Escape) << std::optional<int>();
}

void TestDialogPrompts::numberDialogAnswers()
{
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(std::optional<int>, answer);
    QWidget parent;
    DialogPrompts prompts(&parent);
    whenShown<QInputDialog>([typed, key](QInputDialog *dialog) {
        auto *box = dialog->findChild<QSpinBox *>();
        if (!typed.isEmpty()) {
            // Selecting all makes the typed digits replace the 100 already shown instead of
            // joining it.
            box->selectAll();
            QTest::keyClicks(box, typed);
        }
        // The closing key is sent to the spin box itself, as a person's key press would be while
        // typing in it.
        QTest::keyClick(box, Qt::Key(key));
        // As in respond, a dialog still open after 5 s is ended with -1, so the row fails instead
        // of hanging.
        QTimer::singleShot(5000, dialog, [dialog] { dialog->done(-1); });
    });
    QCOMPARE(prompts.askNumber(u"vintrope"_s, u"テンポ"_s, 100, 30, 300), answer);
}

void TestDialogPrompts::fileDialogOffersSeveralFilters()
{
    QWidget parent;
    DialogPrompts prompts(&parent);
    QStringList filters;
    whenShown<QFileDialog>([&](QFileDialog *dialog) {
        filters = dialog->nameFilters();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    // ";;" separates filters, so the string gives the dialog two entries, compared below in the
    // same order.
    prompts.chooseFile(UserPrompts::FileMode::Open, u"MIDI (*.mid *.midi);;ABC (*.abc)"_s, {});
    QCOMPARE(filters, QStringList({ u"MIDI (*.mid *.midi)"_s, u"ABC (*.abc)"_s }));
}

namespace {

const QStringList listColumns { u"名前"_s, u"音符の数"_s };
const QList<QStringList> listRows { { u"Bass"_s, u"2"_s }, { u"Melody"_s, u"50"_s },
    { u"Strings"_s, u"30"_s } };

// A collection of `count` tunes, as the tune list of an ABC file shows them: the number, then
// the title the user finds a tune by, each made only when asked for.
ChoiceRows reels(qsizetype count)
{
    return { { u"X:"_s, u"曲名"_s }, count,
        [](qsizetype row, int column) {
            // A row shows its number as row + 1 but its title with row itself, so the title "Reel
            // number 300000" belongs to row 300000, whose number is 300001.
            return column == 0 ? QString::number(row + 1)
                               : u"Reel number "_s + QString::number(row);
        },
        1 };
}

// The list a row of a table is about: the three melodies of listRows, or reels(384'000).
ChoiceRows listNamed(const QString &name)
{
    // Any name other than "reels" gives the three melodies.
    return name == u"reels" ? reels(384'000) : ChoiceRows::of(listColumns, listRows);
}

} // namespace

void TestDialogPrompts::listDialogLooksAsExpected()
{
    QWidget parent;
    DialogPrompts prompts(&parent);
    QString caption;
    QStringList headers;
    QStringList rows;
    QString current;
    bool listHasFocus = false;
    // Any dialog passes the QDialog check; the tree view named "choices" is what the test
    // inspects.
    whenShown<QDialog>([&](QDialog *dialog) {
        caption = dialog->windowTitle();
        auto *list = dialog->findChild<QTreeView *>(u"choices"_s);
        const QAbstractItemModel *model = list->model();
        for (int column = 0; column < model->columnCount(); ++column)
            headers << model->headerData(column, Qt::Horizontal).toString();
        for (int row = 0; row < model->rowCount(); ++row)
            rows << model->index(row, 0).data().toString() + u' '
                    + model->index(row, 1).data().toString();
        // siblingAtColumn(0) reads the current row's name whichever column the current index is
        // in.
        current = list->currentIndex().siblingAtColumn(0).data().toString();
        // The list must hold the focus so that keys typed at once reach it and not some other
        // widget.
        listHasFocus = dialog->focusWidget() == list;
        dialog->reject();
    });
    prompts.chooseFromList(
        u"vintrope"_s, u"読み込むメロディー"_s, ChoiceRows::of(listColumns, listRows), 1);
    QCOMPARE(caption, u"vintrope"_s);
    QCOMPARE(headers, listColumns);
    QCOMPARE(rows, QStringList({ u"Bass 2"_s, u"Melody 50"_s, u"Strings 30"_s }));
    QCOMPARE(current, u"Melody"_s);
    QVERIFY(listHasFocus);
}

// What the user types in the list, then the keys pressed, then what the list answers. Typing
// finds the next row whose name starts with what was typed, whatever its case; a tune is found
// by its title, not its number.
void TestDialogPrompts::listDialogAnswers_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("preselected");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<std::optional<int>>("answer");
    QTest::newRow("enter takes the row offered")
        << u"melodies"_s << 1 << QString() << QList<int> { Qt::Key_Return } << std::optional(1);
    QTest::newRow("the keypad's enter too")
        << u"melodies"_s << 1 << QString() << QList<int> { Qt::Key_Enter } << std::optional(1);
    QTest::newRow("down then enter")
        << u"melodies"_s << 1 << QString() << QList<int> { Qt::Key_Down, Qt::Key_Return }
        << std::optional(2);
    QTest::newRow("home then enter")
        << u"melodies"_s << 1 << QString() << QList<int> { Qt::Key_Home, Qt::Key_Return }
        << std::optional(0);
    QTest::newRow("escape calls it off")
        << u"melodies"_s << 1 << QString() << QList<int> { Qt::Key_Down, Qt::Key_Escape }
        << std::optional<int>();
    // "st" matches Strings, row 2, case aside.
    QTest::newRow("a name typed") << u"melodies"_s << 1 << u"st"_s << QList<int> { Qt::Key_Return }
                                  << std::optional(2);
    // "B" matches only Bass, above the preselected row, so the search goes on past the end and
    // back to row 0.
    QTest::newRow("a name above the row offered")
        << u"melodies"_s << 1 << u"B"_s << QList<int> { Qt::Key_Return } << std::optional(0);
    // No name starts with "x", so the preselected row 1 stays current.
    QTest::newRow("a name no row has")
        << u"melodies"_s << 1 << u"x"_s << QList<int> { Qt::Key_Return } << std::optional(1);
    QTest::newRow("the last of 384,000 tunes by end")
        << u"reels"_s << 0 << QString() << QList<int> { Qt::Key_End, Qt::Key_Return }
        << std::optional(383'999);
    QTest::newRow("one of 384,000 tunes by its title")
        << u"reels"_s << 0 << u"reel number 300000"_s << QList<int> { Qt::Key_Return }
        << std::optional(300'000);
    // Titles all start with "Reel", so "1000" matches none of them and row 0 stays current.
    QTest::newRow("a tune's number is not its title")
        << u"reels"_s << 0 << u"1000"_s << QList<int> { Qt::Key_Return } << std::optional(0);
    QTest::newRow("escape after a title typed")
        << u"reels"_s << 0 << u"Reel number 383999"_s << QList<int> { Qt::Key_Escape }
        << std::optional<int>();
}

void TestDialogPrompts::listDialogAnswers()
{
    QFETCH(QString, list);
    QFETCH(int, preselected);
    QFETCH(QString, typed);
    QFETCH(QList<int>, keys);
    QFETCH(std::optional<int>, answer);
    QWidget parent;
    DialogPrompts prompts(&parent);
    whenShown<QDialog>([typed, keys](QDialog *dialog) {
        auto *list = dialog->findChild<QTreeView *>(u"choices"_s);
        // An empty typed string sends no keys, so rows without a name only press their keys.
        QTest::keyClicks(list, typed);
        for (const int key : keys)
            QTest::keyClick(list, Qt::Key(key));
        QTimer::singleShot(5000, dialog, [dialog] { dialog->done(-1); });
    });
    QCOMPARE(prompts.chooseFromList(
                 u"vintrope"_s, u"読み込むメロディー"_s, listNamed(list), preselected),
        answer);
}

// No text is cut short, wherever in the list its widest text is: at the top, past the rows the
// view measures itself (its last rows), or in a header wider than every text under it.
void TestDialogPrompts::listDialogColumnsFitTheirTexts_data()
{
    QTest::addColumn<qsizetype>("rows");
    QTest::addColumn<qsizetype>("widestRow");
    QTest::newRow("widest first") << qsizetype(3) << qsizetype(0);
    QTest::newRow("widest last of 5,000") << qsizetype(5000) << qsizetype(4999);
    QTest::newRow("widest last of 384,000") << qsizetype(384'000) << qsizetype(383'999);
    // -1 is no row, so every row holds "m" and "1" and only the headers can be wider.
    QTest::newRow("headers widest") << qsizetype(3) << qsizetype(-1);
}

void TestDialogPrompts::listDialogColumnsFitTheirTexts()
{
    QFETCH(qsizetype, rows);
    QFETCH(qsizetype, widestRow);
    const QStringList widest { u"The widest name of them all"_s, u"123456789"_s };
    const ChoiceRows choice { { u"名前"_s, u"音符の数"_s }, rows,
        [&](qsizetype row, int column) {
            // Only widestRow gets the wide texts; each other row holds one-character cells.
            return row == widestRow ? widest.at(column) : column == 0 ? u"m"_s : u"1"_s;
        },
        0 };
    QWidget parent;
    DialogPrompts prompts(&parent);
    QList<int> widths;
    QList<int> wanted;
    whenShown<QDialog>([&](QDialog *dialog) {
        auto *list = dialog->findChild<QTreeView *>(u"choices"_s);
        // A cell draws its text between margins of the style's focus frame.
        const int margins
            = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
        for (int column = 0; column < 2; ++column) {
            widths << list->columnWidth(column);
            // A column has to fit both its header's size hint and its widest text with margins; in
            // the headers row the text side is 0, so the header alone sets the width.
            wanted << std::max(list->header()->sectionSizeHint(column),
                widestRow < 0 ? 0
                              : list->fontMetrics().horizontalAdvance(widest.at(column)) + margins);
        }
        dialog->reject();
    });
    prompts.chooseFromList(u"vintrope"_s, u"読み込むメロディー"_s, choice, 0);
    // Two widths show the check really ran; if the dialog never appeared, the lists stay empty and
    // this comparison fails.
    QCOMPARE(widths.size(), 2);
    for (int column = 0; column < 2; ++column)
        QVERIFY2(widths.at(column) >= wanted.at(column),
            qPrintable(u"column %1: %2 px for %3 px"_s.arg(column)
                           .arg(widths.at(column))
                           .arg(wanted.at(column))));
}

// QTEST_MAIN creates a QApplication, which the dialogs as widgets need.
QTEST_MAIN(TestDialogPrompts)
#include "tst_dialogprompts.moc"
