// The real dialogs behind UserPrompts: the unsaved-changes question, the two file dialogs, the
// number dialog and the list dialog, inspected and answered while they are open.
#include "controls/userprompts.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace Qt::Literals::StringLiterals;
using Answer = UserPrompts::Answer;
Q_DECLARE_METATYPE(Answer)

namespace {

// Runs check on the modal dialog as soon as it is shown.
template<typename Dialog, typename Check>
void whenShown(Check check)
{
    QTimer::singleShot(0, [check] {
        QTRY_VERIFY(qobject_cast<Dialog *>(QApplication::activeModalWidget()));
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
    QTimer::singleShot(5000, box, [box] { box->done(-1); });
}

} // namespace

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

private:
    // The user's configuration folder, where Qt's file dialogs would keep their settings.
    QTemporaryDir m_config;
};

void TestDialogPrompts::initTestCase()
{
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
}

void TestDialogPrompts::questionLooksAsExpected()
{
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
        std::sort(ordered.begin(), ordered.end(),
            [](QAbstractButton *a, QAbstractButton *b) { return a->x() < b->x(); });
        for (QAbstractButton *button : std::as_const(ordered))
            captions << button->text();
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
    QTest::newRow("open accepts a name that does not exist")
        << UserPrompts::FileMode::Open << "new score";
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
        auto *name = dialog->findChild<QLineEdit *>(u"fileNameEdit"_s);
        name->setText(typed);
        QTest::keyClick(name, Qt::Key_Return);
    });
    const QString chosen = prompts.chooseFile(mode, u"*.txt (*)"_s, dir.filePath(u"*.txt"_s));
    QCOMPARE(chosen, dir.filePath(typed));
    QCOMPARE(filters, QStringList { u"*.txt (*)"_s });
}

void TestDialogPrompts::cancelledFileDialogReturnsNothing()
{
    QWidget parent;
    DialogPrompts prompts(&parent);
    whenShown<QFileDialog>([](QFileDialog *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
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
    const auto restoreHome = qScopeGuard([&] { qputenv("HOME", oldHome); });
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
        for (QAbstractButton *button : box->buttons())
            captions << button->text();
        box->reject();
    });
    prompts.confirmYesNo(u"「song.txt」は既にあります。置き換えますか？"_s);
    QCOMPARE(title, u"確認"_s);
    captions.sort();
    QCOMPARE(captions, (QStringList { u"いいえ(&N)"_s, u"はい(&Y)"_s }));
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
    for (int dialog = 0; dialog < 2; ++dialog) {
        whenShown<QFileDialog>([](QFileDialog *shown) { QTest::keyClick(shown, Qt::Key_Escape); });
        prompts.chooseFile(UserPrompts::FileMode::Save, u"*.txt (*)"_s, QString());
    }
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
    QTest::newRow("a digit past the fastest is refused")
        << "400" << int(Qt::Key_Return) << std::optional(40);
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
            box->selectAll();
            QTest::keyClicks(box, typed);
        }
        QTest::keyClick(box, Qt::Key(key));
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
    prompts.chooseFile(UserPrompts::FileMode::Open, u"MIDI (*.mid *.midi);;ABC (*.abc)"_s, {});
    QCOMPARE(filters, QStringList({ u"MIDI (*.mid *.midi)"_s, u"ABC (*.abc)"_s }));
}

namespace {

const QStringList listColumns { u"名前"_s, u"音符の数"_s };
const QList<QStringList> listRows { { u"Bass"_s, u"2"_s }, { u"Melody"_s, u"50"_s },
    { u"Strings"_s, u"30"_s } };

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
    whenShown<QDialog>([&](QDialog *dialog) {
        caption = dialog->windowTitle();
        auto *list = dialog->findChild<QTreeWidget *>(u"choices"_s);
        for (int column = 0; column < list->columnCount(); ++column)
            headers << list->headerItem()->text(column);
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            rows << list->topLevelItem(row)->text(0) + u' ' + list->topLevelItem(row)->text(1);
        current = list->currentItem()->text(0);
        listHasFocus = dialog->focusWidget() == list;
        dialog->reject();
    });
    prompts.chooseFromList(u"vintrope"_s, u"読み込むメロディー"_s, listColumns, listRows, 1);
    QCOMPARE(caption, u"vintrope"_s);
    QCOMPARE(headers, listColumns);
    QCOMPARE(rows, QStringList({ u"Bass 2"_s, u"Melody 50"_s, u"Strings 30"_s }));
    QCOMPARE(current, u"Melody"_s);
    QVERIFY(listHasFocus);
}

// The keys the user presses in the list, then what the list answers.
void TestDialogPrompts::listDialogAnswers_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<std::optional<int>>("answer");
    QTest::newRow("enter takes the row offered")
        << QList<int> { Qt::Key_Return } << std::optional(1);
    QTest::newRow("the keypad's enter too") << QList<int> { Qt::Key_Enter } << std::optional(1);
    QTest::newRow("down then enter")
        << QList<int> { Qt::Key_Down, Qt::Key_Return } << std::optional(2);
    QTest::newRow("home then enter")
        << QList<int> { Qt::Key_Home, Qt::Key_Return } << std::optional(0);
    QTest::newRow("escape calls it off")
        << QList<int> { Qt::Key_Down, Qt::Key_Escape } << std::optional<int>();
}

void TestDialogPrompts::listDialogAnswers()
{
    QFETCH(QList<int>, keys);
    QFETCH(std::optional<int>, answer);
    QWidget parent;
    DialogPrompts prompts(&parent);
    whenShown<QDialog>([keys](QDialog *dialog) {
        auto *list = dialog->findChild<QTreeWidget *>(u"choices"_s);
        for (const int key : keys)
            QTest::keyClick(list, Qt::Key(key));
        QTimer::singleShot(5000, dialog, [dialog] { dialog->done(-1); });
    });
    QCOMPARE(
        prompts.chooseFromList(u"vintrope"_s, u"読み込むメロディー"_s, listColumns, listRows, 1),
        answer);
}

QTEST_MAIN(TestDialogPrompts)
#include "tst_dialogprompts.moc"
