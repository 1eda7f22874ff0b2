// The main window as a person sees it: geometry, captions, hints, names, focus order, menus,
// minimum size and the About text.
#include "app/Unit1.h"
#include "app/applicationtitle.h"
#include "tests/support/formfixture.h"
#include "text/cp932.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

using namespace Qt::Literals::StringLiterals;

namespace {

// Adds two shortcuts to FormFixture: client() gives the form's central widget, whose size the
// tests treat as the client area, apart from the window frame.
struct Window : FormFixture {
    QWidget *client() const { return form.centralWidget(); }
    // Position and size inside the control's parent.
    QRect geometryOf(const QString &name) const { return control(name)->geometry(); }
};

} // namespace

// Each private slot is a test. A slot ending in _data fills rows for the slot of the same name
// without the suffix, and QTest runs that slot once per row, with QFETCH reading the row's
// columns.
class TestWindow : public QObject {
    Q_OBJECT
private slots:
    void startState();
    void controlGeometry_data();
    void controlGeometry();
    void buttonsCaptionsAndHints_data();
    void buttonsCaptionsAndHints();
    void disabledKeyModeButtonShowsHint();
    void pictureButtonsNeverTakeFocus();
    void iconsAreTheirFiles_data();
    void iconsAreTheirFiles();
    void menuBarExtensionShowsTheStylesArrow();
    void focusOrder();
    void menuItems_data();
    void menuItems();
    void accessKeyOpensMenuFromScore_data();
    void accessKeyOpensMenuFromScore();
    void editMenuActsOnScoreWhateverHasFocus();
    void growingGivesTextAreaTheRoom();
    void minimumSize_data();
    void minimumSize();
    void aboutText();
    void applicationTitle_data();
    void applicationTitle();
    void aboutBoxCaptionIsApplicationTitle();
};

void TestWindow::startState()
{
    Window window;
    QVERIFY(window.showActive());
    QCOMPARE(window.form.windowTitle(), u"Vintrope"_s);
    QCOMPARE(window.client()->size(), QSize(560, 360));
    QVERIFY(!window.form.windowIcon().isNull());
    auto *memo = window.memo();
    QCOMPARE(memo->text(), QString());
    QVERIFY(!memo->isModified());
    // The memo starts with focus, not the grid. focusOrder depends on this: its first Tab leaves
    // the memo for SG1 and its tenth brings focus back to Memo1.
    QVERIFY(memo->hasFocus());
    auto *grid = window.grid();
    QCOMPARE(grid->currentColumn(), 1);
    QCOMPARE(grid->currentRow(), 1);
    QCOMPARE(grid->cell(0, 0), u"Mj"_s);
    QCOMPARE(window.control<QPushButton>(u"Button1"_s)->text(), u"Minor"_s);
    QCOMPARE(window.client()->font().pixelSize(), 16);
    // QFontInfo reports the family that was actually resolved, so this fails if the named family
    // is missing and a fallback font stands in for it.
    QCOMPARE(QFontInfo(window.client()->font()).family(), u"IPAPGothic"_s);
}

// Each rectangle is relative to the control's parent. Memo1 and Panel1 stack to the 360-pixel
// client height (280 + 80). SG1 and Panel2 lie side by side in 337 + 223 = 560. Buttons fall in
// columns at x 8, 60, 112 and 168, in rows 24 pixels apart at y 4, 28 and 52.
void TestWindow::controlGeometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("Memo1") << "Memo1" << QRect(0, 0, 560, 280);
    QTest::newRow("Panel1") << "Panel1" << QRect(0, 280, 560, 80);
    QTest::newRow("SG1") << "SG1" << QRect(0, 0, 337, 80);
    QTest::newRow("Panel2") << "Panel2" << QRect(337, 0, 223, 80);
    QTest::newRow("Button7") << "Button7" << QRect(8, 4, 49, 23);
    QTest::newRow("Button8") << "Button8" << QRect(8, 28, 49, 23);
    QTest::newRow("Button5") << "Button5" << QRect(8, 52, 49, 23);
    QTest::newRow("Button1") << "Button1" << QRect(60, 4, 49, 23);
    QTest::newRow("Button9") << "Button9" << QRect(60, 28, 49, 23);
    QTest::newRow("Button6") << "Button6" << QRect(60, 52, 49, 23);
    QTest::newRow("SpeedButton1") << "SpeedButton1" << QRect(112, 4, 23, 22);
    QTest::newRow("SpeedButton2") << "SpeedButton2" << QRect(112, 28, 23, 22);
    QTest::newRow("SpeedButton3") << "SpeedButton3" << QRect(112, 52, 23, 22);
    QTest::newRow("Button4") << "Button4" << QRect(168, 4, 49, 23);
    QTest::newRow("Button3") << "Button3" << QRect(168, 28, 49, 23);
    QTest::newRow("Button2") << "Button2" << QRect(168, 52, 49, 23);
}

void TestWindow::controlGeometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    Window window;
    QVERIFY(window.showActive());
    QCOMPARE(window.geometryOf(name), geometry);
}

// An empty hint means the button must have no tooltip at all. Button1's row is also the one whose
// button the test expects to be disabled.
void TestWindow::buttonsCaptionsAndHints_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::newRow("Button7") << "Button7"
                             << "Over"
                             << "Over Blow & Draw による半音上げ";
    QTest::newRow("Button8") << "Button8"
                             << "Bend"
                             << "Blow & Draw Bend による半音下げ";
    QTest::newRow("Button5") << "Button5"
                             << "改行"
                             << "";
    QTest::newRow("Button1") << "Button1"
                             << "Minor"
                             << "Major/Minorの切り替え";
    QTest::newRow("Button9") << "Button9"
                             << "説明"
                             << "説明文の挿入";
    QTest::newRow("Button6") << "Button6"
                             << "コピー"
                             << "作成文書をすべてコピー";
    QTest::newRow("Button4") << "Button4"
                             << "開く"
                             << "";
    QTest::newRow("Button3") << "Button3"
                             << "保存"
                             << "";
    QTest::newRow("Button2") << "Button2"
                             << "終了"
                             << "";
}

void TestWindow::buttonsCaptionsAndHints()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    Window window;
    auto *button = window.control<QPushButton>(name);
    QVERIFY(button);
    QCOMPARE(button->text(), caption);
    QCOMPARE(button->toolTip(), hint);
    // Every button needs an accessible name, even the ones whose tooltip is empty.
    QVERIFY(!button->accessibleName().isEmpty());
    // Button1 is the only button expected to be disabled; every other row expects an enabled
    // button.
    QCOMPARE(button->isEnabled(), name != u"Button1");
}

// The ToolTip help event is sent straight to the button instead of moving the mouse over it.
// QTRY_COMPARE then polls, because the tip may show only after further event processing.
void TestWindow::disabledKeyModeButtonShowsHint()
{
    Window window;
    QVERIFY(window.showActive());
    auto *keyMode = window.control<QPushButton>(u"Button1"_s);
    // QHelpEvent takes both positions: (5,5) inside the button and the same point mapped to screen
    // coordinates.
    QHelpEvent hover(QEvent::ToolTip, QPoint(5, 5), keyMode->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(keyMode, &hover);
    QTRY_COMPARE(QToolTip::text(), u"Major/Minorの切り替え"_s);
    QToolTip::hideText();
    // A click on it does nothing.
    QTest::mouseClick(keyMode, Qt::LeftButton);
    QCOMPARE(window.memo()->text(), QString());
    QCOMPARE(keyMode->text(), u"Minor"_s);
}

void TestWindow::iconsAreTheirFiles_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("file");
    // A null control name stands for the window's own icon; the other rows name a tool button.
    QTest::newRow("window") << QString() << u":/vintrope.xpm"_s;
    QTest::newRow("eighth") << u"SpeedButton1"_s << u":/eighth_note.xpm"_s;
    QTest::newRow("quarter") << u"SpeedButton2"_s << u":/quarter_note.xpm"_s;
    QTest::newRow("half") << u"SpeedButton3"_s << u":/half_note.xpm"_s;
}

// Each icon shows its XPM file's image, pixel for pixel, as Qt's own reader reads the file.
void TestWindow::iconsAreTheirFiles()
{
    QFETCH(QString, control);
    QFETCH(QString, file);
    Window window;
    const QIcon icon = control.isEmpty() ? window.form.windowIcon()
                                         : window.control<QToolButton>(control)->icon();
    // The expected image comes from decoding the resource with QImage. Both sides are converted to
    // ARGB32, so a difference in pixel format alone cannot fail the comparison.
    const QImage expected = QImage(file).convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!expected.isNull());
    // The pixmap is asked for at the file's own size, so no scaling takes part in the comparison.
    QCOMPARE(
        icon.pixmap(expected.size()).toImage().convertToFormat(QImage::Format_ARGB32), expected);
}

// The arrow of a menu bar too narrow for its menus is the style's own, though the style the
// window sets up reads it only when the button shows.
void TestWindow::menuBarExtensionShowsTheStylesArrow()
{
    // The Window is built first so that the application style it sets up is in place before the
    // standalone menu bar is created and shown.
    Window window;
    QMenuBar bar;
    for (const QString &title : { u"ファイル"_s, u"編集"_s, u"再生"_s, u"ヘルプ"_s })
        bar.addMenu(title)->addAction(title);
    // At 40x30 the four titles cannot fit, so Qt shows its extension button, which is found by
    // Qt's internal object name.
    bar.resize(40, 30);
    bar.show();
    auto *extension = bar.findChild<QToolButton *>(u"qt_menubar_ext_button"_s);
    QVERIFY(extension);
    QTRY_VERIFY(extension->isVisible());
    // The application style must be a QProxyStyle. The expected arrow is taken from its base
    // style, so this passes only if the button ends up with the base style's icon.
    const auto *style = qobject_cast<QProxyStyle *>(QApplication::style());
    QVERIFY(style);
    const QSize size(16, 16);
    const QImage expected = style->baseStyle()
                                ->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton)
                                .pixmap(size)
                                .toImage();
    QVERIFY(!expected.isNull());
    QCOMPARE(extension->icon().pixmap(size).toImage(), expected);
}

void TestWindow::pictureButtonsNeverTakeFocus()
{
    Window window;
    QVERIFY(window.showActive());
    auto *grid = window.grid();
    // Focus goes to the grid first. Each click on a speed button must then leave it there, because
    // these buttons refuse focus.
    grid->setFocus();
    for (const QString &name : { u"SpeedButton1"_s, u"SpeedButton2"_s, u"SpeedButton3"_s }) {
        auto *button = window.control<QToolButton>(name);
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        QVERIFY(!button->autoRaise());
        QVERIFY(!button->accessibleName().isEmpty());
        QCOMPARE(button->icon().pixmap(16, 16).size(), QSize(16, 16));
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(grid->hasFocus());
    }
    // The memo's text is checked once, after all three clicks, so it reflects their combined
    // output in click order.
    QCOMPARE(window.memo()->text(), u"-------"_s);
}

// Tab is pressed ten times from the starting focus, recording where focus lands each time. Ending
// on Memo1 means the chain is a closed cycle of ten widgets. Disabled Button1 and the NoFocus
// speed buttons are absent from it.
void TestWindow::focusOrder()
{
    Window window;
    QVERIFY(window.showActive());
    const QStringList expected { u"SG1"_s, u"Button7"_s, u"Button8"_s, u"Button5"_s, u"Button9"_s,
        u"Button6"_s, u"Button4"_s, u"Button3"_s, u"Button2"_s, u"Memo1"_s };
    QStringList visited;
    for (int i = 0; i < expected.size(); ++i) {
        // Each Tab goes to whatever holds focus at that moment, so every press continues from
        // where the last one left off.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, expected);
}

// Items are object names in menu order, and captions their texts, with '&' marking the access key.
// export1 appears both as an item of File1 and as a menu row of its own.
void TestWindow::menuItems_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("menuCaption");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("File1") << "File1"
                           << "ファイル(&File)"
                           << QStringList { u"Load1"_s, u"import1"_s, u"Save1"_s, u"export1"_s,
                                  u"print1"_s, u"eXit1"_s }
                           << QStringList { u"開く(&Open)"_s, u"読み込み(&Import)..."_s,
                                  u"保存(&Save)"_s, u"書き出し(&Export)"_s, u"印刷(&Print)..."_s,
                                  u"終了(e&Xit)"_s };
    QTest::newRow("export1") << "export1"
                             << "書き出し(&Export)"
                             << QStringList { u"exportMusicXml1"_s, u"exportMidi1"_s,
                                    u"exportPdf1"_s }
                             << QStringList { u"MusicXML(&M)..."_s, u"MIDI(&I)..."_s,
                                    u"PDF(&D)..."_s };
    QTest::newRow("Edit1") << "Edit1"
                           << "編集(&Edit)"
                           << QStringList { u"Cut1"_s, u"Copy2"_s, u"Past1"_s, u"Delete1"_s,
                                  u"Selectall1"_s, u"copyWestern1"_s, u"pasteWestern1"_s,
                                  u"transpose1"_s, u"rest1"_s }
                           << QStringList { u"切り取り(cu&T)"_s, u"コピー(&Copy)"_s,
                                  u"貼付け(&Past)"_s, u"削除(&Delete)"_s, u"全選択(&Select all)"_s,
                                  u"欧米式タブでコピー(&W)"_s, u"欧米式タブを貼付け(&V)"_s,
                                  u"移調(&R)..."_s, u"休符(&Q)"_s };
    QTest::newRow("N1") << "N1"
                        << "長短(&M)" << QStringList { u"maJor1"_s, u"miNor1"_s }
                        << QStringList { u"メジャー(ma&Jor)"_s, u"マイナー(mi&Nor)"_s };
    QTest::newRow("P1") << "P1"
                        << "再生(&Play)"
                        << QStringList { u"noMicrophone1"_s, u"noSound1"_s, u"play1"_s, u"stop1"_s,
                               u"clickSound1"_s, u"tempo1"_s, u"harpKey1"_s, u"listen1"_s,
                               u"practice1"_s, u"metronome1"_s, u"loop1"_s, u"practiceSpeed1"_s,
                               u"faster1"_s, u"callAndResponse1"_s, u"concertPitch1"_s,
                               u"bendMeter1"_s }
                        << QStringList { u"マイクが使えません: "_s, u"音が出ません: "_s,
                               u"再生(&Play)"_s, u"停止(&Stop)"_s, u"クリックで音を出す(&Click)"_s,
                               u"テンポ(&Tempo)..."_s, u"ハーモニカのキー(&Key)"_s,
                               u"聴いて書く(&Listen)"_s, u"練習(&Practice)"_s,
                               u"メトロノーム(&Metronome)"_s, u"繰り返し(&Loop)"_s,
                               u"練習の速さ(&Speed)..."_s, u"だんだん速く(&Faster)"_s,
                               u"まねして吹く(&Call and response)"_s, u"基準ピッチ(&A)..."_s,
                               u"ベンドメーター(&Bend meter)..."_s };
    QTest::newRow("H1") << "H1"
                        << "その他(&H)" << QStringList { u"About1"_s }
                        << QStringList { u"&About"_s };
}

void TestWindow::menuItems()
{
    QFETCH(QString, menu);
    QFETCH(QString, menuCaption);
    QFETCH(QStringList, items);
    QFETCH(QStringList, captions);
    Window window;
    auto *qmenu = window.control<QMenu>(menu);
    QVERIFY(qmenu);
    QCOMPARE(qmenu->title(), menuCaption);
    QStringList names;
    QStringList texts;
    const QList<QAction *> actions = qmenu->actions();
    // Separators are QActions too and would show up as extra entries with empty names, so the
    // expected lists allow none.
    for (const QAction *action : actions) {
        names << action->objectName();
        texts << action->text();
        // No menu action may carry a keyboard shortcut. QVERIFY2 names the offending action in the
        // failure message.
        QVERIFY2(action->shortcut().isEmpty(), qPrintable(action->objectName()));
    }
    QCOMPARE(names, items);
    QCOMPARE(texts, captions);
}

// Each row pairs Alt plus a letter with the object name of the top-level menu it must open. P1 has
// no row here.
void TestWindow::accessKeyOpensMenuFromScore_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("menu");
    QTest::newRow("Alt+F") << int(Qt::Key_F) << "File1";
    QTest::newRow("Alt+E") << int(Qt::Key_E) << "Edit1";
    QTest::newRow("Alt+M") << int(Qt::Key_M) << "N1";
    QTest::newRow("Alt+H") << int(Qt::Key_H) << "H1";
}

void TestWindow::accessKeyOpensMenuFromScore()
{
    QFETCH(int, key);
    QFETCH(QString, menu);
    Window window;
    QVERIFY(window.showActive());
    QVERIFY(window.memo()->hasFocus());
    // The key is delivered to the window as the windowing system would deliver it, so it goes
    // through normal key handling while the memo holds focus.
    QTest::keyClick(window.form.windowHandle(), Qt::Key(key), Qt::AltModifier);
    auto *opened = window.control<QMenu>(menu);
    QTRY_VERIFY(opened->isVisible());
    opened->close();
    // The memo stays empty: Alt plus a letter must open the menu without typing the letter.
    QCOMPARE(window.memo()->text(), QString());
}

// Every Edit action is triggered while the grid holds focus, and each must still act on the memo's
// text.
void TestWindow::editMenuActsOnScoreWhateverHasFocus()
{
    Window window;
    QVERIFY(window.showActive());
    auto *memo = window.memo();
    auto *grid = window.grid();
    memo->loadText(u"one two"_s);
    grid->setFocus();
    auto trigger = [&](const QString &name) { window.control<QAction>(name)->trigger(); };

    trigger(u"Selectall1"_s);
    QCOMPARE(memo->textCursor().selectedText(), u"one two"_s);
    trigger(u"Copy2"_s);
    QCOMPARE(QGuiApplication::clipboard()->text(), u"one two"_s);
    trigger(u"Cut1"_s);
    QCOMPARE(memo->text(), QString());
    // Cut counts as an edit, so the memo is marked modified even though its text is now empty.
    QVERIFY(memo->isModified());
    trigger(u"Past1"_s);
    // Each paste inserts the clipboard at the cursor, which sits after the text the first paste
    // added. So two pastes give "one two" twice with nothing between them.
    trigger(u"Past1"_s);
    QCOMPARE(memo->text(), u"one twoone two"_s);
    // A marker goes on the clipboard so the check after Delete1 shows that delete removes the
    // selection without copying it.
    QGuiApplication::clipboard()->setText(u"kept"_s);
    trigger(u"Selectall1"_s);
    trigger(u"Delete1"_s);
    QCOMPARE(memo->text(), QString());
    QCOMPARE(QGuiApplication::clipboard()->text(), u"kept"_s);
    QVERIFY(grid->hasFocus());
}

// Growing the form by 200x100 must give all the extra height to Memo1 (280 + 100 = 380) and all
// the extra width to Panel2 (223 + 200 = 423). SG1 keeps 337, and Button2 keeps its place inside
// Panel2.
void TestWindow::growingGivesTextAreaTheRoom()
{
    Window window;
    QVERIFY(window.showActive());
    const QSize extra(200, 100);
    window.form.resize(window.form.size() + extra);
    QTRY_COMPARE(window.client()->size(), QSize(760, 460));
    QCOMPARE(window.geometryOf(u"Memo1"_s), QRect(0, 0, 760, 380));
    QCOMPARE(window.geometryOf(u"Panel1"_s), QRect(0, 380, 760, 80));
    QCOMPARE(window.geometryOf(u"SG1"_s), QRect(0, 0, 337, 80));
    QCOMPARE(window.geometryOf(u"Panel2"_s), QRect(337, 0, 423, 80));
    QCOMPARE(window.geometryOf(u"Button2"_s), QRect(168, 52, 49, 23));
}

// The result raises each dimension separately to at least 560x360. For example, a request of
// 400x500 becomes 560x500, and 800x600 is kept as it is.
void TestWindow::minimumSize_data()
{
    QTest::addColumn<QSize>("request"); // client size asked for
    QTest::addColumn<QSize>("result");
    QTest::newRow("both smaller") << QSize(300, 200) << QSize(560, 360);
    QTest::newRow("only narrower") << QSize(400, 500) << QSize(560, 500);
    QTest::newRow("only lower") << QSize(700, 100) << QSize(700, 360);
    QTest::newRow("larger kept") << QSize(800, 600) << QSize(800, 600);
}

void TestWindow::minimumSize()
{
    QFETCH(QSize, request);
    QFETCH(QSize, result);
    Window window;
    QVERIFY(window.showActive());
    // The frame is everything outside the central widget, so adding it to a client size gives the
    // form size that yields that client size.
    const QSize frame = window.form.size() - window.client()->size();
    // The form first goes to 800x600 so that each request starts from a size above the minimum and
    // is a real shrink where it asks for one.
    window.form.resize(QSize(800, 600) + frame);
    window.form.resize(request + frame);
    QTRY_COMPARE(window.client()->size(), result);
}

void TestWindow::aboutText()
{
    // The checks run on CP932 bytes, so they hold for the text as encoded rather than for the
    // QString alone.
    const QByteArray bytes = cp932::encode(TForm1::aboutText()).bytes;
    const qsizetype gap = bytes.indexOf("\r\r");
    QVERIFY(gap > 0);
    QVERIFY(!bytes.contains('\n'));
    // Exactly two carriage returns, together with finding "\r\r", means they are adjacent. The
    // text therefore has exactly one blank-line break and no other line breaks.
    QCOMPARE(bytes.count('\r'), 2);
    QVERIFY(
        bytes.left(gap).endsWith(cp932::encode(u"専用、楽譜の読めない人のための楽譜作成"_s).bytes));
    // gap + 2 skips both carriage returns, so the credit starts right after the blank line.
    const QByteArray credit = bytes.mid(gap + 2);
    QVERIFY(credit.startsWith(cp932::encode(u"企画制作："_s).bytes));
    const QByteArray colon = cp932::encode(u"："_s).bytes;
    QVERIFY(credit.indexOf(colon, colon.size()) > 0);
    QVERIFY(credit.endsWith(QByteArray(VINTROPE_HOMEPAGE)));
}

// Rows trace the rule: take the name after the last '/', drop everything from its first dot, keep
// the first letter and lower the rest. "/a.b/MyApp.x.exe" gives "MyApp" and then "Myapp". The dot
// in folder "a.b" has no effect.
void TestWindow::applicationTitle_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("title");
    QTest::newRow("installed program") << "/usr/bin/vintrope"
                                       << "vintrope";
    QTest::newRow("first letter kept as it is") << "/opt/Vintrope"
                                                << "Vintrope";
    QTest::newRow("later letters lowered") << "/opt/VINTROPE"
                                           << "Vintrope";
    QTest::newRow("everything from the first dot dropped") << "/a.b/MyApp.x.exe"
                                                           << "Myapp";
    QTest::newRow("no folder") << "vintrope"
                               << "vintrope";
}

void TestWindow::applicationTitle()
{
    QFETCH(QString, program);
    QFETCH(QString, title);
    // The :: prefix reaches the free function, which the test slot of the same name would
    // otherwise hide inside this member.
    QCOMPARE(::applicationTitle(program), title);
}

// After About1 is triggered, the fixture's prompt log must hold exactly one "inform" entry: the
// caption, '|', then the About text. The caption is derived from this test binary's own path, not
// from a fixed name.
void TestWindow::aboutBoxCaptionIsApplicationTitle()
{
    Window window;
    window.control<QAction>(u"About1"_s)->trigger();
    QCOMPARE(window.prompts->log,
        QStringList { u"inform " + ::applicationTitle(QCoreApplication::applicationFilePath())
            + u'|' + TForm1::aboutText() });
}

// QTEST_MAIN supplies main, which creates the application object and runs every test slot. The moc
// include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestWindow)
#include "tst_window.moc"
