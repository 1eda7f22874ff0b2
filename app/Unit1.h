// The main window: the score text above a bottom panel holding the chart grid and the buttons.
//
// How a click travels to the score: a press on a note cell makes SG1 raise cellSelecting()
// before its current cell moves; SG1SelectCell builds the note token from the cell, its hole
// header and its row label (score/notetoken), and score/scoremarks places it on the last line
// of Memo1 or on a new one by the 50-byte rule, through Memo1's line list. The other buttons and
// the menus reach the score, the charts and the files the same way: each handler below is a few
// lines that call the folder doing the work, and run() shows any error a handler raises.
//
// No state is kept here apart from the controls: the chart in use lives in SG1's cells, the key
// mode in Button1's caption, the score and its changed mark in Memo1, and the last file names in
// the file dialogs. Closing, by any route, goes through FormCloseQuery.
//
// The sound (play/scoreplayer) hears the same clicks: SG1SelectCell also sounds the note it
// entered while クリックで音を出す is checked, and the 再生 menu plays the score. The tempo, the
// harmonica key, the concert pitch and the metronome switch live in the session (session/session)
// that the window owns and hands to playback, listening, the exports and the import; the click
// sound lives in its checked item.
//
// 聴いて書く (listen/listening) enters the notes played into the microphone as the clicks would,
// without sounding them; 練習 (practice/practising) judges them against the score's notes as the
// player plays along. The two share the microphone: starting one ends the other. Every command
// passes the session's edit gate before it runs, apart from the few connected as leaving the
// score's text alone, and so do the keys, pastes and input method commits that reach Memo1: the
// gate ends listening, playback and practice before the score changes, so a heard note's dashes
// always follow its token.
//
// At the end of a practice its result dialog (practice/resultdialog) shows every pass of this score
// and saves them as a CSV file when asked (files/savedbytes). The record starts anew when another
// score is opened or imported, and only then.
//
// 繰り返し (a session switch) makes 再生 go through the passage again and again, a bar of count-in
// before each pass; Escape stops what plays or practises. ベンドメーター (practice/bendmeter) is a
// tool window of its own, made at its first call, that shows the pitch the same microphone hears.
#pragma once

#include "app/tuneimport.h"
#include "controls/commanderror.h"
#include "controls/filedialog.h"
#include "hearing/soundinput.h"
#include "sound/soundoutput.h"

#include <QMainWindow>
#include <memory>
#include <optional>

class BevelPanel;
class Memo;
class QAction;
class QFrame;
class QMenu;
class QPushButton;
class QSessionManager;
class SpeedButton;
class StringGrid;
namespace exports {
struct ScoreHeading;
}
namespace listen {
class Listening;
}
namespace play {
class ScorePlayer;
}
namespace practice {
class Practising;
class BendMeter;
class ResultDialog;
struct Result;
} // namespace practice
namespace session {
class Session;
}

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // prompts answers every dialog, by default the real ones; sound plays the notes, by default
    // the system's synth and audio output, loaded after the window's first paint; input hears
    // the notes played while listening, by default the microphone, loaded at the first listen.
    explicit TForm1(std::unique_ptr<UserPrompts> prompts = nullptr,
        std::unique_ptr<sound::SoundOutput> sound = nullptr,
        std::unique_ptr<hearing::SoundInput> input = nullptr, QWidget *parent = nullptr);
    ~TForm1() override;

    // Handlers, one per control event.
    void SG1SelectCell(int ACol, int ARow);
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void Button5Click();
    void Button9Click();
    void Button6Click();
    void Cut1Click();
    void Copy2Click();
    void Past1Click();
    void Delete1Click();
    void Selectall1Click();
    void copyWestern1Click();
    void pasteWestern1Click();
    void transpose1Click();
    void rest1Click();
    void About1Click();
    void maJor1Click();
    void miNor1Click();
    void Button7Click();
    void Button8Click();
    void Load1Click();
    void import1Click();
    void Button4Click();
    void Save1Click();
    void Button3Click();
    void exportMusicXml1Click();
    void exportMidi1Click();
    void exportPdf1Click();
    void print1Click();
    void eXit1Click();
    void Button2Click();
    void play1Click();
    void stop1Click();
    void loop1Click();
    void practiceSpeed1Click();
    void faster1Click();
    void callAndResponse1Click();
    void bendMeter1Click();
    void tempo1Click();
    void harpKey1Click(int semitones);
    void listen1Click();
    void practice1Click();
    void saveRecord1Click(const QByteArray &csv);
    void metronome1Click();
    void concertPitch1Click();
    // Every attempt to close the window, logging off included, comes here first.
    void FormCloseQuery(bool &CanClose);

    // The About message; its two paragraphs are separated by two CR characters.
    static QString aboutText();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void OpenScore();
    // False when the user called the save off: the caller's open or close does not go ahead.
    bool SaveScore();
    void commitData(QSessionManager &manager);
    void ShowMajorChart();

    void createControls();
    void createMenus();
    // A push button of Panel2 at (left, top) whose click runs handler; Button1 has none.
    // How a command meets the score's text: most may change it, and pass the edit gate first.
    enum class ScoreUse { Edits, LeavesText };
    QPushButton *addButton(const char *name, const QString &caption, void (TForm1::*handler)(),
        int left, int top, ScoreUse use = ScoreUse::Edits);
    SpeedButton *addSpeedButton(const char *name, const QString &glyph,
        const QString &accessibleName, void (TForm1::*handler)(), int left, int top);
    QAction *addMenuItem(QMenu *menu, const char *name, const QString &caption,
        void (TForm1::*handler)(), ScoreUse use = ScoreUse::Edits);
    void createPlayMenu();
    // Shows a practice's result in the result dialog, made at the first result.
    void showPracticeResult(const practice::Result &result);
    // Shows why nothing can be heard as the 再生 menu's first item, or hides it.
    void showSilenceReason();
    // Shows why the microphone cannot be used as the 再生 menu's first item; empty hides it.
    void showMicrophoneReason(const QString &reason);
    // What the MusicXML and MIDI exports call the score and the time they write it in: the
    // imported tune's own while its score is shown, else the score file's name and 4/4.
    QString exportTitle(const QString &scoreName) const;
    exports::Meter exportMeter() const;
    // The score's name, which the exports and the printed pages are named by: the save dialog's.
    QString scoreFileName() const;
    // The head of the printed pages: the score's title, and the tempo and key it sounds at.
    exports::ScoreHeading printedHeading() const;
    // Runs a handler, through the edit gate unless it leaves the score's text alone; an error it
    // raises is shown in an error box and the program goes on. Returns false when it failed.
    template<typename... Params, typename... Args>
    bool run(void (TForm1::*handler)(Params...), Args &&...args)
    {
        return run(ScoreUse::Edits, handler, std::forward<Args>(args)...);
    }
    template<typename... Params, typename... Args>
    bool run(ScoreUse use, void (TForm1::*handler)(Params...), Args &&...args)
    {
        try {
            if (use == ScoreUse::Edits)
                passEditGate();
            (this->*handler)(std::forward<Args>(args)...);
            return true;
        } catch (const CommandError &error) {
            showError(error.message());
            return false;
        } catch (const std::exception &error) {
            showError(QString::fromLocal8Bit(error.what()));
            return false;
        }
    }
    void showError(const QString &message);
    // Ends what the score's text must not change under: listening, writing what it heard, and
    // playback.
    void passEditGate();

    std::unique_ptr<UserPrompts> m_prompts;
    std::unique_ptr<session::Session> m_session;
    std::unique_ptr<play::ScorePlayer> m_player;
    std::unique_ptr<hearing::SoundInput> m_input;
    std::unique_ptr<listen::Listening> m_listening;
    std::unique_ptr<practice::Practising> m_practising;
    // Made when first asked for, then shown again whenever it is asked for.
    std::unique_ptr<practice::BendMeter> m_bendMeter;
    std::unique_ptr<practice::ResultDialog> m_resultDialog;
    // The title and time of the tune imported into the score shown, for the exports; none for a
    // score typed or opened.
    std::optional<ImportedTuneFacts> m_importedTune;

    Memo *Memo1 = nullptr;
    QFrame *Panel1 = nullptr;
    StringGrid *SG1 = nullptr;
    BevelPanel *Panel2 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button3 = nullptr;
    QPushButton *Button4 = nullptr;
    QPushButton *Button5 = nullptr;
    QPushButton *Button6 = nullptr;
    QPushButton *Button7 = nullptr;
    QPushButton *Button8 = nullptr;
    QPushButton *Button9 = nullptr;
    SpeedButton *SpeedButton1 = nullptr;
    SpeedButton *SpeedButton2 = nullptr;
    SpeedButton *SpeedButton3 = nullptr;
    std::unique_ptr<FileDialog> OpenDialog1;
    std::unique_ptr<FileDialog> SaveDialog1;
    std::unique_ptr<FileDialog> ImportDialog1;
    // Where the practice record's CSV was last saved.
    std::unique_ptr<FileDialog> RecordDialog1;
    QAction *noSound1 = nullptr;
    QAction *clickSound1 = nullptr;
    QAction *noMicrophone1 = nullptr;
    QAction *listen1 = nullptr;
    QAction *practice1 = nullptr;
    QAction *metronome1 = nullptr;
    QAction *loop1 = nullptr;
    QAction *faster1 = nullptr;
    QAction *callAndResponse1 = nullptr;
};
