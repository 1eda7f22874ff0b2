#include "bench/firstpaint.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace bench {
namespace {

// The filter sees the window's paint event before the window and its children are drawn, so the
// mark waits for a zero timer, which fires once the whole frame is painted and flushed.
class FirstPaintProbe : public QObject {
public:
    FirstPaintProbe(QWidget &window, std::function<void()> load)
        : QObject(&window), m_window(window), m_load(std::move(load))
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_window && event->type() == QEvent::Paint) {
            m_window.removeEventFilter(this);
            QTimer::singleShot(0, this, &FirstPaintProbe::report);
        }
        return false;
    }

private:
    void report()
    {
        std::printf("painted\nrss-started %lld\n", residentKiB());
        std::fflush(stdout);
        if (m_load) {
            m_load();
            QCoreApplication::processEvents();
            std::printf("rss-opened %lld\n", residentKiB());
            std::fflush(stdout);
        }
        QCoreApplication::quit();
    }

    QWidget &m_window;
    std::function<void()> m_load;
};

} // namespace

void reportFirstPaint(QWidget &window, std::function<void()> load)
{
    new FirstPaintProbe(window, std::move(load));
}

qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        qFatal("cannot read /proc/self/status");
    const QByteArray label = "VmRSS:";
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith(label))
            return line.mid(label.size()).trimmed().split(' ').first().toLongLong();
    qFatal("no VmRSS in /proc/self/status");
}

} // namespace bench
