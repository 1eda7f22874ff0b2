// Every way into the score's text besides the keys that type ends listening and playback first,
// as typing does: the text's context menu, undo and redo by key, a dropped text and a middle
// click's paste; copying from that menu leaves both running.
#include "controls/memo.h"
#include "tests/support/formfixture.h"
#include "tests/support/memoroutes.h"

#include <QClipboard>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString score = u" ド(４:ふ) レ(４:す)"_s;
const QString added = u" ミ(５:ふ)"_s;

} // namespace

class ScoreRoutesTest : public QObject {
    Q_OBJECT
private slots:
    void routeEndsWhatRuns_data();
    void routeEndsWhatRuns();
};

void ScoreRoutesTest::routeEndsWhatRuns_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<bool>("listening"); // otherwise playing
    QTest::addColumn<QString>("after"); // the score once the route is taken; empty: unchanged

    // Before each route the score is `score` + `added`, `added` written last, the first note
    // selected and the clipboard holding a note.
    const struct {
        const char *name;
        QString route;
        QString after;
    } routes[] = {
        { "menu undo", u"edit-undo"_s, score },
        { "menu redo", u"edit-redo"_s, score + added },
        { "menu cut", u"edit-cut"_s, u"  レ(４:す)"_s + added },
        { "menu delete", u"edit-delete"_s, u"  レ(４:す)"_s + added },
        { "menu paste", u"edit-paste"_s, u" ソ(６:ふ) レ(４:す)"_s + added },
        { "menu copy", u"edit-copy"_s, QString() },
        { "undo key", u"undo key"_s, score },
        { "redo key", u"redo key"_s, score + added },
        { "drop", u"drop"_s, u"ソ(６:ふ) ド(４:ふ) レ(４:す)"_s + added },
        { "drag out as a move", u"drag out"_s, u"  レ(４:す)"_s + added },
        { "drag out as a copy", u"drag out copy"_s, QString() },
        { "drag to the end", u"drag to the end"_s, u"  レ(４:す)"_s + added + u"ド(４:ふ)"_s },
        { "middle click", u"middle click"_s, u"ソ(６:ふ) ド(４:ふ) レ(４:す)"_s + added },
    };
    for (const auto &row : routes) {
        QTest::addRow("%s while listening", row.name) << row.route << true << row.after;
        QTest::addRow("%s while playing", row.name) << row.route << false << row.after;
    }
}

void ScoreRoutesTest::routeEndsWhatRuns()
{
    QFETCH(QString, route);
    QFETCH(bool, listening);
    QFETCH(QString, after);

    FormFixture window;
    QVERIFY(window.showActive());
    Memo &memo = *window.memo();
    memo.setFocus();
    memo.loadText(score);
    QTextCursor end(memo.document());
    end.movePosition(QTextCursor::End);
    end.insertText(added);
    const bool redoing = route.contains(u"redo");
    if (redoing)
        memo.undo();
    QTextCursor firstNote(memo.document());
    firstNote.setPosition(1);
    firstNote.setPosition(7, QTextCursor::KeepAnchor);
    memo.setTextCursor(firstNote);
    QGuiApplication::clipboard()->setText(u"ソ(６:ふ)"_s);
    const QString before = memo.text();

    auto *listen1 = window.control<QAction>(u"listen1"_s);
    if (listening) {
        listen1->trigger();
        QVERIFY(window.input->listening);
    } else {
        window.trigger("play1");
        QVERIFY(!window.sound->log.isEmpty());
    }

    const RouteTaken taken = takeRoute(memo, route, u"ソ(６:ふ)"_s);
    if (taken == RouteTaken::NotOnThisPlatform)
        QSKIP(
            "This platform keeps no mouse selection, or runs no drag (see tst_scoreroutes_drags)");
    QCOMPARE(taken, RouteTaken::Yes);

    const bool edits = !after.isEmpty();
    QCOMPARE(memo.text(), edits ? after : before);
    if (listening) {
        QCOMPARE(!listen1->isChecked(), edits);
        QCOMPARE(window.input->log.contains(u"stop"_s), edits);
    } else {
        QCOMPARE(window.sound->log.contains(u"silence"_s), edits);
        QCOMPARE(memo.extraSelections().isEmpty(), edits);
    }
    if (!edits) {
        if (listening)
            listen1->trigger();
        else
            window.trigger("stop1");
    }
    memo.setModified(false);
}

QTEST_MAIN(ScoreRoutesTest)
#include "tst_scoreroutes.moc"
