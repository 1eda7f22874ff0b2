#include "controls/progressdialog.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace {

// The dialog's scale: the work in thousandths, whatever its unit.
constexpr int scale = 1000;
constexpr int showAfterMilliseconds = 500;
// How long the window may go without handling its events between two steps.
constexpr int eventsEveryMilliseconds = 30;

int working = 0;

} // namespace

ProgressDialog::ProgressDialog(QWidget *window, const QString &label, qint64 total)
    : m_dialog(new QProgressDialog(label, QStringLiteral("キャンセル"), 0, scale, window)),
      m_total(std::max<qint64>(1, total))
{
    m_dialog->setObjectName(QStringLiteral("progress"));
    m_dialog->setWindowTitle(window ? window->windowTitle() : QString());
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setMinimumDuration(showAfterMilliseconds);
    // The dialog goes when the work's owner is through with it, not when the bar is full.
    m_dialog->setAutoReset(false);
    m_dialog->setAutoClose(false);
    m_dialog->setValue(0);
    m_sinceEvents.start();
    ++working;
}

ProgressDialog::~ProgressDialog()
{
    --working;
    delete m_dialog;
}

bool ProgressDialog::isWorking()
{
    return working > 0;
}

bool ProgressDialog::advance(qint64 done)
{
    if (m_sinceEvents.elapsed() < eventsEveryMilliseconds)
        return !m_dialog->wasCanceled();
    // setValue shows the dialog when it is due. Before that the window is not blocked yet, so
    // its input waits; after, it is, and Cancel is among the events handled.
    m_dialog->setValue(int(std::clamp<qint64>(done, 0, m_total) * scale / m_total));
    QCoreApplication::processEvents(m_dialog->isVisible()
            ? QEventLoop::AllEvents
            : QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
    m_sinceEvents.start();
    return !m_dialog->wasCanceled();
}
