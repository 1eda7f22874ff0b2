// A note the listening heard: its pitch and when it sounded, in frames of the input.
#pragma once

#include <QMetaType>
#include <QtGlobal>

namespace hearing {

struct HeardNote {
    // The MIDI note number at the concert pitch in use: A4 (69) sounds at that many Hz.
    int key = 0;
    // From the note's start to its end, counted from the first frame heard, at 44,100 frames a
    // second, mono.
    qint64 startFrame = 0;
    qint64 endFrame = 0;
    // The pitch the note held, once any scoop or slide into it had settled, in cents from `key`
    // (from -50 to 50): a bend held short of its key is sharp of it.
    double cents = 0;

    friend bool operator==(const HeardNote &, const HeardNote &) = default;
};

} // namespace hearing

Q_DECLARE_METATYPE(hearing::HeardNote)
