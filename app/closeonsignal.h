// Ends the program on SIGTERM and SIGHUP the way the window's own close does.
//
// Without this, either signal ends the process at once: nothing is asked, and the folder that the
// file dialogs keep their state in (controls/dialogstate) is left behind in the temporary folder.
// Here the signal asks the window to close instead, so the unsaved-changes question comes up
// when there is something to lose, and when the close goes ahead the program ends through its
// event loop and removes what it made. While a dialog of the program is open, or long work goes
// on in steps, the close waits for it, as the window's close box does.
//
// The signal handler only writes a byte into a socket pair (about the only thing a handler may
// safely do); a socket notifier reads it on the GUI thread, where the close runs.
#pragma once

#include <QObject>
#include <QTimer>

class QSocketNotifier;
class QWidget;

class CloseOnSignal : public QObject {
public:
    // Installs the handlers; only one instance may exist at a time.
    explicit CloseOnSignal(QWidget &window);
    // Gives the two signals back their default action.
    ~CloseOnSignal() override;

private:
    void readSignals();
    void closeWhenNoDialogIsOpen();

    QWidget &m_window;
    QSocketNotifier *m_notifier = nullptr;
    QTimer m_retry;
    bool m_closing = false;
};
