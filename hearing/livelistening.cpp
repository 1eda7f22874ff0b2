/*
 * Runs the listening on a worker thread. start and stop, on the GUI thread, number each run and
 * post startRun or stopRun to that thread, which loads libpulse and aubio once, builds a
 * NoteHearing and opens an AudioInput. The server's thread counts each block for frameAt and posts
 * at most one hear() at a time, and that call drains the input's ring into the hearing. What the
 * hearing reports goes through handOver into one queue that handOverHeard empties on the GUI
 * thread, where each item compares its run with m_runNumber.
 */
#include "hearing/livelistening.h"

#include "hearing/audioinput.h"
#include "hearing/notehearing.h"
#include "loader/loadedcode.h"
#include "sound/steadyclock.h"

#include <array>
#include <utility>

namespace hearing {

// A run's input and hearing, made and ended on the listening thread.
struct LiveListening::Run {
    std::unique_ptr<NoteHearing> hearing;
    std::unique_ptr<AudioInput> input;
};

LiveListening::LiveListening(QByteArray pulse, QByteArray aubio, QObject *parent)
    : m_pulseFile(std::move(pulse)), m_aubioFile(std::move(aubio))
{
    setParent(parent);
}

LiveListening::~LiveListening()
{
    if (m_thread)
        m_thread->post([this] { stopRun(); });
    // Ends with the run stopped.
    m_thread.reset();
}

void LiveListening::start(double concertPitch)
{
    if (m_listening)
        return;
    m_listening = true;
    // The number is taken on the GUI thread before posting, so every callback of the new run
    // carries it and anything still queued from older runs no longer matches.
    const int run = ++m_runNumber;
    if (!m_thread)
        m_thread = std::make_unique<sound::WorkThread>();
    m_thread->post([this, run, concertPitch] { startRun(run, concertPitch); });
}

void LiveListening::stop()
{
    if (!m_listening)
        return;
    m_listening = false;
    m_thread->post([this] { stopRun(); });
}

qint64 LiveListening::frameAt(qint64 steadyNs) const
{
    const std::lock_guard lock(m_clockMutex);
    if (m_framesNs == 0)
        return 0;
    // Extrapolates from the latest block at 44,100 frames a second: with 1024 frames counted and a
    // query 10 ms after that block, 1024 + 441 = 1465. It gives 0 until the run's first block.
    return m_frames + (steadyNs - m_framesNs) * NoteHearing::sampleRate / 1'000'000'000;
}

void LiveListening::startRun(int run, double concertPitch)
{
    // The old run is stopped first, so its last note is queued before anything the new run says.
    stopRun();
    {
        const std::lock_guard lock(m_clockMutex);
        m_frames = 0;
        m_framesNs = 0;
    }
    // The server and aubio are kept across runs; after a failed load they stay null, and the next
    // start tries again.
    if (!m_server) {
        sound::PulseServer::Opened opened = sound::PulseServer::open(m_pulseFile);
        if (!opened.server) {
            fail(run,
                opened.reason.isEmpty() ? QStringLiteral("音声の入力を始められません")
                                        : opened.reason);
            return;
        }
        m_server = std::move(opened.server);
    }
    if (!m_aubio) {
        const AubioLibrary::Loaded aubio = AubioLibrary::load(m_aubioFile);
        if (!aubio.library) {
            fail(run, aubio.reason);
            return;
        }
        m_aubio = aubio.library;
    }
    auto next = std::make_unique<Run>();
    // Called on the listening thread; each queued to the GUI thread, in the order heard.
    NoteHearing::Events heard;
    heard.sounding
        = [this, run](int key) { take(run, false, [this, key] { emit sounding(key); }); };
    heard.heard = [this, run](const HeardNote &note) {
        take(run, true, [this, note] { emit noteHeard(note); });
    };
    // The counter lives in this run's lambda, so with pitchHops at 2 only hops 2, 4, 6 and so on
    // pass a pitch on.
    heard.pitch = [this, run, hops = 0](double pitch) mutable {
        if (++hops % pitchHops == 0)
            takePitch(run, pitch);
    };
    next->hearing = std::make_unique<NoteHearing>(*m_aubio, concertPitch, std::move(heard));
    // Called on the server's thread, which never waits for the hearing.
    sound::WorkThread *thread = m_thread.get();
    AudioInput::Opened opened = AudioInput::open(m_server,
        { [this, thread](int frames) {
             counted(frames);
             // Only the block that finds the flag false posts hear(); later blocks just fill the
             // ring, which that one call drains.
             if (!m_hearingDue.exchange(true))
                 thread->post([this] { hear(); });
         },
            [this, thread, run](const QString &reason) {
                // Heard first: what was recorded before the failure.
                thread->post([this, run, reason] {
                    hear();
                    fail(run, reason);
                });
            } });
    if (!opened.input) {
        fail(run, opened.reason);
        return;
    }
    next->input = std::move(opened.input);
    // m_run is set only on success, so after a failed start hear and stopRun do nothing.
    m_run = std::move(next);
    // The hearing's plans are made: the libraries' code that made them need not stay resident.
    loader::releaseRunTimeCode();
}

void LiveListening::stopRun()
{
    if (!m_run)
        return;
    // The note being played ends with the run, heard before anything the next run says.
    m_run->input->stop();
    // The input is stopped before this drain, so no block can arrive after it; finish then ends
    // the note still sounding.
    hear();
    m_run->hearing->finish();
    m_run.reset();
}

void LiveListening::hear()
{
    // Cleared before draining, so a block that arrives during the loop posts a fresh hear() and is
    // not missed.
    m_hearingDue = false;
    if (!m_run)
        return;
    std::array<float, 1024> samples;
    while (const int frames = m_run->input->take(samples.data(), int(samples.size())))
        m_run->hearing->feed(samples.data(), frames);
}

void LiveListening::counted(int frames)
{
    const std::lock_guard lock(m_clockMutex);
    m_frames += frames;
    m_framesNs = sound::steadyNowNs();
}

void LiveListening::take(int run, bool final, std::function<void()> say)
{
    handOver([this, run, final, say = std::move(say)] {
        // After a stop, only the last note of the run still comes.
        if (run == m_runNumber && (m_listening || final))
            say();
    });
}

void LiveListening::takePitch(int run, double pitch)
{
    {
        const std::lock_guard lock(m_heardMutex);
        m_latestPitch = pitch;
        // When a pitch item is already queued, only the stored value changes, and that item reads
        // the latest when it runs.
        if (std::exchange(m_pitchQueued, true))
            return;
    }
    handOver([this, run] {
        double latest = 0;
        {
            const std::lock_guard lock(m_heardMutex);
            latest = m_latestPitch;
            m_pitchQueued = false;
        }
        if (run == m_runNumber && m_listening)
            emit pitchHeard(latest);
    });
}

void LiveListening::handOver(std::function<void()> say)
{
    bool first = false;
    {
        const std::lock_guard lock(m_heardMutex);
        // Only an item put into an empty queue posts handOverHeard. That call swaps the queue out
        // under the lock and runs the items without it.
        first = m_heard.empty();
        m_heard.push_back(std::move(say));
    }
    // One call on the GUI thread says all that is queued by then.
    if (first)
        QMetaObject::invokeMethod(this, &LiveListening::handOverHeard, Qt::QueuedConnection);
}

void LiveListening::handOverHeard()
{
    std::deque<std::function<void()>> heard;
    {
        const std::lock_guard lock(m_heardMutex);
        heard.swap(m_heard);
    }
    for (const std::function<void()> &say : heard)
        say();
}

void LiveListening::fail(int run, const QString &reason)
{
    handOver([this, run, reason] {
        // Bumping the run number drops everything this run still has queued, and its stop is
        // posted to the listening thread.
        if (run != m_runNumber || !m_listening)
            return;
        m_listening = false;
        ++m_runNumber;
        m_thread->post([this] { stopRun(); });
        emit failed(reason);
    });
}

} // namespace hearing
