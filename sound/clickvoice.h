// The metronome's click: a voice of our own, mixed into what the synth renders (the synth's
// soundfont holds the harmonica alone). It is a burst of noise 15 ms long, its low end taken off,
// so that it has no pitch a listener could take for a note and is over before a note could be.
// Played and mixed by the thread that renders the synth.
#pragma once

namespace sound {

class ClickVoice {
public:
    // How long the click sounds, in frames at the synth's rate.
    static constexpr int lengthFrames = 662; // 15 ms at 44100 Hz

    // Starts the click again from its beginning.
    void start() { m_frame = 0; }
    // Cuts the click off.
    void stop() { m_frame = lengthFrames; }
    // Adds the next `frames` frames of the click, if it sounds, to `samples`.
    void mixInto(float *samples, int frames);

private:
    int m_frame = lengthFrames;
};

} // namespace sound
