// A bare libpulse client that plays a tone into the default sink: the floor of the click sound.
// Its threaded main loop writes what the stream asks for from the stream's write callback, silence
// or a sine at the pitch of hole 4 blow, so a tone switched on is in the next frame written. The
// stream is as shallow as it is asked to be, and counts the times it ran dry.
#pragma once

#include <atomic>

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

namespace bench {

class ToneStream {
public:
    // The stream's name, by which the server's log names it.
    static constexpr const char *name = "bench tone";

    // Connects a stream whose whole latency, the sink's and the stream's own buffer, is asked to
    // be `bufferMs` (libpulse's tlength with PA_STREAM_ADJUST_LATENCY, as pacat's
    // --latency-msec), and returns once it plays silence. Stops the program with a message when
    // it cannot play.
    explicit ToneStream(double bufferMs);
    ~ToneStream();
    ToneStream(const ToneStream &) = delete;
    ToneStream &operator=(const ToneStream &) = delete;

    void setSounding(bool sounding) { m_sounding = sounding; }
    // The times the server said the stream ran dry (libpulse's underflow callback).
    int underflows() const { return m_underflows; }
    // The buffer the server granted, in milliseconds: its tlength and its minreq.
    double targetMs() const { return m_targetMs; }
    double requestMs() const { return m_requestMs; }

private:
    static void onWrite(pa_stream *stream, std::size_t bytes, void *self);

    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    pa_stream *m_stream = nullptr;
    std::atomic<bool> m_sounding = false;
    std::atomic<int> m_underflows = 0;
    // Only the loop's thread writes, so the phase is its own.
    double m_phase = 0;
    double m_targetMs = 0;
    double m_requestMs = 0;
};

} // namespace bench
