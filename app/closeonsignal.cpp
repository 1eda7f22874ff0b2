#include "app/closeonsignal.h"

#include "controls/progressdialog.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>
#include <array>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::array handledSignals { SIGTERM, SIGHUP };
// How often a close held back by an open dialog looks again.
constexpr int retryMilliseconds = 100;

// [0] is written by the handler, [1] read by the notifier.
std::array<int, 2> signalSockets { -1, -1 };

extern "C" void writeSignalByte(int)
{
    const int savedErrno = errno;
    const char byte = 1;
    // Nonblocking: when the socket is full, a close is already on its way.
    [[maybe_unused]] const ssize_t written = ::write(signalSockets[0], &byte, 1);
    errno = savedErrno;
}

void setHandler(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : handledSignals)
        ::sigaction(signal, &action, nullptr);
}

} // namespace

CloseOnSignal::CloseOnSignal(QWidget &window) : m_window(window)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, signalSockets.data())
        != 0) {
        // Without the sockets the signals keep their default action: the program still ends.
        signalSockets = { -1, -1 };
        return;
    }
    m_notifier = new QSocketNotifier(signalSockets[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &CloseOnSignal::readSignals);
    m_retry.setSingleShot(true);
    m_retry.setInterval(retryMilliseconds);
    connect(&m_retry, &QTimer::timeout, this, &CloseOnSignal::closeWhenNoDialogIsOpen);
    setHandler(writeSignalByte);
}

CloseOnSignal::~CloseOnSignal()
{
    if (!m_notifier)
        return;
    setHandler(SIG_DFL);
    for (int &socket : signalSockets) {
        ::close(socket);
        socket = -1;
    }
}

void CloseOnSignal::readSignals()
{
    std::array<char, 64> bytes {};
    while (::read(signalSockets[1], bytes.data(), bytes.size()) > 0) { }
    // A signal that comes while the close question is open is answered by that question.
    if (!m_closing)
        closeWhenNoDialogIsOpen();
}

void CloseOnSignal::closeWhenNoDialogIsOpen()
{
    // Closing under an open dialog, or under work done in steps, would pull the window from
    // under the command that opened it, which may still have a file to write.
    if (QApplication::activeModalWidget() || ProgressDialog::isWorking()) {
        m_retry.start();
        return;
    }
    m_closing = true;
    m_window.close();
    m_closing = false;
}
