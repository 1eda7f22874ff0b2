#include "sound/livelistening.h"

#include "sound/audioinput.h"
#include "sound/loadedcode.h"
#include "sound/notehearing.h"
#include "sound/steadyclock.h"

namespace sound {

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
    const int run = ++m_runNumber;
    if (!m_thread)
        m_thread = std::make_unique<WorkThread>();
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
    return m_frames + (steadyNs - m_framesNs) * NoteHearing::sampleRate / 1'000'000'000;
}

void LiveListening::startRun(int run, double concertPitch)
{
    stopRun();
    {
        const std::lock_guard lock(m_clockMutex);
        m_frames = 0;
        m_framesNs = 0;
    }
    if (!m_pulse) {
        const PulseLibrary::Loaded pulse = PulseLibrary::load(m_pulseFile);
        if (!pulse.library) {
            fail(run, pulse.reason);
            return;
        }
        m_pulse = pulse.library;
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
    // Called on the input thread; each queued to the GUI thread, in the order heard.
    NoteHearing::Events heard;
    heard.sounding
        = [this, run](int key) { take(run, false, [this, key] { emit sounding(key); }); };
    heard.heard = [this, run](const HeardNote &note) {
        take(run, true, [this, note] { emit noteHeard(note); });
    };
    next->hearing = std::make_unique<NoteHearing>(*m_aubio, concertPitch, std::move(heard));
    NoteHearing *hearing = next->hearing.get();
    AudioInput::Opened opened = AudioInput::open(*m_pulse,
        { [this, hearing](const float *samples, int frames) {
             hearing->feed(samples, frames);
             counted(frames);
         },
            [this, run](const QString &reason) { fail(run, reason); } });
    if (!opened.input) {
        fail(run, opened.reason);
        return;
    }
    next->input = std::move(opened.input);
    m_run = std::move(next);
    // The hearing's plans are made: the libraries' code that made them need not stay resident.
    releaseRunTimeCode();
}

void LiveListening::stopRun()
{
    if (!m_run)
        return;
    // The note being played ends with the run, heard before anything the next run says.
    NoteHearing *hearing = m_run->hearing.get();
    m_run->input->stop([hearing] { hearing->finish(); });
    m_run.reset();
}

void LiveListening::counted(int frames)
{
    const std::lock_guard lock(m_clockMutex);
    m_frames += frames;
    m_framesNs = steadyNowNs();
}

void LiveListening::take(int run, bool final, std::function<void()> say)
{
    handOver([this, run, final, say = std::move(say)] {
        // After a stop, only the last note of the run still comes.
        if (run == m_runNumber && (m_listening || final))
            say();
    });
}

void LiveListening::handOver(std::function<void()> say)
{
    bool first = false;
    {
        const std::lock_guard lock(m_heardMutex);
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
        if (run != m_runNumber || !m_listening)
            return;
        m_listening = false;
        ++m_runNumber;
        m_thread->post([this] { stopRun(); });
        emit failed(reason);
    });
}

} // namespace sound
