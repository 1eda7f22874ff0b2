#include "app/soundstart.h"

#include "sound/livesound.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

// Watches the window for its first paint, then goes. It belongs to the sound, so that a sound
// gone before the window was painted leaves nothing to start.
class FirstPaintWatch : public QObject {
public:
    explicit FirstPaintWatch(sound::LiveSound &sound) : QObject(&sound), m_sound(sound) { }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Queued, so that the paint and the rest of its frame finish first.
            QTimer::singleShot(0, &m_sound, &sound::LiveSound::start);
            deleteLater();
        }
        return false;
    }

private:
    sound::LiveSound &m_sound;
};

} // namespace

void startSoundAfterFirstPaint(sound::LiveSound &sound, QWidget &window)
{
    window.installEventFilter(new FirstPaintWatch(sound));
}
