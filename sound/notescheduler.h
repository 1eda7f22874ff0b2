// Plays a timeline by the synth's own clock of samples: whoever renders the synth (the audio
// output's thread, or the offline render) steps through the frames here, and each event is applied
// at its frame. So a score keeps its lengths however many frames the renderer asks for at a time,
// and however late in a buffer the window asked for it.
//
// play() and silence() may come from any thread: they only queue what they were given, under a
// lock held for no more than the queueing. The renderer's thread takes the queue when it is ready
// to render from the next frame (takeQueued()), and alone touches the synth and the timeline.
#pragma once

#include "sound/timeline.h"

#include <mutex>
#include <vector>

namespace sound {

class Synth;

class NoteScheduler {
public:
    explicit NoteScheduler(Synth &synth) : m_synth(synth) { }

    // Plays `events` from the next frame rendered after they are taken, in place of what was still
    // to play.
    void play(const QList<SoundEvent> &events);
    // Plays `events` after those of the latest play(), timed from where that one started, as if
    // they had been part of it: a score played again and again keeps its time to the frame
    // however late each pass is queued. Dropped when a silence came after that play().
    void playNext(const QList<SoundEvent> &events);
    // Drops what was still to play and silences every note at once, once taken.
    void silence();

    // The renderer's thread: applies what play(), playNext() and silence() queued, in their
    // order; true when what plays from the next frame changed at once (a play or a silence), so
    // that the sound already rendered ahead must be rendered again. Events that only follow those
    // still to play change nothing already rendered.
    bool takeQueued();
    // The renderer's thread: applies the events due at the next frame and returns how many frames
    // can be rendered before the next event, at most `frames`; the caller renders that many, and
    // the clock moves on.
    int step(int frames);
    // The renderer's thread: true when no event is still to come.
    bool isIdle() const { return m_next == m_due.size(); }

private:
    struct Due {
        qint64 frame;
        SoundEvent::Kind kind;
        int key;
    };
    // A score to play, its frames counted from where it starts; events to follow it, counted
    // from the same start; or a silence, with no events.
    enum class Queue { Play, Next, Silence };
    struct Queued {
        Queue what;
        std::vector<Due> due;
    };
    static std::vector<Due> framesOf(const QList<SoundEvent> &events);

    Synth &m_synth;
    std::mutex m_queueMutex; // guards m_queued alone
    std::vector<Queued> m_queued;

    // The renderer's own.
    qint64 m_frame = 0; // the next frame to be rendered
    qint64 m_startFrame = 0; // where the score playing started
    bool m_following = false; // whether events may still follow the score playing
    std::vector<Due> m_due;
    std::size_t m_next = 0; // the first of m_due not yet applied
};

} // namespace sound
