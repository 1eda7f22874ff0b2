#include "hearing/notehearing.h"

#include "hearing/aubiolibrary.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hearing {

namespace {

// The harmonicas of every key, bends and overblows included, sound within these keys.
constexpr double lowestKey = 50;
constexpr double highestKey = 108;
// YIN's confidence below which a hop's pitch is not taken: breath and noise stay below it.
constexpr double minimumConfidence = 0.8;
// Quieter hops are silence, whatever their pitch, unless a note is fading: its end is judged
// against its own level, down to fadeRange below its loudest and never below quietestFade.
constexpr double silenceLevel = -60;
constexpr double fadeRange = 40;
constexpr double quietestFade = -90;
// A note is released where its level falls this far below its level of the latest recentHops
// hops, and has ended once it falls deepDrop below it: a player's tremolo dips the level by up to
// 15 dB and rises again.
constexpr double releaseDrop = 12;
constexpr double deepDrop = 20;
// The fall began after the last hop within this much of the level before it: in a room, the
// note's echoes die away for a while before the level is releaseDrop down.
constexpr double fallBegins = 3;
// A fall is over once the level is back within this much of where it fell from, as a tremolo's
// dip comes back; breath or a room's echoes over a released note's tail stay further down.
constexpr double riseBack = 6;
constexpr int recentHops = 24;
// A note goes on through this many hops without a sure pitch (a breath's noise, a click).
constexpr int maximumQuietHops = 6;
// A note after another has ended starts this much louder than the quietest since.
constexpr double riseAfterEnd = 6;
// The semitones from a note to its third, fifth and sixth harmonics; the others are octaves.
constexpr std::array harmonicSteps { 19, 28, 31 };
// A period that repeats with a normalised difference above unclearPeriod is questioned; two or
// three of it are taken instead when they repeat with clearerPeriod of that difference or less.
constexpr double unclearPeriod = 0.05;
constexpr double clearerPeriod = 0.4;
// The partials of a period found that are weighed for the notes sounding in it, and how far
// below the strongest of them one still stands out.
constexpr int maximumPartials = 48;
constexpr double highestPartialHz = 5000;
constexpr double partialRange = 20;
// A note whose even partials carry this many times the energy the odd ones either side of them
// give between them is an octave split.
constexpr double octaveSplit = 5.5;
// Hops that must agree before a key is sure.
constexpr int agreeingHops = 2;
// A hop an octave from the note being played is the detector's error, taken at the note's octave,
// unless that many hops in a row hear it there: as many as the detector's window spans, so that
// the window holds the new pitch alone.
constexpr int heldOctaveHops = NoteHearing::windowFrames / NoteHearing::hopFrames;
// A change of pitch this large from one hop to the next is a new note; a slide or vibrato moves
// less in a hop.
constexpr double jumpSemitones = 0.6;
// An attack on the same pitch is a new note when the level rises this much from a dip, for this
// many hops (a click's rise is shorter).
constexpr double repeatRise = 4;
constexpr int riseHops = 3;
// A tongued attack, or a note played again without a break, dips and rises sharply: by at least
// `sharpness` in all, into the dip over `fall` hops and out of it over `rise` hops, in one of
// these shapes. A tremolo's dip is smooth: at 8 Hz and 15 dB deep, it moves about 5 dB over three
// hops each side, 6 dB over two before and four after, 5 dB over four after. (A click over the
// attack can hide the dip: then the rise alone shows it.)
struct AttackShape {
    int fall;
    int rise;
    double sharpness;
};
constexpr std::array attackShapes { AttackShape { 3, 3, 7 }, AttackShape { 2, 4, 7.5 },
    AttackShape { 0, 4, 6.5 } };
// A note's own attack and the detector's first guesses at its pitch come within this time of its
// start.
constexpr qint64 settleFrames = NoteHearing::sampleRate * 80 / 1000;
// How far an onset may come before a change of pitch and still be its attack.
constexpr qint64 onsetReachFrames = NoteHearing::windowFrames;
// The hops within this many semitones of a note's key tell the pitch it held.
constexpr double heldReach = 0.75;

// The pitch `pitches` held about `key`, in cents from it: their median, each taken at the key's
// octave, over those near the key. A slide into the note or a fall at its end passes through in a
// few hops, and vibrato swings evenly about the pitch held.
double heldCents(std::vector<float> pitches, int key)
{
    std::vector<float> near;
    for (const float pitch : pitches) {
        const double off = pitch - key - 12 * std::round((pitch - key) / 12);
        if (std::abs(off) <= heldReach)
            near.push_back(float(off));
    }
    if (near.empty())
        return 0;
    const auto middle = near.begin() + std::ptrdiff_t(near.size() / 2);
    std::nth_element(near.begin(), middle, near.end());
    return std::clamp(100 * double(*middle), -50.0, 50.0);
}

} // namespace

NoteHearing::NoteHearing(const AubioLibrary &aubio, double concertPitch, Events events)
    : m_aubio(aubio), m_concertPitch(concertPitch), m_events(std::move(events)),
      m_hopSamples(hopFrames), m_window(windowFrames), m_taper(windowFrames)
{
    for (std::size_t n = 0; n < m_taper.size(); ++n)
        m_taper[n] = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(n) / windowFrames);
    m_pitch = m_aubio.new_aubio_pitch("yinfast", windowFrames, hopFrames, sampleRate);
    m_aubio.aubio_pitch_set_unit(m_pitch, "Hz");
    m_aubio.aubio_pitch_set_silence(m_pitch, quietestFade);
    m_onset = m_aubio.new_aubio_onset("hfc", 1024, hopFrames, sampleRate);
    m_aubio.aubio_onset_set_silence(m_onset, silenceLevel);
    m_aubio.aubio_onset_set_minioi_ms(m_onset, 50);
}

NoteHearing::~NoteHearing()
{
    if (m_pitch)
        m_aubio.del_aubio_pitch(m_pitch);
    if (m_onset)
        m_aubio.del_aubio_onset(m_onset);
}

void NoteHearing::feed(const float *samples, int frames)
{
    while (frames > 0) {
        const int taken = std::min(frames, hopFrames - m_filled);
        std::copy(samples, samples + taken, m_hopSamples.begin() + m_filled);
        m_filled += taken;
        samples += taken;
        frames -= taken;
        if (m_filled == hopFrames) {
            analyse();
            m_filled = 0;
        }
    }
}

void NoteHearing::finish()
{
    if (m_playing)
        end(m_frames, true);
    say(0);
}

void NoteHearing::analyse()
{
    fvec_t input { uint_t(hopFrames), m_hopSamples.data() };
    smpl_t found = 0;
    fvec_t output { 1, &found };

    Hop hop;
    m_frames += hopFrames;
    hop.endFrame = m_frames;
    double energy = 0;
    for (const float sample : m_hopSamples)
        energy += double(sample) * sample;
    hop.level = 10 * std::log10(energy / hopFrames + 1e-20);

    std::copy(m_window.begin() + hopFrames, m_window.end(), m_window.begin());
    std::copy(m_hopSamples.begin(), m_hopSamples.end(), m_window.end() - hopFrames);
    m_aubio.aubio_pitch_do(m_pitch, &input, &output);
    double hz = found > 0 ? fundamentalOf(found) : 0;
    if (hz > 0 && m_aubio.aubio_pitch_get_confidence(m_pitch) >= minimumConfidence
        && hop.level > silenceFloor()) {
        hz = topNoteOf(hz);
        hop.evenEnergy = m_evenEnergy;
        hop.oddEnergy = m_oddEnergy;
        const double pitch = 69 + 12 * std::log2(hz / m_concertPitch);
        if (pitch >= lowestKey && pitch <= highestKey)
            hop.pitch = pitch;
    }

    found = 0;
    m_aubio.aubio_onset_do(m_onset, &input, &output);
    if (found > 0)
        m_lastOnset = qint64(m_aubio.aubio_onset_get_last(m_onset));

    m_history[std::size_t(m_hops % int(m_history.size()))] = hop;
    ++m_hops;
    track(hop);
    if (m_events.pitch)
        m_events.pitch(shownPitch(hop));
}

double NoteHearing::shownPitch(const Hop &hop) const
{
    if (hop.pitch == 0 || !m_playing)
        return hop.pitch;
    const double octaves = std::round((double(m_note.key) - hop.pitch) / 12);
    return hop.pitch + 12 * octaves;
}

double NoteHearing::differenceAt(double lag) const
{
    // YIN's normalised difference of the window with itself `lag` frames on, read between frames.
    const auto whole = std::size_t(lag);
    const auto fraction = float(lag - double(whole));
    double difference = 0;
    double energy = 0;
    for (std::size_t n = 0; n + whole + 1 < m_window.size(); ++n) {
        const float later
            = m_window[n + whole] * (1 - fraction) + m_window[n + whole + 1] * fraction;
        const float change = m_window[n] - later;
        difference += double(change) * change;
        energy += double(m_window[n]) * m_window[n] + double(later) * later;
    }
    return energy > 0 ? difference / energy : 1;
}

double NoteHearing::fundamentalOf(double hz) const
{
    // A strong harmonic, which a room's echoes of the note can make stronger still, may repeat
    // more nearly than the note itself within the window: then the note's own period, two or
    // three of the harmonic's, repeats far better than one does.
    const double period = sampleRate / hz;
    const double once = differenceAt(period);
    if (once < unclearPeriod)
        return hz;
    for (const int times : { 3, 2 }) {
        if (period * times < double(windowFrames) / 2
            && differenceAt(period * times) < once * clearerPeriod)
            return hz / times;
    }
    return hz;
}

double NoteHearing::amplitudeAt(double hz) const
{
    // Goertzel's recurrence over the windowed samples: one bin of their spectrum, at any frequency.
    const double step = 2 * std::numbers::pi * hz / sampleRate;
    const double coefficient = 2 * std::cos(step);
    double before = 0;
    double last = 0;
    for (std::size_t n = 0; n < m_window.size(); ++n) {
        const double next = double(m_window[n]) * m_taper[n] + coefficient * last - before;
        before = last;
        last = next;
    }
    const double real = last - before * std::cos(step);
    const double imaginary = before * std::sin(step);
    return std::sqrt(real * real + imaginary * imaginary);
}

double NoteHearing::topNoteOf(double hz)
{
    // The period found may be the common period of several holes sounding at once, below them
    // all: then its own fundamental is missing and its strong partials belong to the notes of the
    // chord. Each harmonic that stands out and is no harmonic of a note already found is another
    // note; the top one is the chord's.
    m_evenEnergy = 0;
    m_oddEnergy = 0;
    std::array<double, maximumPartials + 1> amplitude {};
    int partials = 0;
    double strongest = 0;
    while (partials < maximumPartials && (partials + 1) * hz <= highestPartialHz) {
        ++partials;
        amplitude[std::size_t(partials)] = amplitudeAt(partials * hz);
        strongest = std::max(strongest, amplitude[std::size_t(partials)]);
    }
    if (strongest <= 0)
        return hz;
    const double standsOut = strongest * std::pow(10, -partialRange / 20);
    const double highestHz = m_concertPitch * std::exp2((highestKey - 69) / 12);
    std::vector<int> notes;
    for (int n = 1; n <= partials; ++n) {
        if (amplitude[std::size_t(n)] < standsOut || n * hz > highestHz)
            continue;
        // Neighbouring holes span an octave at most.
        if (!notes.empty() && n > 2 * notes.front())
            break;
        if (std::ranges::none_of(notes, [&](int m) { return n % m == 0; }))
            notes.push_back(n);
    }
    if (notes.empty())
        return hz;
    const int top = notes.back();
    // A tongue-blocked octave sounds the top note's octave with it: its even partials then stand
    // far above the odd ones either side of them, where a single reed's lie between its
    // neighbours. Weighed over the whole note. The lower reed sounds its own odd partials above
    // its fundamental too; a fundamental alone under a strong octave is one note whose
    // fundamental is weak.
    const bool lowerReed = 3 * top <= partials && amplitude[std::size_t(3 * top)] >= standsOut;
    for (int n = 2 * top; n + top <= partials; n += 2 * top) {
        const double even = amplitude[std::size_t(n)] * amplitude[std::size_t(n)];
        const double odd = amplitude[std::size_t(n - top)] * amplitude[std::size_t(n + top)];
        if (lowerReed)
            m_evenEnergy += even;
        m_oddEnergy += lowerReed ? odd : even;
    }
    return top * hz;
}

void NoteHearing::track(const Hop &hop)
{
    const qint64 hopStart = hop.endFrame - hopFrames;
    m_quietest = m_playing ? hop.level : std::min(m_quietest, hop.level);
    if (m_playing && released(hop)) {
        end(m_note.fall ? m_note.fall->startFrame : hopStart, true);
        m_candidate = 0;
        return;
    }
    if (hop.pitch == 0) {
        m_candidate = 0;
        m_octaveHops = 0;
        if (m_playing && ++m_quietHops >= maximumQuietHops) {
            // The note ended where its pitch was lost, or where its level began to fall if it was
            // falling away then; whatever sounds next rises from the quietest hop since the pitch
            // was lost (a click over the next note's attack hides its pitch while it stays loud).
            const qint64 lost = hopStart - qint64(maximumQuietHops - 1) * hopFrames;
            end(m_note.fall ? std::min(m_note.fall->startFrame, lost) : lost, true);
            m_quietest = levelAt(quietestStart(lost));
        }
        return;
    }
    if (m_quietHops > 0)
        m_unsure = { hopStart - qint64(m_quietHops) * hopFrames, hopStart };
    m_quietHops = 0;
    const int heardKey = int(std::lround(hop.pitch));
    if (m_interrupted) {
        if (heardKey != m_note.key
            && (heardKey == m_interrupted->key || std::abs(heardKey - m_interrupted->key) == 12)) {
            // Back to the pitch before a sound too short to be a note (a click, a crack): the
            // note before goes on. A leap an octave away is no way back.
            m_note = *m_interrupted;
            m_interrupted.reset();
            m_candidate = 0;
            say(m_note.key);
            return;
        }
        if (hopStart - m_note.startFrame >= minimumNoteFrames) {
            tell(*m_interrupted, m_note.startFrame);
            m_interrupted.reset();
        }
    }
    int key = keyOf(hop.pitch, hopStart);
    if (m_playing)
        m_note.pitches.push_back(float(hop.pitch));
    if (key == heardKey) {
        m_octaveHops = 0;
    } else if (m_octaveHops == 0 || heardKey != m_octaveKey) {
        m_octaveKey = heardKey;
        m_octaveHops = 1;
        m_octaveFrame = hopStart;
    } else if (++m_octaveHops >= heldOctaveHops) {
        // Heard an octave off for longer than the detector's errors last: the player has leapt
        // an octave, to the same note name. That pitch is heard from its first hop.
        key = heardKey;
        m_candidate = key;
        m_candidateHops = m_octaveHops;
        m_candidateFrame = m_octaveFrame;
        m_candidateJump = std::abs(hop.pitch - m_note.lastPitch);
        m_octaveHops = 0;
    }
    if (m_playing && key == m_note.key) {
        m_candidate = 0;
        m_note.evenEnergy += hop.evenEnergy;
        m_note.oddEnergy += hop.oddEnergy;
        m_note.peakLevel = std::max(m_note.peakLevel, recentLevel());
        // An octave error is taken at the note's own octave, so that the next hop's jump is
        // measured from the note and not from the error.
        m_note.lastPitch = hop.pitch + double(key - std::lround(hop.pitch));
        // A slide onto this key that came with an attack was the next note played legato, the
        // window still holding the note before as the pitch moved: the onset detector tells the
        // attack a few hops after the key has changed.
        if (m_note.heldSince > m_note.startFrame + settleFrames
            && m_lastOnset > m_note.startFrame + settleFrames
            && std::abs(m_lastOnset - m_note.heldSince) < onsetReachFrames) {
            const qint64 at
                = std::max(quietestStart(m_note.heldSince - windowFrames), m_note.startFrame + 1);
            if (m_interrupted)
                tell(*m_interrupted, m_note.startFrame);
            m_interrupted = m_note;
            m_interrupted->heldSince = at;
            begin(at, key, hop.pitch);
            return;
        }
        // An attack on the same pitch after a dip: the same note played again. Its attack may
        // hide its pitch for a while (a click with it does); that while is not counted.
        const qint64 hidden
            = std::max<qint64>(0, m_unsure.second - std::max(m_unsure.first, m_lastOnset));
        if (m_lastOnset > m_note.startFrame + settleFrames
            && hop.endFrame - m_lastOnset - hidden < onsetReachFrames) {
            const qint64 dip = quietestStart(m_lastOnset - onsetReachFrames);
            if (dip > m_note.startFrame && hopsAbove(dip, levelAt(dip) + repeatRise) >= riseHops
                && attackedFrom(dip)) {
                end(dip, false);
                begin(dip, key, hop.pitch);
            }
        }
        return;
    }
    if (key == m_candidate) {
        ++m_candidateHops;
    } else {
        m_candidate = key;
        m_candidateHops = 1;
        m_candidateFrame = hopStart;
        m_candidateJump = m_playing ? std::abs(hop.pitch - m_note.lastPitch) : 0;
    }
    if (m_candidateHops < agreeingHops)
        return;
    m_candidate = 0;
    if (!m_playing) {
        // The tail of the note that ended fades at its pitch, or at one of its harmonics in a
        // room's echoes; the same note played again rises above it. Another pitch is another
        // note, however loud the sound stayed between.
        const int above = std::abs(key - m_lastKey);
        const bool again = m_lastKey != 0
            && (above % 12 == 0 || std::ranges::find(harmonicSteps, above) != harmonicSteps.end());
        if (again && hop.level < m_quietest + riseAfterEnd)
            return;
        begin(attackStart(m_lastEnd), key, hop.pitch);
        return;
    }
    // Where the pitch now heard may have begun: at its first hop, or before the hops without a
    // sure pitch that came just before it.
    const qint64 heardFrom
        = m_unsure.second == m_candidateFrame ? m_unsure.first : m_candidateFrame;
    // A note's own attack is found a little after it began; a later one is another note's.
    const bool attacked = m_lastOnset >= heardFrom - onsetReachFrames
        && m_lastOnset > m_note.startFrame + settleFrames;
    // A note that has only just begun takes the key it settles on: the detector's first hops
    // after an attack may still hear the note before, or an octave off.
    const bool young = hopStart - m_note.startFrame < settleFrames;
    if (!young && (m_candidateJump >= jumpSemitones || attacked)) {
        // Another note: it began where the sound dipped between the two. The note before is told
        // once this one has lasted long enough to be a note.
        const qint64 at = std::max(quietestStart(heardFrom - windowFrames), m_note.startFrame + 1);
        if (m_interrupted)
            tell(*m_interrupted, m_note.startFrame);
        m_interrupted = m_note;
        m_interrupted->heldFrames[m_note.key] += std::max<qint64>(0, at - m_note.heldSince);
        m_interrupted->heldSince = at;
        begin(at, key, hop.pitch);
        return;
    }
    // The same note sliding or wavering to another key.
    m_note.heldFrames[m_note.key] += m_candidateFrame - m_note.heldSince;
    m_note.heldSince = m_candidateFrame;
    m_note.key = key;
    m_note.lastPitch = hop.pitch;
    say(key);
}

int NoteHearing::keyOf(double pitch, qint64 frame) const
{
    const int key = int(std::lround(pitch));
    // The detector's octave errors fold back onto the note being played, once it has settled on
    // its key; before, the octave it holds longest is its own.
    if (m_playing && std::abs(key - m_note.key) == 12 && frame - m_note.heldSince >= settleFrames)
        return m_note.key;
    return key;
}

void NoteHearing::begin(qint64 startFrame, int key, double pitch)
{
    m_playing = true;
    m_quietHops = 0;
    m_unsure = {};
    m_octaveHops = 0;
    m_note = Note();
    m_note.startFrame = startFrame;
    m_note.key = key;
    m_note.lastPitch = pitch;
    m_note.heldSince = startFrame;
    say(key);
}

void NoteHearing::end(qint64 endFrame, bool silent)
{
    m_playing = false;
    m_lastEnd = endFrame;
    m_lastKey = m_note.key;
    if (m_interrupted) {
        // A sound too short to be a note that came over the note before as it fell away (breath
        // heard at a pitch) ends nothing: that note ended where its fall began.
        const bool blip = endFrame - m_note.startFrame < minimumNoteFrames;
        tell(*m_interrupted,
            blip && m_interrupted->fall ? m_interrupted->fall->startFrame : m_note.startFrame);
        m_interrupted.reset();
    }
    tell(m_note, endFrame);
    if (silent)
        say(0);
}

void NoteHearing::tell(Note note, qint64 endFrame)
{
    if (endFrame - note.startFrame < minimumNoteFrames || !m_events.heard)
        return;
    note.heldFrames[note.key] += std::max<qint64>(0, endFrame - note.heldSince);
    const auto longest = std::max_element(note.heldFrames.begin(), note.heldFrames.end(),
        [](const auto &a, const auto &b) { return a.second < b.second; });
    int key = longest->first;
    if (key == note.key && note.evenEnergy > octaveSplit * note.oddEnergy && key + 12 <= highestKey)
        key += 12;
    m_events.heard(HeardNote { key, note.startFrame, endFrame, heldCents(note.pitches, key) });
}

void NoteHearing::say(int key)
{
    if (key == m_said)
        return;
    m_said = key;
    if (m_events.sounding)
        m_events.sounding(key);
}

qint64 NoteHearing::attackStart(qint64 notBefore) const
{
    const int size = int(m_history.size());
    const Hop &latest = m_history[std::size_t((m_hops - 1) % size)];
    qint64 start = latest.endFrame - hopFrames;
    for (int back = 1; back < std::min(m_hops, size); ++back) {
        const Hop &hop = m_history[std::size_t((m_hops - 1 - back) % size)];
        if (hop.endFrame <= notBefore || hop.level < latest.level - releaseDrop)
            break;
        start = hop.endFrame - hopFrames;
    }
    return std::max(start, notBefore);
}

qint64 NoteHearing::quietestStart(qint64 from) const
{
    const int size = int(m_history.size());
    double quietest = 0;
    qint64 start = from;
    for (int back = 0; back < std::min(m_hops, size); ++back) {
        const Hop &hop = m_history[std::size_t((m_hops - 1 - back) % size)];
        if (hop.endFrame - hopFrames < from)
            break;
        if (hop.level <= quietest) {
            quietest = hop.level;
            start = hop.endFrame - hopFrames;
        }
    }
    return start;
}

double NoteHearing::recentLevel() const
{
    // A level held over three hops: a click's does not count.
    const int size = int(m_history.size());
    const int hops = std::min({ recentHops, m_hops, size });
    double recent = -200;
    for (int back = 0; back + 2 < hops; ++back) {
        double held = 0;
        for (int k = back; k < back + 3; ++k) {
            const Hop &hop = m_history[std::size_t((m_hops - 1 - k) % size)];
            held = std::min(held, hop.level);
        }
        if (m_history[std::size_t((m_hops - 3 - back) % size)].endFrame - hopFrames
            < m_note.startFrame)
            break;
        recent = std::max(recent, held);
    }
    return recent;
}

double NoteHearing::silenceFloor() const
{
    if (!m_playing)
        return silenceLevel;
    return std::max(quietestFade, std::min(silenceLevel, m_note.peakLevel - fadeRange));
}

bool NoteHearing::released(const Hop &hop)
{
    if (m_note.fall && hop.level >= m_note.fall->fromLevel - riseBack)
        m_note.fall.reset();
    if (!m_note.fall) {
        const double recent = recentLevel();
        if (recent <= -200 || hop.level >= recent - releaseDrop)
            return false;
        m_note.fall = Fall { fallBegan(recent - fallBegins), recent };
    }
    // Measured from the level before the fall, so that a room's echoes dying away end the note
    // however long they last.
    return hop.level < m_note.fall->fromLevel - deepDrop;
}

qint64 NoteHearing::fallBegan(double level) const
{
    const int size = int(m_history.size());
    for (int back = 0; back < std::min(m_hops, size); ++back) {
        const Hop &hop = m_history[std::size_t((m_hops - 1 - back) % size)];
        if (hop.level >= level || hop.endFrame - hopFrames <= m_note.startFrame)
            return hop.endFrame;
    }
    return m_note.startFrame;
}

bool NoteHearing::attackedFrom(qint64 dip) const
{
    const double from = levelAt(dip);
    // The dip's sharpness over `fall` hops before it and `rise` after it.
    const auto sharpness = [&](int fall, int rise) {
        double after = from;
        const int size = int(m_history.size());
        for (int back = 0; back < std::min(m_hops, size); ++back) {
            const Hop &hop = m_history[std::size_t((m_hops - 1 - back) % size)];
            const qint64 start = hop.endFrame - hopFrames;
            if (start <= dip)
                break;
            if (start <= dip + qint64(rise) * hopFrames)
                after = std::max(after, hop.level);
        }
        return levelAt(dip - qint64(fall) * hopFrames) - from + after - from;
    };
    return std::ranges::any_of(attackShapes, [&](const AttackShape &shape) {
        return sharpness(shape.fall, shape.rise) >= shape.sharpness;
    });
}

int NoteHearing::hopsAbove(qint64 frame, double level) const
{
    const int size = int(m_history.size());
    int count = 0;
    for (int back = 0; back < std::min(m_hops, size); ++back) {
        const Hop &hop = m_history[std::size_t((m_hops - 1 - back) % size)];
        if (hop.endFrame - hopFrames <= frame)
            break;
        count += hop.level >= level;
    }
    return count;
}

double NoteHearing::levelAt(qint64 frame) const
{
    const int size = int(m_history.size());
    for (int back = 0; back < std::min(m_hops, size); ++back) {
        const Hop &hop = m_history[std::size_t((m_hops - 1 - back) % size)];
        if (hop.endFrame - hopFrames <= frame)
            return hop.level;
    }
    return 0;
}

} // namespace hearing
