// The progress of long work in a QProgressDialog with a Cancel button, modal to the window.
//
// The dialog appears only when the work is still going after half a second, so short work shows
// nothing. Until then the window still repaints between steps, and what the user types or clicks
// waits until the work is through; once the dialog is up, the window takes no input but Cancel.
// Socket notifiers wait too until then (SIGTERM arrives through one: app/closeonsignal.h).
#pragma once

#include "controls/progress.h"

#include <QElapsedTimer>
#include <QString>

class QProgressDialog;
class QWidget;

class ProgressDialog : public Progress {
public:
    ProgressDialog(QWidget *window, const QString &label, qint64 total);
    ~ProgressDialog() override;

    bool advance(qint64 done) override;

    // True while some work is going on behind a progress dialog, shown yet or not: the window
    // must not be closed from under it.
    static bool isWorking();

private:
    QProgressDialog *m_dialog;
    qint64 m_total;
    QElapsedTimer m_sinceEvents;
};
