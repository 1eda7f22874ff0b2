/*
 * Builds the main window, wires its controls and menus to the score, chart, file, playback,
 * listening and practice code, and keeps that code's helper objects alive. The constructor must
 * make the controls before the player, the listener and the practice driver, because they are
 * handed Memo1 and SG1. It must make those three before the menus, because the play menu connects
 * to their signals. Each button, menu item, chart press and the Escape shortcut reaches its
 * handler through run(). A window close and a session logoff both ask FormCloseQuery through
 * run(), and each then accepts or refuses the close.
 */
#include "app/Unit1.h"

#include "app/applicationtitle.h"
#include "app/soundstart.h"
#include "app/tuneimport.h"
#include "charts/chartmodes.h"
#include "charts/chartstate.h"
#include "charts/chartview.h"
#include "controls/bevelpanel.h"
#include "controls/commanderror.h"
#include "controls/deferrediconstyle.h"
#include "controls/japanesefont.h"
#include "controls/memo.h"
#include "controls/speedbutton.h"
#include "controls/stringgrid.h"
#include "controls/xpmicon.h"
#include "export/midifile.h"
#include "export/musicxml.h"
#include "export/printedscore.h"
#include "export/scoretitle.h"
#include "files/exportcommands.h"
#include "files/savedbytes.h"
#include "files/scorecommands.h"
#include "files/textfilename.h"
#include "hearing/livelistening.h"
#include "listen/heardmark.h"
#include "listen/listening.h"
#include "notation/charttables.h"
#include "notation/harmonicakey.h"
#include "notation/marks.h"
#include "play/scoreplayer.h"
#include "practice/bendmeter.h"
#include "practice/practising.h"
#include "practice/resultdialog.h"
#include "score/editcommands.h"
#include "score/entryplan.h"
#include "score/notetoken.h"
#include "score/scoremarks.h"
#include "score/transposecommand.h"
#include "score/westerntab.h"
#include "session/session.h"
#include "sound/livesound.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSessionManager>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Lower bound of the central widget's size; FormCreate resizes the window to its minimum size
// hint, which this minimum feeds, so it also fixes the opening size.
constexpr int clientWidth = 560;
constexpr int clientHeight = 360;
// Panel1's fixed height: the button rows start at tops 4, 28 and 52, and the lowest row of
// 23-pixel buttons ends at 75, inside 80.
constexpr int panelHeight = 80;
// SG1 keeps this width and Panel2 takes the rest; at the 560-pixel minimum that leaves 223, enough
// for the last button column at 168 plus 49 = 217.
constexpr int gridWidth = 337;
// Push buttons stand in columns at lefts 8, 60 and 168, so 49 wide leaves a 3-pixel gap, e.g. 8 +
// 49 = 57 before 60; speed buttons sit in the column at 112.
constexpr QSize pushButtonSize(49, 23);
constexpr QSize speedButtonSize(23, 22);

// Shared by the open and the save dialog; the open dialog also gets "*.txt" as its default
// pattern.
const QString dialogFilter = QStringLiteral("*.txt (*)");
// The first entry lists every importable extension at once, so all supported files show before a
// format is picked.
const QString importFilter = QStringLiteral("楽譜 (*.mid *.midi *.musicxml *.xml *.mxl *.abc);;"
                                            "MIDI (*.mid *.midi);;"
                                            "MusicXML (*.musicxml *.xml *.mxl);;"
                                            "ABC (*.abc)");
// Each export kind pairs the save dialog's filter with the extension files::exportScore is given.
const files::ExportKind musicXmlExport { QStringLiteral("MusicXML (*.musicxml)"),
    QStringLiteral(".musicxml") };
const files::ExportKind midiExport { QStringLiteral("MIDI (*.mid)"), QStringLiteral(".mid") };
const files::ExportKind pdfExport { QStringLiteral("PDF (*.pdf)"), QStringLiteral(".pdf") };
// Used outside exportScore: RecordDialog1 takes its filter, and saveRecord1Click its extension.
const files::ExportKind recordExport { QStringLiteral("CSV (*.csv)"), QStringLiteral(".csv") };

// The labels of the progress dialogs of long work.
const QString exportingMusicXml = QStringLiteral("MusicXML を書き出しています…");
const QString exportingPdf = QStringLiteral("PDF を書き出しています…");
const QString printing = QStringLiteral("印刷しています…");

// Registers japaneseFont as the substitute for the named family, so where that family is missing,
// text still finds Japanese glyphs; a pixel size keeps the text the same height whatever the
// screen's DPI.
QFont windowFont()
{
    const QString family = QStringLiteral("ＭＳ Ｐゴシック");
    QFont::insertSubstitution(family, japaneseFont);
    QFont font(family);
    font.setPixelSize(16);
    return font;
}

// Passes a print's progress on, and calls the print job off when it is cancelled, while its pages
// are being painted: what is already painted is then never printed.
class AbortPrintOnCancel : public Progress {
public:
    // Holds references only: the progress and the printer must outlive it, as they do in
    // print1Click, where all three are locals of one scope.
    AbortPrintOnCancel(Progress &progress, QPrinter &printer)
        : m_progress(progress), m_printer(printer)
    {
    }
    // True means go on; on the first false, an active job is aborted and the false is passed back
    // so the painting learns of the cancel too.
    bool advance(qint64 done) override
    {
        if (m_progress.advance(done))
            return true;
        if (m_printer.printerState() == QPrinter::Active)
            m_printer.abort();
        return false;
    }

private:
    Progress &m_progress;
    QPrinter &m_printer;
};

// Caption of plain message boxes and of the error box.
QString title()
{
    // Recomputed on each call from the executable's path, so every box shows the same caption.
    return applicationTitle(QApplication::applicationFilePath());
}

} // namespace

// Each empty argument is replaced by its default; the default prompts are parented to this window.
TForm1::TForm1(std::unique_ptr<UserPrompts> prompts, std::unique_ptr<sound::SoundOutput> sound,
    std::unique_ptr<hearing::SoundInput> input, QWidget *parent)
    : QMainWindow(parent),
      m_prompts(prompts ? std::move(prompts) : std::make_unique<DialogPrompts>(this)),
      m_session(std::make_unique<session::Session>()),
      m_input(input ? std::move(input) : std::make_unique<hearing::LiveListening>())
{
    useDeferredIconStyle();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Vintrope"));
    setWindowIcon(xpmIcon(QStringLiteral(":/vintrope.xpm")));
    // The window's background takes the button colour, so the panels and the area around the
    // buttons match them.
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, windowPalette.color(QPalette::Button));
    setPalette(windowPalette);

    // Must come before the player, the listener and the practice driver, which are handed *Memo1
    // and *SG1.
    createControls();
    if (!sound) {
        auto live = std::make_unique<sound::LiveSound>();
        // The reference is taken before ownership moves into sound; moving the unique_ptr does not
        // move the LiveSound, so it stays valid.
        startSoundAfterFirstPaint(*live, *this);
        sound = std::move(live);
    }
    // The player now owns the sound output; listening and practising are given m_player->output()
    // by reference rather than a sound of their own.
    m_player = std::make_unique<play::ScorePlayer>(
        std::move(sound), *m_session, *Memo1, *m_prompts, title());
    // The listener's heard notes enter the score through score::enterPlan, under a progress label,
    // instead of through a click on the chart.
    m_listening = std::make_unique<listen::Listening>(*m_input, m_player->output(), *m_session,
        *Memo1, *SG1, *m_prompts, title(), [this](const notation::EntryPlan &heard) {
            score::enterPlan(
                *Memo1, heard, *m_prompts, QStringLiteral("聞こえた音を書いています…"));
        });
    // While practising, the chart marks the cell of the note being judged; a null note clears the
    // mark.
    m_practising = std::make_unique<practice::Practising>(*m_input, m_player->output(), *m_session,
        *Memo1, *m_prompts, title(), [this](const practice::WrittenNote *note) {
            SG1->setMarkedCell(
                note ? listen::shownCell(*SG1, note->cell, note->keyMode) : std::nullopt);
        });
    connect(Memo1, &Memo::aboutToEdit, m_session.get(), &session::Session::aboutToEditScore);
    // After m_listening, m_practising and m_player exist, since createPlayMenu connects to their
    // signals.
    createMenus();
    OpenDialog1 = std::make_unique<FileDialog>(
        *m_prompts, UserPrompts::FileMode::Open, dialogFilter, QStringLiteral("*.txt"));
    SaveDialog1
        = std::make_unique<FileDialog>(*m_prompts, UserPrompts::FileMode::Save, dialogFilter);
    ImportDialog1
        = std::make_unique<FileDialog>(*m_prompts, UserPrompts::FileMode::Open, importFilter);
    // startBeside is given the open dialog, so the import dialog is tied to it.
    ImportDialog1->startBeside(*OpenDialog1);
    RecordDialog1 = std::make_unique<FileDialog>(
        *m_prompts, UserPrompts::FileMode::Save, recordExport.filter);

    // A logoff or shutdown reaches commitData, which asks the same unsaved-changes question as a
    // close.
    connect(qApp, &QGuiApplication::commitDataRequest, this, &TForm1::commitData);

    // Last, once every control, dialog and helper exists.
    FormCreate();
}

// Members are destroyed in reverse declaration order, so the bend meter, practising and listening,
// all given m_input by reference, go before m_input and m_player; the widgets belong to the
// QMainWindow base and are deleted after all members.
TForm1::~TForm1() = default;

void TForm1::createControls()
{
    // The font set here is inherited by Memo1, SG1 and every button below it.
    auto *client = new QWidget(this);
    client->setFont(windowFont());
    client->setMinimumSize(clientWidth, clientHeight);
    setCentralWidget(client);

    Memo1 = new Memo(client);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setAccessibleName(QStringLiteral("楽譜"));
    Memo1->setFrameShape(QFrame::NoFrame);

    Panel1 = new QFrame(client);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(panelHeight);

    SG1 = new StringGrid(notation::columnCount, notation::rowCount, Panel1);
    SG1->setObjectName(QStringLiteral("SG1"));
    SG1->setAccessibleName(QStringLiteral("音階表"));
    SG1->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    SG1->setFixedWidth(gridWidth);
    // Goes through run() with the edit gate, as a chart press adds to the score; a thrown error
    // becomes an error box instead of leaving the grid's signal.
    connect(SG1, &StringGrid::cellSelecting, this,
        [this](int column, int row) { run(&TForm1::SG1SelectCell, column, row); });

    // Panel2 takes all width beside the grid (stretch 1), and its buttons are placed by absolute
    // geometry, not by a layout.
    Panel2 = new BevelPanel(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));

    auto *panelLayout = new QHBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    panelLayout->addWidget(SG1);
    panelLayout->addWidget(Panel2, 1);

    auto *clientLayout = new QVBoxLayout(client);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientLayout->setSpacing(0);
    clientLayout->addWidget(Memo1, 1);
    clientLayout->addWidget(Panel1);

    // The chart toggles only change SG1 and Button1, so they skip the edit gate and leave playback
    // and listening running.
    Button7 = addButton(
        "Button7", QStringLiteral("Over"), &TForm1::Button7Click, 8, 4, ScoreUse::LeavesText);
    Button7->setToolTip(QStringLiteral("Over Blow & Draw による半音上げ"));
    Button8 = addButton(
        "Button8", QStringLiteral("Bend"), &TForm1::Button8Click, 8, 28, ScoreUse::LeavesText);
    Button8->setToolTip(QStringLiteral("Blow & Draw Bend による半音下げ"));
    Button5 = addButton("Button5", QStringLiteral("改行"), &TForm1::Button5Click, 8, 52);
    // No handler, so it is only a label: the chart code sets its caption, which pasteWestern1Click
    // later reads as the key mode.
    Button1 = addButton("Button1", QStringLiteral("Button1"), nullptr, 60, 4);
    Button1->setToolTip(QStringLiteral("Major/Minorの切り替え"));
    Button1->setEnabled(false);
    Button9 = addButton("Button9", QStringLiteral("説明"), &TForm1::Button9Click, 60, 28);
    Button9->setToolTip(QStringLiteral("説明文の挿入"));
    Button6 = addButton(
        "Button6", QStringLiteral("コピー"), &TForm1::Button6Click, 60, 52, ScoreUse::LeavesText);
    Button6->setToolTip(QStringLiteral("作成文書をすべてコピー"));
    SpeedButton1 = addSpeedButton("SpeedButton1", QStringLiteral(":/eighth_note.xpm"),
        QStringLiteral("8分音符"), &TForm1::SpeedButton1Click, 112, 4);
    SpeedButton2 = addSpeedButton("SpeedButton2", QStringLiteral(":/quarter_note.xpm"),
        QStringLiteral("4分音符"), &TForm1::SpeedButton2Click, 112, 28);
    SpeedButton3 = addSpeedButton("SpeedButton3", QStringLiteral(":/half_note.xpm"),
        QStringLiteral("2分音符"), &TForm1::SpeedButton3Click, 112, 52);
    Button4 = addButton("Button4", QStringLiteral("開く"), &TForm1::Button4Click, 168, 4);
    Button3 = addButton(
        "Button3", QStringLiteral("保存"), &TForm1::Button3Click, 168, 28, ScoreUse::LeavesText);
    Button2 = addButton("Button2", QStringLiteral("終了"), &TForm1::Button2Click, 168, 52);

    // The chain runs score, chart, then the buttons column by column; the speed buttons are not
    // placed in it.
    setTabOrder(Memo1, SG1);
    QWidget *previous = SG1;
    for (QWidget *next :
        { Button7, Button8, Button5, Button1, Button9, Button6, Button4, Button3, Button2 }) {
        setTabOrder(previous, next);
        previous = next;
    }
}

// use is only stored in the click's connection: it decides at each click whether run() passes the
// edit gate.
QPushButton *TForm1::addButton(const char *name, const QString &caption, void (TForm1::*handler)(),
    int left, int top, ScoreUse use)
{
    auto *button = new QPushButton(caption, Panel2);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(caption);
    button->setGeometry(QRect(QPoint(left, top), pushButtonSize));
    // handler and use are captured by value; a null handler leaves the button without a click
    // connection.
    if (handler)
        connect(button, &QPushButton::clicked, this, [this, handler, use] { run(use, handler); });
    return button;
}

SpeedButton *TForm1::addSpeedButton(const char *name, const QString &glyph,
    const QString &accessibleName, void (TForm1::*handler)(), int left, int top)
{
    auto *button = new SpeedButton(xpmIcon(glyph), Panel2);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(accessibleName);
    button->setGeometry(QRect(QPoint(left, top), speedButtonSize));
    // Always the default ScoreUse::Edits: every note-length button edits the score.
    connect(button, &QToolButton::clicked, this, [this, handler] { run(handler); });
    return button;
}

void TForm1::createMenus()
{
    // The menu bar keeps the system's font, which has no Japanese; its captions then take their
    // glyphs from the window's Japanese font instead of loading a second one.
    QFont::insertSubstitution(menuBar()->font().family(), japaneseFont);
    // The ampersands in each caption mark the menu's access keys.
    QMenu *file = menuBar()->addMenu(QStringLiteral("ファイル(&File)"));
    file->setObjectName(QStringLiteral("File1"));
    addMenuItem(file, "Load1", QStringLiteral("開く(&Open)"), &TForm1::Load1Click);
    addMenuItem(file, "import1", QStringLiteral("読み込み(&Import)..."), &TForm1::import1Click);
    addMenuItem(
        file, "Save1", QStringLiteral("保存(&Save)"), &TForm1::Save1Click, ScoreUse::LeavesText);
    QMenu *exportMenu = file->addMenu(QStringLiteral("書き出し(&Export)"));
    exportMenu->setObjectName(QStringLiteral("export1"));
    // The submenu's action gets the same object name as the menu, so either can be found by it.
    exportMenu->menuAction()->setObjectName(QStringLiteral("export1"));
    addMenuItem(exportMenu, "exportMusicXml1", QStringLiteral("MusicXML(&M)..."),
        &TForm1::exportMusicXml1Click, ScoreUse::LeavesText);
    addMenuItem(exportMenu, "exportMidi1", QStringLiteral("MIDI(&I)..."), &TForm1::exportMidi1Click,
        ScoreUse::LeavesText);
    addMenuItem(exportMenu, "exportPdf1", QStringLiteral("PDF(&D)..."), &TForm1::exportPdf1Click,
        ScoreUse::LeavesText);
    addMenuItem(file, "print1", QStringLiteral("印刷(&Print)..."), &TForm1::print1Click,
        ScoreUse::LeavesText);
    addMenuItem(file, "eXit1", QStringLiteral("終了(e&Xit)"), &TForm1::eXit1Click);

    QMenu *edit = menuBar()->addMenu(QStringLiteral("編集(&Edit)"));
    edit->setObjectName(QStringLiteral("Edit1"));
    // Cut, paste and delete change the text and pass the gate; copy and select all leave it.
    addMenuItem(edit, "Cut1", QStringLiteral("切り取り(cu&T)"), &TForm1::Cut1Click);
    addMenuItem(
        edit, "Copy2", QStringLiteral("コピー(&Copy)"), &TForm1::Copy2Click, ScoreUse::LeavesText);
    addMenuItem(edit, "Past1", QStringLiteral("貼付け(&Past)"), &TForm1::Past1Click);
    addMenuItem(edit, "Delete1", QStringLiteral("削除(&Delete)"), &TForm1::Delete1Click);
    addMenuItem(edit, "Selectall1", QStringLiteral("全選択(&Select all)"), &TForm1::Selectall1Click,
        ScoreUse::LeavesText);
    addMenuItem(edit, "copyWestern1", QStringLiteral("欧米式タブでコピー(&W)"),
        &TForm1::copyWestern1Click, ScoreUse::LeavesText);
    addMenuItem(edit, "pasteWestern1", QStringLiteral("欧米式タブを貼付け(&V)"),
        &TForm1::pasteWestern1Click);
    addMenuItem(edit, "transpose1", QStringLiteral("移調(&R)..."), &TForm1::transpose1Click);
    addMenuItem(edit, "rest1", QStringLiteral("休符(&Q)"), &TForm1::rest1Click);

    QMenu *keyMode = menuBar()->addMenu(QStringLiteral("長短(&M)"));
    keyMode->setObjectName(QStringLiteral("N1"));
    // Both switch the chart and, given Memo1, also the score.
    addMenuItem(keyMode, "maJor1", QStringLiteral("メジャー(ma&Jor)"), &TForm1::maJor1Click);
    addMenuItem(keyMode, "miNor1", QStringLiteral("マイナー(mi&Nor)"), &TForm1::miNor1Click);

    createPlayMenu();

    QMenu *other = menuBar()->addMenu(QStringLiteral("その他(&H)"));
    other->setObjectName(QStringLiteral("H1"));
    addMenuItem(
        other, "About1", QStringLiteral("&About"), &TForm1::About1Click, ScoreUse::LeavesText);
}

void TForm1::createPlayMenu()
{
    QMenu *play = menuBar()->addMenu(QStringLiteral("再生(&Play)"));
    play->setObjectName(QStringLiteral("P1"));
    // Disabled, so it serves only as a message line; showMicrophoneReason({}) starts it hidden.
    noMicrophone1 = play->addAction(QString());
    noMicrophone1->setObjectName(QStringLiteral("noMicrophone1"));
    noMicrophone1->setEnabled(false);
    showMicrophoneReason({});
    connect(m_listening.get(), &listen::Listening::failed, this, &TForm1::showMicrophoneReason);
    // The tempo the player kept while listening becomes the menu's; the first item says so.
    connect(m_listening.get(), &listen::Listening::tempoFollowed, this, [this](int tempo) {
        // The text reads back m_session->tempo() rather than the signal's value, so it shows what
        // the session keeps.
        m_session->setTempo(tempo);
        noMicrophone1->setText(
            QStringLiteral("テンポを演奏に合わせて %1 にしました").arg(m_session->tempo()));
        noMicrophone1->setVisible(true);
    });
    noSound1 = play->addAction(QString());
    noSound1->setObjectName(QStringLiteral("noSound1"));
    noSound1->setEnabled(false);
    // Called once here for the output's state at start, then again on each reasonChanged.
    showSilenceReason();
    connect(
        &m_player->output(), &sound::SoundOutput::reasonChanged, this, &TForm1::showSilenceReason);
    addMenuItem(play, "play1", QStringLiteral("再生(&Play)"), &TForm1::play1Click);
    addMenuItem(
        play, "stop1", QStringLiteral("停止(&Stop)"), &TForm1::stop1Click, ScoreUse::LeavesText);
    // No handler: SG1SelectCell reads its checked state at each press.
    clickSound1 = play->addAction(QStringLiteral("クリックで音を出す(&Click)"));
    clickSound1->setObjectName(QStringLiteral("clickSound1"));
    clickSound1->setCheckable(true);
    clickSound1->setChecked(true);
    addMenuItem(play, "tempo1", QStringLiteral("テンポ(&Tempo)..."), &TForm1::tempo1Click,
        ScoreUse::LeavesText);

    QMenu *keys = play->addMenu(QStringLiteral("ハーモニカのキー(&Key)"));
    keys->setObjectName(QStringLiteral("harpKey1"));
    keys->menuAction()->setObjectName(QStringLiteral("harpKey1"));
    // The group makes the key items exclusive, so checking one unchecks the rest.
    auto *keyGroup = new QActionGroup(keys);
    for (const notation::HarmonicaKey &key : notation::harmonicaKeys) {
        const QString name = QString::fromUtf16(key.name);
        QAction *action = keys->addAction(name);
        // A '#' in a key's name is spelt out, so a name such as F# gives the object name
        // harpKeyFSharp1.
        action->setObjectName(
            u"harpKey" + QString(name).replace(u'#', QStringLiteral("Sharp")) + u'1');
        action->setCheckable(true);
        action->setChecked(key.semitones == m_session->semitones());
        // The check follows the session from any source of change; the action as context ends the
        // connection with it.
        connect(m_session.get(), &session::Session::semitonesChanged, action,
            [action, semitones = key.semitones](int now) { action->setChecked(now == semitones); });
        keyGroup->addAction(action);
        connect(action, &QAction::triggered, this, [this, semitones = key.semitones] {
            run(ScoreUse::LeavesText, &TForm1::harpKey1Click, semitones);
        });
    }

    // A checkable action has already flipped its check when triggered fires, so listen1Click reads
    // the new state.
    listen1 = addMenuItem(play, "listen1", QStringLiteral("聴いて書く(&Listen)"),
        &TForm1::listen1Click, ScoreUse::LeavesText);
    listen1->setCheckable(true);
    // Unchecks the item when listening stops on its own, so the next click starts it again.
    connect(m_listening.get(), &listen::Listening::stopped, listen1,
        [this] { listen1->setChecked(false); });

    practice1 = addMenuItem(play, "practice1", QStringLiteral("練習(&Practice)"),
        &TForm1::practice1Click, ScoreUse::LeavesText);
    practice1->setCheckable(true);
    connect(m_practising.get(), &practice::Practising::stopped, practice1,
        [this] { practice1->setChecked(false); });
    connect(m_practising.get(), &practice::Practising::failed, this, &TForm1::showMicrophoneReason);
    connect(
        m_practising.get(), &practice::Practising::resultReady, this, &TForm1::showPracticeResult);
    // The practice problem text is shown as is, without the microphone prefix.
    connect(
        m_practising.get(), &practice::Practising::problem, this, [this](const QString &reason) {
            noMicrophone1->setText(reason);
            noMicrophone1->setVisible(true);
        });
    metronome1 = addMenuItem(play, "metronome1", QStringLiteral("メトロノーム(&Metronome)"),
        &TForm1::metronome1Click, ScoreUse::LeavesText);
    metronome1->setCheckable(true);
    // Each switch starts from the session's value and follows its signal; its handler writes the
    // new check back.
    metronome1->setChecked(m_session->isMetronomeOn());
    connect(m_session.get(), &session::Session::metronomeChanged, metronome1, &QAction::setChecked);
    loop1 = addMenuItem(play, "loop1", QStringLiteral("繰り返し(&Loop)"), &TForm1::loop1Click,
        ScoreUse::LeavesText);
    loop1->setCheckable(true);
    loop1->setChecked(m_session->isLoopOn());
    connect(m_session.get(), &session::Session::loopChanged, loop1, &QAction::setChecked);
    addMenuItem(play, "practiceSpeed1", QStringLiteral("練習の速さ(&Speed)..."),
        &TForm1::practiceSpeed1Click, ScoreUse::LeavesText);
    faster1 = addMenuItem(play, "faster1", QStringLiteral("だんだん速く(&Faster)"),
        &TForm1::faster1Click, ScoreUse::LeavesText);
    faster1->setCheckable(true);
    faster1->setChecked(m_session->isFasterOn());
    connect(m_session.get(), &session::Session::fasterChanged, faster1, &QAction::setChecked);
    callAndResponse1
        = addMenuItem(play, "callAndResponse1", QStringLiteral("まねして吹く(&Call and response)"),
            &TForm1::callAndResponse1Click, ScoreUse::LeavesText);
    callAndResponse1->setCheckable(true);
    callAndResponse1->setChecked(m_session->isCallAndResponseOn());
    connect(m_session.get(), &session::Session::callAndResponseChanged, callAndResponse1,
        &QAction::setChecked);
    // Escape stops what plays or practises, a loop above all, wherever the focus is in the
    // window, as 停止 does; it is no shortcut otherwise, so that it reaches the controls.
    auto *stopKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    stopKey->setObjectName(QStringLiteral("stopKey1"));
    // Starts off until playback starts or practice is checked.
    stopKey->setEnabled(false);
    connect(stopKey, &QShortcut::activated, this,
        [this] { run(ScoreUse::LeavesText, &TForm1::stop1Click); });
    // Re-evaluated on both triggers, so the key stays on while either is true.
    const auto enableStopKey
        = [this, stopKey] { stopKey->setEnabled(m_player->isPlaying() || practice1->isChecked()); };
    connect(m_player.get(), &play::ScorePlayer::playingChanged, stopKey, enableStopKey);
    connect(practice1, &QAction::toggled, stopKey, enableStopKey);
    addMenuItem(play, "concertPitch1", QStringLiteral("基準ピッチ(&A)..."),
        &TForm1::concertPitch1Click, ScoreUse::LeavesText);
    addMenuItem(play, "bendMeter1", QStringLiteral("ベンドメーター(&Bend meter)..."),
        &TForm1::bendMeter1Click, ScoreUse::LeavesText);
}

void TForm1::showSilenceReason()
{
    // An empty reason hides the item, though its text is still set with the prefix.
    const QString reason = m_player->output().silenceReason();
    noSound1->setText(QStringLiteral("音が出ません: ") + reason);
    noSound1->setVisible(!reason.isEmpty());
}

void TForm1::showMicrophoneReason(const QString &reason)
{
    // Prefixed even when empty, which is harmless because the item is then hidden.
    noMicrophone1->setText(QStringLiteral("マイクが使えません: ") + reason);
    noMicrophone1->setVisible(!reason.isEmpty());
}

QAction *TForm1::addMenuItem(
    QMenu *menu, const char *name, const QString &caption, void (TForm1::*handler)(), ScoreUse use)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    // Every menu command, like every button, goes through run().
    connect(action, &QAction::triggered, this, [this, handler, use] { run(use, handler); });
    return action;
}

void TForm1::showError(const QString &message)
{
    m_prompts->showError(title(), message);
}

// Called by run() before each Edits command, and by chart presses through their connection.
void TForm1::passEditGate()
{
    m_session->aboutToEditScore();
}

void TForm1::FormCreate()
{
    // The window opens at its smallest size, centred on the available area of its screen.
    resize(minimumSizeHint());
    setGeometry(QStyle::alignedRect(
        Qt::LeftToRight, Qt::AlignCenter, size(), screen()->availableGeometry()));
    // The major chart is shown first, which also gives Button1 its caption.
    ShowMajorChart();
    Memo1->clearLines();
    Memo1->setFocus();
}

void TForm1::ShowMajorChart()
{
    charts::showMajorChart(*SG1, *Button1);
}

void TForm1::SG1SelectCell(int ACol, int ARow)
{
    // The token comes from the pressed cell of the chart; entering it happens before the sound,
    // and the click sounds only while its item is checked.
    const QString token = score::noteToken(*SG1, ACol, ARow);
    score::enterNote(*Memo1, token);
    if (clickSound1->isChecked())
        m_player->previewToken(token);
}

void TForm1::SpeedButton1Click()
{
    score::appendToLastLine(*Memo1, notation::eighthNote);
}

void TForm1::SpeedButton2Click()
{
    score::appendToLastLine(*Memo1, notation::quarterNote);
}

void TForm1::SpeedButton3Click()
{
    score::appendToLastLine(*Memo1, notation::halfNote);
}

void TForm1::Button5Click()
{
    score::addLineBreak(*Memo1);
}

void TForm1::Button9Click()
{
    // The inserted explanation reuses the Bend and Over tooltips as its text.
    score::addExplanation(*Memo1, Button8->toolTip(), Button7->toolTip());
}

void TForm1::Button6Click()
{
    score::copyAll(*Memo1);
}

void TForm1::Cut1Click()
{
    Memo1->cut();
}

void TForm1::Copy2Click()
{
    Memo1->copy();
}

void TForm1::Past1Click()
{
    Memo1->paste();
}

void TForm1::Delete1Click()
{
    score::deleteSelection(*Memo1);
}

void TForm1::Selectall1Click()
{
    Memo1->selectAll();
}

void TForm1::copyWestern1Click()
{
    score::copyAsWesternTab(*Memo1);
}

void TForm1::pasteWestern1Click()
{
    score::pasteWesternTab(
        *Memo1, charts::keyMode(*Button1).value_or(notation::KeyMode::Major), *m_prompts, title());
}

void TForm1::transpose1Click()
{
    score::transposeNotes(*Memo1, *m_prompts, title());
}

void TForm1::rest1Click()
{
    score::enterRest(*Memo1);
}

void TForm1::maJor1Click()
{
    charts::switchToMajor(*SG1, *Button1, *Memo1);
}

void TForm1::miNor1Click()
{
    charts::switchToMinor(*SG1, *Button1, *Memo1);
}

void TForm1::Button7Click()
{
    charts::toggleOverChart(*SG1, *Button1);
}

void TForm1::Button8Click()
{
    charts::toggleBendChart(*SG1, *Button1);
}

QString TForm1::aboutText()
{
    return QStringLiteral("10穴ハーモニカ（C調）専用、楽譜の読めない人のための楽譜作成\r\r"
                          "企画制作：Vintrope プロジェクト：")
        + QStringLiteral(VINTROPE_HOMEPAGE);
}

void TForm1::About1Click()
{
    m_prompts->inform(title(), aboutText());
}

void TForm1::Load1Click()
{
    // settleUnsavedChanges may save through SaveScore; when it returns false, from a refusal or a
    // failed save, nothing is opened.
    if (files::settleUnsavedChanges(*Memo1, *m_prompts, [this] { return SaveScore(); }))
        OpenScore();
}

void TForm1::import1Click()
{
    if (files::settleUnsavedChanges(*Memo1, *m_prompts, [this] { return SaveScore(); }))
        if (auto facts = importTune(
                { *Memo1, *ImportDialog1, *SaveDialog1, *m_prompts, *m_session, title() })) {
            m_importedTune = std::move(facts);
            m_practising->record().clear();
        }
}

void TForm1::Button4Click()
{
    Load1Click();
}

void TForm1::Save1Click()
{
    SaveScore();
}

void TForm1::Button3Click()
{
    Save1Click();
}

QString TForm1::exportTitle(const QString &scoreName) const
{
    // A default-constructed Meter when no tune was imported.
    return m_importedTune ? m_importedTune->title : exports::scoreTitle(scoreName);
}

exports::Meter TForm1::exportMeter() const
{
    return m_importedTune ? m_importedTune->meter : exports::Meter {};
}

void TForm1::exportMusicXml1Click()
{
    // Read once, before the dialog, so the file name shown and the title written are from the same
    // score name.
    const QString scoreName = scoreFileName();
    files::exportScore(*m_prompts, musicXmlExport, scoreName, [&](QIODevice &device) {
        const QString text = Memo1->text();
        // The progress total is the text length, and the writer advances it as it works.
        const auto progress = m_prompts->showProgress(exportingMusicXml, text.size());
        return exports::writeScoreAsMusicXml(device, text, exportTitle(scoreName),
            m_session->tempo(), m_session->semitones(), *progress, exportMeter());
    });
}

void TForm1::exportMidi1Click()
{
    files::exportScore(*m_prompts, midiExport, scoreFileName(), [this](QIODevice &device) {
        // The whole MIDI file is built in memory and written at once, so no progress is shown.
        device.write(exports::scoreAsMidi(Memo1->text(), m_session->tempo(), m_session->semitones(),
            exportTitle(scoreFileName()), exportMeter()));
        return true;
    });
}

void TForm1::exportPdf1Click()
{
    files::exportScore(*m_prompts, pdfExport, scoreFileName(), [&](QIODevice &device) {
        const QString text = Memo1->text();
        // Twice the text length; the print uses the same total.
        const auto progress = m_prompts->showProgress(exportingPdf, 2 * text.size());
        return exports::writeScoreAsPdf(device, text, printedHeading(), *progress);
    });
}

void TForm1::print1Click()
{
    // Computed once, so the queue's name and the page heading agree.
    const exports::ScoreHeading heading = printedHeading();
    QPrinter printer;
    // The print job goes by the score's name in the printer's queue.
    printer.setDocName(heading.title);
    exports::setUpScorePage(printer);
    // A refused printer choice ends the command before any progress box appears.
    if (!m_prompts->choosePrinter(printer))
        return;
    const QString text = Memo1->text();
    const auto progress = m_prompts->showProgress(printing, 2 * text.size());
    // The wrapper lets a cancel in the progress box abort the print job as well as stop the
    // painting.
    AbortPrintOnCancel steps(*progress, printer);
    exports::paintScore(printer, text, heading, steps);
}

QString TForm1::scoreFileName() const
{
    return SaveDialog1->FileName();
}

exports::ScoreHeading TForm1::printedHeading() const
{
    // The tempo and key are read from the session at the time of the call.
    return { exports::scoreTitle(scoreFileName()), m_session->tempo(),
        notation::harmonicaKeyName(m_session->semitones()) };
}

void TForm1::eXit1Click()
{
    close();
}

void TForm1::Button2Click()
{
    close();
}

void TForm1::play1Click()
{
    m_player->play();
}

void TForm1::stop1Click()
{
    // Stops playback and practice both, as Escape does through the same handler.
    m_player->stop();
    m_practising->stop();
}

void TForm1::loop1Click()
{
    m_session->setLoop(loop1->isChecked());
}

void TForm1::practiceSpeed1Click()
{
    // askNumber is bounded from slowestPracticeSpeed to 100; a cancelled prompt gives nothing and
    // the speed stays.
    if (const std::optional<int> percent
        = m_prompts->askNumber(title(), QStringLiteral("練習の速さ (再生のテンポの %)"),
            m_session->practiceSpeed(), session::Session::slowestPracticeSpeed, 100))
        m_session->setPracticeSpeed(*percent);
}

void TForm1::faster1Click()
{
    m_session->setFaster(faster1->isChecked());
}

void TForm1::callAndResponse1Click()
{
    m_session->setCallAndResponse(callAndResponse1->isChecked());
}

void TForm1::bendMeter1Click()
{
    // Made on the first call only and placed 8 pixels right of the window's top-right corner;
    // later calls keep wherever it was moved and just show, raise and activate it.
    if (!m_bendMeter) {
        m_bendMeter = std::make_unique<practice::BendMeter>(*m_input, *m_session, this);
        m_bendMeter->adjustSize();
        // Beside the window, where it leaves the score and the chart in view.
        m_bendMeter->move(frameGeometry().topRight() + QPoint(8, 0));
    }
    m_bendMeter->show();
    m_bendMeter->raise();
    m_bendMeter->activateWindow();
}

void TForm1::tempo1Click()
{
    m_player->askTempo();
}

void TForm1::harpKey1Click(int semitones)
{
    m_session->setSemitones(semitones);
}

void TForm1::listen1Click()
{
    // The item has already been unchecked when this runs, so an unchecked item means stop.
    if (!listen1->isChecked()) {
        m_listening->stop();
        return;
    }
    showMicrophoneReason({});
    // The practice driver is stopped first, since both use the microphone.
    m_practising->stop();
    m_listening->start();
}

void TForm1::practice1Click()
{
    if (!practice1->isChecked()) {
        m_practising->stop();
        return;
    }
    showMicrophoneReason({});
    // Listening stops at once and playback stops too, so the practice starts from silence.
    m_listening->stopAtOnce();
    m_player->stop();
    m_practising->start();
}

void TForm1::showPracticeResult(const practice::Result &result)
{
    if (!m_resultDialog) {
        // Made once and given the practice record; its save requests come back through run() as
        // saveRecord1Click.
        m_resultDialog = std::make_unique<practice::ResultDialog>(
            m_practising->record(),
            [this](const QByteArray &csv) {
                run(ScoreUse::LeavesText, &TForm1::saveRecord1Click, csv);
            },
            this);
        m_resultDialog->setFont(windowFont());
        // placeBeside picks a spot beside the window within the screen's available area, only at
        // creation.
        m_resultDialog->move(practice::placeBeside(
            frameGeometry(), m_resultDialog->frameSize(), screen()->availableGeometry()));
    }
    m_resultDialog->showResult(result);
}

void TForm1::saveRecord1Click(const QByteArray &csv)
{
    // The first save offers the score's name.
    if (RecordDialog1->FileName().isEmpty() && !scoreFileName().isEmpty())
        RecordDialog1->setFileName(nameWithExtension(scoreFileName(), recordExport.extension));
    // files::saveBytes is given the CSV extension and the record dialog.
    files::saveBytes(*RecordDialog1, recordExport.extension, csv, *m_prompts);
}

void TForm1::metronome1Click()
{
    m_session->setMetronome(metronome1->isChecked());
}

void TForm1::concertPitch1Click()
{
    m_player->askConcertPitch();
}

void TForm1::FormCloseQuery(bool &CanClose)
{
    // SaveScore is the save offered in the question; its false, a cancelled save, keeps CanClose
    // false.
    CanClose = files::settleUnsavedChanges(*Memo1, *m_prompts, [this] { return SaveScore(); });
}

void TForm1::OpenScore()
{
    if (files::openScore(*Memo1, *OpenDialog1, *SaveDialog1, *m_prompts, title())) {
        // Only a successful open drops the imported tune's facts and the practice record.
        m_importedTune.reset();
        m_practising->record().clear();
    }
}

bool TForm1::SaveScore()
{
    return files::saveScore(*Memo1, *SaveDialog1, *m_prompts);
}

void TForm1::closeEvent(QCloseEvent *event)
{
    bool CanClose = true;
    // A save that fails inside the question abandons the close.
    event->setAccepted(run(&TForm1::FormCloseQuery, CanClose) && CanClose);
    if (event->isAccepted())
        m_player->stop();
}

void TForm1::commitData(QSessionManager &manager)
{
    // Without leave to ask, the logoff goes on without the unsaved-changes question.
    if (!manager.allowsInteraction())
        return;
    bool CanClose = true;
    if (!run(&TForm1::FormCloseQuery, CanClose) || !CanClose)
        manager.cancel();
    manager.release();
}
