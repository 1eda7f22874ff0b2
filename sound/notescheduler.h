// Plays a timeline by the synth's own clock of samples: whoever renders the synth (the audio
// driver's thread, or the offline render) steps through the frames here, and each event is applied
// at its frame. So a score keeps its lengths however many frames the renderer asks for at a time,
// and however late in a period the window asked for it.
//
// play() and silence() may come from another thread than the renderer's.
#pragma once

#include "sound/timeline.h"

#include <mutex>
#include <vector>

namespace sound {

class Synth;

class NoteScheduler {
public:
    explicit NoteScheduler(Synth &synth) : m_synth(synth) { }

    // Plays `events` from the next frame to be rendered, in place of what was still to play.
    void play(const QList<SoundEvent> &events);
    // Drops what was still to play and silences every note at once.
    void silence();
    // Applies the events due at the next frame and returns how many frames can be rendered before
    // the next event, at most `frames`; the caller renders that many, and the clock moves on.
    int step(int frames);

private:
    struct Due {
        qint64 frame;
        SoundEvent::Kind kind;
        int key;
    };

    Synth &m_synth;
    std::mutex m_mutex; // guards everything below
    qint64 m_frame = 0; // the next frame to be rendered
    std::vector<Due> m_due;
    std::size_t m_next = 0; // the first of m_due not yet applied
};

} // namespace sound
