// SIGTERM and SIGHUP close the window as its close box does: at once when nothing is unsaved,
// through the unsaved-changes question otherwise, and only once no dialog is open.
#include "app/closeonsignal.h"
#include "controls/progressdialog.h"
#include "tests/support/formfixture.h"

#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>

using Answer = UserPrompts::Answer;
// Lets Answer values, and lists of them, travel through QTest data columns.
Q_DECLARE_METATYPE(Answer)

namespace {

// The entry the scripted prompts log when the unsaved-changes question is asked; each check below
// compares log entries with it.
const QString question = QStringLiteral("confirm 変更を保存しますか？");

// Time for a close that must not happen to show itself.
constexpr int settleMilliseconds = 300;

} // namespace

class TestCloseOnSignal : public QObject {
    Q_OBJECT
private slots:
    void signalClosesAsTheCloseBoxDoes_data();
    void signalClosesAsTheCloseBoxDoes();
    void openDialogHoldsTheCloseBack();
    void workInStepsHoldsTheCloseBack();
    void signalDuringTheQuestionAsksNoSecondTime();
};

// Each row gives the signal, whether the memo holds unsaved changes, the scripted answers, whether
// the window should close and whether out.txt should be written.
void TestCloseOnSignal::signalClosesAsTheCloseBoxDoes_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saved");
    QTest::newRow("SIGTERM, nothing unsaved: closes without asking")
        << SIGTERM << false << QList<Answer> {} << true << false;
    QTest::newRow("SIGHUP, nothing unsaved: closes without asking")
        << SIGHUP << false << QList<Answer> {} << true << false;
    QTest::newRow("SIGTERM, unsaved, cancel: stays open with the text")
        << SIGTERM << true << QList<Answer> { Answer::Cancel } << false << false;
    QTest::newRow("SIGHUP, unsaved, cancel: stays open with the text")
        << SIGHUP << true << QList<Answer> { Answer::Cancel } << false << false;
    QTest::newRow("SIGTERM, unsaved, no: closes without saving")
        << SIGTERM << true << QList<Answer> { Answer::No } << true << false;
    QTest::newRow("SIGTERM, unsaved, yes: saves and closes")
        << SIGTERM << true << QList<Answer> { Answer::Yes } << true << true;
}

void TestCloseOnSignal::signalClosesAsTheCloseBoxDoes()
{
    QFETCH(int, signal);
    QFETCH(bool, modified);
    QFETCH(QList<Answer>, answers);
    QFETCH(bool, closes);
    QFETCH(bool, saved);
    // A fresh temporary folder, so out.txt can only exist there if this row's save wrote it.
    const QTemporaryDir folder;
    FormFixture window;
    const CloseOnSignal closeOnSignal(window.form);
    QVERIFY(window.showActive());
    window.memo()->loadText(QStringLiteral("score"));
    window.memo()->setModified(modified);
    window.prompts->answers = answers;
    // The prompts hand out "out" as the name to save to; the yes row expects the file to appear as
    // out.txt.
    window.prompts->fileNames << folder.filePath(QStringLiteral("out"));

    // The checks below poll with QTRY, since the close or the question need not have happened by
    // the time raise returns.
    std::raise(signal);
    // A row that closes waits for the window to hide; one that stays open waits instead for the
    // question to be logged, which Cancel then answers.
    if (closes)
        QTRY_VERIFY(!window.form.isVisible());
    else
        QTRY_COMPARE(window.prompts->log.size(), 1);
    // Both paths then wait the same fixed time, so a late close after Cancel, or a second
    // question, is caught by the checks below.
    QTest::qWait(settleMilliseconds);
    QCOMPARE(window.form.isVisible(), !closes);
    // log.value(0) is an empty string when nothing was asked, which is what the rows without
    // unsaved changes expect.
    QCOMPARE(window.prompts->log.value(0), modified ? question : QString());
    QCOMPARE(QFile::exists(folder.filePath(QStringLiteral("out.txt"))), saved);
    QCOMPARE(window.memo()->text(), QStringLiteral("score"));
}

void TestCloseOnSignal::openDialogHoldsTheCloseBack()
{
    FormFixture window;
    const CloseOnSignal closeOnSignal(window.form);
    QVERIFY(window.showActive());
    QDialog dialog(&window.form);
    dialog.setModal(true);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    // The signal arrives while the modal dialog is open, and the window must still be visible
    // after the settle time.
    std::raise(SIGTERM);
    QTest::qWait(settleMilliseconds);
    QVERIFY(window.form.isVisible());
    // Closing the dialog is enough for the held-back close to go through, with no second signal.
    dialog.reject();
    QTRY_VERIFY(!window.form.isVisible());
}

void TestCloseOnSignal::workInStepsHoldsTheCloseBack()
{
    FormFixture window;
    const CloseOnSignal closeOnSignal(window.form);
    QVERIFY(window.showActive());
    {
        ProgressDialog progress(&window.form, QStringLiteral("work"), 100);
        // The signal is raised before any step of the work is taken.
        std::raise(SIGTERM);
        // Steps before the progress dialog shows and after.
        for (int done = 0; done < 100; ++done) {
            QVERIFY(progress.advance(done));
            QTest::qSleep(10);
        }
        QVERIFY(window.form.isVisible());
    }
    // Once the progress dialog is destroyed at the end of the block, the held-back close goes
    // through.
    QTRY_VERIFY(!window.form.isVisible());
}

void TestCloseOnSignal::signalDuringTheQuestionAsksNoSecondTime()
{
    // The scripted question raises the second signal while it is "open".
    struct SignallingPrompts : ScriptedPrompts {
        // Raises the second signal, then waits with events running so that it can be handled while
        // the question is still unanswered.
        Answer confirm(const QString &text) override
        {
            std::raise(SIGTERM);
            QTest::qWait(settleMilliseconds);
            return ScriptedPrompts::confirm(text);
        }
    };
    // A raw pointer is kept so the test can script answers and read the log after the form takes
    // ownership through the unique_ptr.
    auto *prompts = new SignallingPrompts;
    TForm1 form(std::unique_ptr<UserPrompts>(prompts), std::make_unique<RecordingSound>());
    const CloseOnSignal closeOnSignal(form);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.findChild<Memo *>(QStringLiteral("Memo1"))->setModified(true);
    // Two Cancels, so that a second question, if asked, would have an answer of its own and show
    // in the log.
    prompts->answers << Answer::Cancel << Answer::Cancel;

    std::raise(SIGTERM);
    QTRY_COMPARE(prompts->log.size(), 1);
    QTest::qWait(settleMilliseconds);
    // Exactly one question was logged, and Cancel left the window open.
    QCOMPARE(prompts->log, QStringList { question });
    QVERIFY(form.isVisible());
}

QTEST_MAIN(TestCloseOnSignal)
#include "tst_closeonsignal.moc"
