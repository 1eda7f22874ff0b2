// Long work on a long score, done in steps with a progress dialog: cancelling it at any step
// leaves the score, its changed mark, its undo history and the files as they were, and work that
// runs to its end gives what the same work gives in one piece.
#include "controls/progressdialog.h"
#include "export/musicxml.h"
#include "export/printedscore.h"
#include "export/scoretitle.h"
#include "tests/support/formfixture.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>

using namespace Qt::Literals::StringLiterals;
using Answer = UserPrompts::Answer;

namespace {

// Long enough for many steps, short enough for a test: lines of five notes with marks.
QString longScore()
{
    QStringList lines;
    for (int i = 0; i < 3000; ++i)
        lines << (i % 50 == 0 ? QString()
                              : u" ド(４:ふ) レ(４:す)- ミ(５:ふ) ファ(５:す)-- ソ(６:ふ)"_s);
    return lines.join(u'\n');
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

struct Window : FormFixture {
    QTemporaryDir folder;
    QString path(const QString &name) const { return folder.filePath(name); }

    Window()
    {
        memo()->loadText(longScore());
        memo()->setModified(false);
        prompts->fileNames << path(u"tune"_s);
        prompts->printFile = path(u"printed.pdf"_s);
        prompts->answers << Answer::Yes; // the print dialog
        QGuiApplication::clipboard()->setText(u"4 -4 5 -5-- 6\n"_s.repeated(2000));
    }
    QStringList files() const { return QDir(folder.path()).entryList(QDir::Files); }
};

} // namespace

class TestLongWork : public QObject {
    Q_OBJECT
private slots:
    void cancelLeavesEverythingAsItWas_data();
    void cancelLeavesEverythingAsItWas();
    void exportsInStepsWriteWhatTheyWriteInOnePiece_data();
    void exportsInStepsWriteWhatTheyWriteInOnePiece();
    void pasteIsOneUndoStep();
    void playReadInStepsPlaysEveryNote();
    void cancelButtonStopsTheWork();
};

void TestLongWork::cancelLeavesEverythingAsItWas_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("file"); // an earlier file of the name the work writes, if any
    QTest::addColumn<int>("cancelAfterSteps");
    for (const int steps : { 0, 5 }) {
        const auto row = [steps](const char *work) -> QTestData & {
            return QTest::addRow("%s, cancelled after %d steps", work, steps);
        };
        row("MusicXML export") << "exportMusicXml1"
                               << "tune.musicxml" << steps;
        row("PDF export") << "exportPdf1"
                          << "tune.pdf" << steps;
        row("print") << "print1"
                     << "" << steps;
        row("Western tab paste") << "pasteWestern1"
                                 << "" << steps;
        row("transposition") << "transpose1"
                             << "" << steps;
        row("play") << "play1"
                    << "" << steps;
    }
}

void TestLongWork::cancelLeavesEverythingAsItWas()
{
    QFETCH(QString, action);
    QFETCH(QString, file);
    QFETCH(int, cancelAfterSteps);
    Window window;
    if (!file.isEmpty()) {
        QFile earlier(window.path(file));
        QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("earlier") == 7);
    }
    const QStringList filesBefore = window.files();
    const QString text = window.memo()->text();
    window.prompts->cancelAfterSteps = cancelAfterSteps;

    window.trigger(action.toLatin1().constData());

    QCOMPARE(window.prompts->progressLabels.size(), 1);
    QCOMPARE(window.prompts->progressSteps.constFirst(), cancelAfterSteps + 1);
    QCOMPARE(window.memo()->text(), text);
    QVERIFY(!window.memo()->isModified());
    QVERIFY(!window.memo()->document()->isUndoAvailable());
    QCOMPARE(window.files(), filesBefore);
    if (!file.isEmpty())
        QCOMPARE(readBytes(window.path(file)), QByteArray("earlier"));
    // No dialog came after the cancel: no transposition dialog, no message.
    QCOMPARE(window.prompts->log.filter(u"inform"_s), QStringList());
    QCOMPARE(window.sound->log.filter(QRegularExpression(u"^on "_s)), QStringList());
}

void TestLongWork::exportsInStepsWriteWhatTheyWriteInOnePiece_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("file");
    QTest::newRow("MusicXML") << "exportMusicXml1"
                              << "tune.musicxml";
    QTest::newRow("PDF") << "exportPdf1"
                         << "tune.pdf";
}

void TestLongWork::exportsInStepsWriteWhatTheyWriteInOnePiece()
{
    QFETCH(QString, action);
    QFETCH(QString, file);
    Window window;
    window.trigger(action.toLatin1().constData());
    QVERIFY(window.prompts->progressSteps.value(0) > 100);
    const QString text = window.memo()->text();
    const QByteArray bytes = readBytes(window.path(file));
    // The score has no name yet, as the window gives its title.
    const QString title = exports::scoreTitle(QString());
    if (file.endsWith(u".pdf"_s)) {
        // A PDF holds the time it was made; its size and its page count do not change.
        const QByteArray whole = exports::scoreAsPdf(text, { title, 100, u"C"_s });
        QCOMPARE(bytes.size(), whole.size());
        QCOMPARE(bytes.count("/Type /Page\n"), whole.count("/Type /Page\n"));
    } else {
        QCOMPARE(bytes, exports::scoreAsMusicXml(text, title, 100, 0));
    }
}

void TestLongWork::pasteIsOneUndoStep()
{
    Window window;
    const QString text = window.memo()->text();
    window.trigger("pasteWestern1");
    QVERIFY(window.memo()->lineCount() > 3000 + 2000);
    QVERIFY(window.memo()->isModified());
    window.memo()->undo();
    QCOMPARE(window.memo()->text(), text);
}

void TestLongWork::playReadInStepsPlaysEveryNote()
{
    Window window;
    QTextCursor cursor(window.memo()->document()->findBlockByNumber(1000));
    cursor.movePosition(QTextCursor::EndOfBlock);
    window.memo()->setTextCursor(cursor);
    window.trigger("play1");
    QVERIFY(window.prompts->progressSteps.value(0) > 100);
    // Lines 1000 to 2999, of five notes each but for one empty line in fifty.
    QCOMPARE(window.sound->log.filter(QRegularExpression(u"^on "_s)).size(), (2000 - 40) * 5);
    QCOMPARE(window.sound->log.constFirst(), u"on 72 at 0"_s);
}

void TestLongWork::cancelButtonStopsTheWork()
{
    QWidget parent;
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    ProgressDialog progress(&parent, u"work"_s, 1000);
    QProgressDialog *dialog = nullptr;
    // Work that is still going after a while shows the dialog.
    for (int done = 0; done < 1000 && !dialog; ++done) {
        QVERIFY(progress.advance(done));
        QTest::qSleep(5);
        dialog = parent.findChild<QProgressDialog *>();
        if (dialog && !dialog->isVisible())
            dialog = nullptr;
    }
    QVERIFY(dialog);
    QPushButton *cancel = dialog->findChild<QPushButton *>();
    QVERIFY(cancel);
    QCOMPARE(cancel->text(), u"キャンセル"_s);
    QTest::mouseClick(cancel, Qt::LeftButton);
    QTest::qSleep(50);
    QVERIFY(!progress.advance(1000));
}

QTEST_MAIN(TestLongWork)
#include "tst_longwork.moc"
