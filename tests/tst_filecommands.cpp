// The open and save commands and the close question, driven through the window's real menu
// items and buttons with every dialog answered by the test.
#include "tests/support/formfixture.h"

#include <QFile>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;
using Answer = UserPrompts::Answer;
// Registers Answer with the meta-type system so QList<Answer> can serve as a data column and be
// fetched.
Q_DECLARE_METATYPE(Answer)

namespace {

// The log entry for the unsaved-changes question.
const QString question = QStringLiteral("confirm 変更を保存しますか？");
// The end of the inform entry, which comes right after the caption.
const QString newFileMessage = QStringLiteral("|新しくファイルを作成します!");

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

struct Window : FormFixture {
    // Taken once at construction, after the FormFixture base exists.
    Memo *memo = FormFixture::memo();

    // Puts an unsaved score in the window, or a clean one.
    void startWith(const QString &text, bool modified)
    {
        // The changed mark is set after the load, so it ends up as the test asks whatever loading
        // does to it.
        memo->loadText(text);
        memo->setModified(modified);
    }
};

} // namespace

class TestFileCommands : public QObject {
    Q_OBJECT
private slots:
    void init();

    void openCommand_data();
    void openCommand();
    void openFailureKeepsScoreAndSaveName();
    void openRemembersNames();

    void saveCommand_data();
    void saveCommand();
    void saveFailureKeepsMarkAndShowsError();
    void saveAsksBeforeReplacingAnotherFile_data();
    void saveAsksBeforeReplacingAnotherFile();
    void declinedReplaceKeepsTheScore_data();
    void declinedReplaceKeepsTheScore();

    void closeQuestion_data();
    void closeQuestion();
    void everyCloseRouteAsks_data();
    void everyCloseRouteAsks();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString existing; // a score file on disk
    QString path(const QString &name) const { return m_dir->filePath(name); }
};

// Runs before every test function and data row, so tune.txt always starts with its original bytes.
void TestFileCommands::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    existing = path(QStringLiteral("tune.txt"));
    QFile file(existing);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromHex("2083682882533a82d3290d0a")); // " ド(４:ふ)" CR LF
}

// Names in the file columns: "tune" is the existing score, "new" a name with no file, "saved" a
// name in the test folder to save under, "bad" a folder that does not exist; "" cancels.
void TestFileCommands::openCommand_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("expectedLog"); // "title" stands for the message caption
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<bool>("expectedModified");
    QTest::addColumn<QByteArray>("savedBytes"); // of "saved.txt"

    const QString old = QStringLiteral("old score");
    const QString tune = QStringLiteral(" ド(４:ふ)\r\n");
    // readBytes' marker for a file that does not exist: saved.txt was never written.
    const QByteArray none("<missing>");
    const QList<Answer> noAnswers;
    QTest::newRow("unchanged opens without asking")
        << false << noAnswers << QStringList { u"tune"_s } << QStringList { u"open *.txt"_s }
        << tune << false << none;
    // An empty name cancels the open, so "old score" stays.
    QTest::newRow("unchanged open cancelled")
        << false << noAnswers << QStringList { u""_s } << QStringList { u"open *.txt"_s } << old
        << false << none;
    // A name with no file empties the score and reports a new file. The checks at the end confirm
    // that no file is created.
    QTest::newRow("new name empties the score")
        << false << noAnswers << QStringList { u"new"_s }
        << QStringList { u"open *.txt"_s, u"inform title" + newFileMessage } << "" << false << none;
    // Cancel in the question ends the command before any dialog opens.
    QTest::newRow("changed, cancel keeps everything")
        << true << QList<Answer> { Answer::Cancel } << QStringList {} << QStringList { question }
        << old << true << none;
    QTest::newRow("changed, no opens")
        << true << QList<Answer> { Answer::No } << QStringList { u"tune"_s }
        << QStringList { question, u"open *.txt"_s } << tune << false << none;
    // Yes saves "old score" as saved.txt and then opens tune.txt, so both the written file and the
    // new text are checked.
    QTest::newRow("changed, yes saves then opens")
        << true << QList<Answer> { Answer::Yes } << QStringList { u"saved"_s, u"tune"_s }
        << QStringList { question, u"save "_s, u"open *.txt"_s } << tune << false
        << QByteArray("old score");
    // Who answered Yes asked for the score to be kept: cancelling the save calls the open off.
    QTest::newRow("changed, yes, save cancelled stops the open")
        << true << QList<Answer> { Answer::Yes } << QStringList { u""_s }
        << QStringList { question, u"save "_s } << old << true << none;
    // The save into a folder that does not exist fails, so the queued "tune" is never used and no
    // open dialog follows.
    QTest::newRow("changed, yes, failed save stops the open")
        << true << QList<Answer> { Answer::Yes } << QStringList { u"bad"_s, u"tune"_s }
        << QStringList { question, u"save "_s, u"error title|"_s } << old << true << none;
}

void TestFileCommands::openCommand()
{
    QFETCH(bool, modified);
    QFETCH(QList<Answer>, answers);
    QFETCH(QStringList, files);
    QFETCH(QStringList, expectedLog);
    QFETCH(QString, expectedText);
    QFETCH(bool, expectedModified);
    QFETCH(QByteArray, savedBytes);

    Window window;
    window.startWith(QStringLiteral("old score"), modified);
    window.prompts->answers = answers;
    for (const QString &name : std::as_const(files)) {
        if (name.isEmpty())
            window.prompts->fileNames << QString();
        else if (name == u"tune")
            window.prompts->fileNames << existing;
        else if (name == u"bad")
            window.prompts->fileNames << path(QStringLiteral("no-such-folder/x"));
        else
            window.prompts->fileNames << path(name);
    }
    // Button4 starts the command; the expected logs show the open dialog it leads to.
    window.click("Button4");

    QStringList log = window.prompts->log;
    // The caption is replaced by "title" so the expected logs need not know the application name.
    const QString title = QCoreApplication::applicationName();
    for (QString &entry : log) {
        entry.replace(title, QStringLiteral("title"));
        // Error entries are cut after the "|", since the reason text depends on the system.
        if (entry.startsWith(u"error "))
            entry = entry.section(u'|', 0, 0) + u'|';
    }
    QCOMPARE(log, expectedLog);
    QCOMPARE(window.memo->text(), expectedText);
    QCOMPARE(window.memo->isModified(), expectedModified);
    QCOMPARE(readBytes(path(QStringLiteral("saved.txt"))), savedBytes);
    // The "new" answer must not have created a file, with or without .txt.
    QVERIFY(!QFile::exists(path(QStringLiteral("new"))));
    QVERIFY(!QFile::exists(path(QStringLiteral("new.txt"))));
}

// A failed open must leave the edited score, its changed mark and the save name taken from the
// earlier open.
void TestFileCommands::openFailureKeepsScoreAndSaveName()
{
    Window window;
    window.startWith(QStringLiteral("old score"), false);
    window.prompts->fileNames << existing;
    window.trigger("Load1");
    window.memo->loadText(QStringLiteral("edited"));
    window.memo->setModified(true);
    // A folder exists under the name but cannot be read as a score.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder.txt")));
    // No answers the unsaved-changes question, so nothing is saved before the failing open.
    window.prompts->answers << Answer::No;
    window.prompts->fileNames << path(QStringLiteral("folder.txt"));
    window.trigger("Load1");
    QCOMPARE(window.memo->text(), QStringLiteral("edited"));
    QVERIFY(window.memo->isModified());
    QVERIFY(window.prompts->log.last().startsWith(u"error "));
    // The empty name cancels the save. Only the name the dialog offers matters: the earlier file,
    // not the folder.
    window.prompts->fileNames << QString();
    window.trigger("Save1");
    QCOMPARE(window.prompts->log.last(), u"save " + existing);
}

// Opening a name with no file remembers it. The second open and the save both offer "fresh", while
// the first open, with no name yet, shows only the *.txt filter.
void TestFileCommands::openRemembersNames()
{
    Window window;
    const QString fresh = path(QStringLiteral("fresh"));
    // The two empty names cancel the second open and the save.
    window.prompts->fileNames << fresh << QString() << QString();
    window.trigger("Load1");
    window.trigger("Load1");
    window.trigger("Save1");
    QCOMPARE(window.prompts->log,
        (QStringList { u"open *.txt"_s,
            u"inform " + QCoreApplication::applicationName() + newFileMessage, u"open " + fresh,
            u"save " + fresh }));
}

void TestFileCommands::saveCommand_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QString>("typedName");
    QTest::addColumn<QString>("writtenName");
    QTest::addColumn<bool>("expectedModified");
    // A name with no extension is written with .txt.
    QTest::newRow("changed score saved under txt name") << true << "song"
                                                        << "song.txt" << false;
    // An unchanged score is still written when the save command is given.
    QTest::newRow("unchanged score still written") << false << "song.txt"
                                                   << "song.txt" << false;
    // Everything from the first dot is replaced: "my.song.mid" is written as "my.txt".
    QTest::newRow("other extension replaced") << true << "my.song.mid"
                                              << "my.txt" << false;
    QTest::newRow("cancelled save keeps the mark") << true << ""
                                                   << "" << true;
}

void TestFileCommands::saveCommand()
{
    QFETCH(bool, modified);
    QFETCH(QString, typedName);
    QFETCH(QString, writtenName);
    QFETCH(bool, expectedModified);
    Window window;
    // Two notes on two lines, so the written bytes show the line break the save puts between them.
    window.startWith(QStringLiteral("ド\nレ"), modified);
    window.prompts->fileNames << (typedName.isEmpty() ? QString() : path(typedName));
    window.click("Button3");
    QCOMPARE(window.memo->isModified(), expectedModified);
    const QStringList written = QDir(m_dir->path()).entryList(QDir::Files);
    // A cancelled save leaves only tune.txt and keeps the mark.
    if (writtenName.isEmpty()) {
        QCOMPARE(written, QStringList { u"tune.txt"_s });
        return;
    }
    // The bytes expected from saving the score set above.
    QCOMPARE(readBytes(path(writtenName)), QByteArray::fromHex("83680d0a838c"));
    // The dialog keeps the name as typed, not the name written.
    window.prompts->fileNames << QString();
    window.trigger("Save1");
    QCOMPARE(window.prompts->log.last(), u"save " + path(typedName));
}

void TestFileCommands::saveFailureKeepsMarkAndShowsError()
{
    Window window;
    // A score holding this character cannot be saved. The mark must stay set and tune.txt must
    // keep its bytes.
    window.startWith(QStringLiteral("😀"), true);
    window.prompts->fileNames << existing;
    window.trigger("Save1");
    QVERIFY(window.memo->isModified());
    // The save dialog and then the error.
    QCOMPARE(window.prompts->log.size(), 2);
    QVERIFY(window.prompts->log.last().startsWith(
        u"error " + QCoreApplication::applicationName() + u'|'));
    QVERIFY(window.prompts->log.last().contains(existing));
    QCOMPARE(readBytes(existing), QByteArray::fromHex("2083682882533a82d3290d0a"));
}

// "tune.txt" exists; the name rule writes "tune.v2.txt" and "tune" to it as well.
void TestFileCommands::saveAsksBeforeReplacingAnotherFile_data()
{
    QTest::addColumn<QString>("typedName");
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("replaced");
    // Replacing the very file chosen in the dialog needs no question.
    QTest::newRow("the file named in the dialog is replaced without asking")
        << "tune.txt" << QList<Answer> {} << false << true;
    // "tune.v2.txt" is written as tune.txt, a file other than the one chosen, so the question is
    // asked.
    QTest::newRow("another existing file, yes replaces it")
        << "tune.v2.txt" << QList<Answer> { Answer::Yes } << true << true;
    QTest::newRow("another existing file, no calls the save off")
        << "tune.v2.txt" << QList<Answer> { Answer::No } << true << false;
    QTest::newRow("a name without extension, no calls the save off")
        << "tune" << QList<Answer> { Answer::No } << true << false;
    // "song.v2.txt" becomes song.txt, which does not exist, so it is written without asking and
    // tune.txt is untouched.
    QTest::newRow("another file that does not exist is written without asking")
        << "song.v2.txt" << QList<Answer> {} << false << false;
}

void TestFileCommands::saveAsksBeforeReplacingAnotherFile()
{
    QFETCH(QString, typedName);
    QFETCH(QList<Answer>, answers);
    QFETCH(bool, asked);
    QFETCH(bool, replaced);
    Window window;
    window.startWith(QStringLiteral("ド\nレ"), true);
    window.prompts->answers = answers;
    window.prompts->fileNames << path(typedName);
    window.click("Button3");
    const QString replaceQuestion = u"yesno 「tune.txt」は既にあります。置き換えますか？"_s;
    QStringList expectedLog { u"save "_s };
    if (asked)
        expectedLog << replaceQuestion;
    QCOMPARE(window.prompts->log, expectedLog);
    const QByteArray newBytes = QByteArray::fromHex("83680d0a838c");
    QCOMPARE(readBytes(existing) == newBytes, replaced);
    // The score counts as written when no question came up or the answer was Yes; only then is the
    // mark cleared.
    const bool written = !asked || replaced;
    QCOMPARE(window.memo->isModified(), !written);
    // The typed name itself is never created, unless it is the file that was written.
    QVERIFY(!QFile::exists(path(typedName)) || typedName == u"tune.txt");
}

// Yes in the unsaved-changes question, then No in the replace question: the score is kept.
void TestFileCommands::declinedReplaceKeepsTheScore_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("closing") << "close";
    QTest::newRow("opening") << "open";
}

void TestFileCommands::declinedReplaceKeepsTheScore()
{
    QFETCH(QString, command);
    Window window;
    QVERIFY(window.showActive());
    window.startWith(QStringLiteral("unsaved"), true);
    // Yes answers the unsaved-changes question and No answers the replace question.
    window.prompts->answers << Answer::Yes << Answer::No;
    // "tune.v2.txt" is saved as the existing tune.txt, which raises the replace question. The
    // second name would answer an open dialog that must never appear.
    window.prompts->fileNames << path(QStringLiteral("tune.v2.txt")) << existing;
    // QWidget::close returns false when the close was refused.
    if (command == u"close")
        QVERIFY(!window.form.close());
    else
        window.trigger("Load1");
    QVERIFY(window.form.isVisible());
    QCOMPARE(window.memo->text(), QStringLiteral("unsaved"));
    QVERIFY(window.memo->isModified());
    QCOMPARE(window.prompts->log.size(), 3); // no open dialog after the declined save
    QCOMPARE(readBytes(existing), QByteArray::fromHex("2083682882533a82d3290d0a"));
}

void TestFileCommands::closeQuestion_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<QString>("saveName"); // "" cancels the save dialog, "bad" fails the save
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saved");
    QTest::newRow("unchanged closes without asking")
        << false << QList<Answer> {} << "" << true << false;
    QTest::newRow("cancel stays open")
        << true << QList<Answer> { Answer::Cancel } << "" << false << false;
    QTest::newRow("no closes without saving")
        << true << QList<Answer> { Answer::No } << "" << true << false;
    QTest::newRow("yes saves and closes")
        << true << QList<Answer> { Answer::Yes } << "out" << true << true;
    QTest::newRow("yes, save cancelled stays open")
        << true << QList<Answer> { Answer::Yes } << "" << false << false;
    QTest::newRow("yes, failed save stays open")
        << true << QList<Answer> { Answer::Yes } << "bad" << false << false;
}

void TestFileCommands::closeQuestion()
{
    QFETCH(bool, modified);
    QFETCH(QList<Answer>, answers);
    QFETCH(QString, saveName);
    QFETCH(bool, closes);
    QFETCH(bool, saved);
    Window window;
    QVERIFY(window.showActive());
    window.startWith(QStringLiteral("score"), modified);
    window.prompts->answers = answers;
    // Empty cancels the save dialog, "bad" points into a folder that does not exist, and any other
    // name is saved in the test folder.
    window.prompts->fileNames << (saveName.isEmpty() ? QString()
            : saveName == u"bad"                     ? path(QStringLiteral("missing/out"))
                                                     : path(saveName));
    // QWidget::close returns whether the window accepted the close.
    QCOMPARE(window.form.close(), closes);
    QCOMPARE(window.form.isVisible(), !closes);
    QCOMPARE(QFile::exists(path(QStringLiteral("out.txt"))), saved);
    QCOMPARE(window.memo->isModified(), modified && !saved);
    // One entry for the question, one more for the save dialog after Yes, and one more for the
    // error when the save fails; "yes, failed save" gives 3. answers.first() is reached only for
    // changed scores, whose lists are not empty.
    QCOMPARE(window.prompts->log.size(),
        modified ? 1 + (answers.first() == Answer::Yes) + (saveName == u"bad") : 0);
}

void TestFileCommands::everyCloseRouteAsks_data()
{
    QTest::addColumn<QString>("route");
    QTest::newRow("exit button") << "Button2";
    QTest::newRow("exit menu item") << "eXit1";
    QTest::newRow("close request from the window system") << "close";
}

void TestFileCommands::everyCloseRouteAsks()
{
    QFETCH(QString, route);
    Window window;
    QVERIFY(window.showActive());
    window.startWith(QStringLiteral("score"), true);
    // Cancel keeps the window open on the first attempt, and No lets it close on the second.
    window.prompts->answers << Answer::Cancel << Answer::No;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (route == u"Button2")
            window.click("Button2");
        else if (route == u"eXit1")
            window.trigger("eXit1");
        else
            window.form.windowHandle()->close();
        // The window stays visible only after the first, cancelled attempt.
        QCOMPARE(window.form.isVisible(), attempt == 0);
    }
    // Each route asked the question both times.
    QCOMPARE(window.prompts->log, (QStringList { question, question }));
}

QTEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
