// Hears the notes of one harmonica in the samples fed to it: aubio's pitch and onset detectors run
// over each hop of the input, and a tracker turns what they say into notes.
//
//   samples -> hops of hopFrames -> pitch (YIN over windowFrames), level, onsets
//           -> sounding(key) as soon as two hops agree, sounding(0) when the sound stops
//           -> heard(note) once per note, when it ends
//           -> pitch(fractional key) on every hop, for a meter
//
// What makes a new note: sound after silence; a jump to another pitch, or an attack (an onset
// after a sharp dip in the level) on the same pitch; a move to another key that an onset comes
// with, as a legato semitone step does. What does not: vibrato, and a slide, whose pitch moves a
// little from hop to hop (the note is written at the pitch it held longest); a
// tremolo, whose dips are deep but smooth; a sound shorter than minimumNoteFrames (a click, a
// blip, a breath); a hop an octave from the note's pitch, the detector's usual error, or on a
// strong harmonic of it (a room's echoes make one); a click over a note's attack, which hides the
// pitch for as long as it is in the window. A pitch an octave away that holds for a whole window
// is the player's leap to the same note name, a new note even without a dip or an attack.
//
// Neighbouring holes sounding together are heard as their top note, and two holes an octave apart
// (the tongue blocking those between) as the upper one.
//
// A note ends where its level falls far below its own recent level and stays down, or where its
// pitch is lost: a note fading slowly goes on down to well below its loudest, and in a room it
// ends where its fall began, not where its echoes have died away, nor where breath over them
// stops.
//
// Not a QObject: whoever owns it feeds it on one thread, and its events are called on that thread
// from inside feed() and finish().
#pragma once

#include "hearing/heardnote.h"
#include "sound/samplerate.h"

#include <QtGlobal>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

struct _aubio_onset_t;
struct _aubio_pitch_t;

namespace hearing {

struct AubioLibrary;

class NoteHearing {
public:
    static constexpr int sampleRate = sound::sampleRate;
    // The pitch detector's analysis window and the step between two analyses.
    static constexpr int windowFrames = 2048;
    static constexpr int hopFrames = 256;
    // Shorter sounds are no notes; a sound is measured from its attack to where it has faded by
    // a quarter of its level, so a blip played for 30 ms sounds for about 60.
    static constexpr qint64 minimumNoteFrames = sampleRate * 70 / 1000;

    struct Events {
        // The key now sounding, as soon as the detector is sure of it; 0 when nothing sounds.
        std::function<void(int key)> sounding;
        // A note that has ended.
        std::function<void(const HeardNote &)> heard;
        // The pitch of each hop, as a fractional MIDI key at the concert pitch, for a meter to
        // show: folded onto the octave of the note being played when the detector heard it an
        // octave off; 0 for a hop of silence or of no sure pitch.
        std::function<void(double pitch)> pitch = {};
    };

    NoteHearing(const AubioLibrary &aubio, double concertPitch, Events events);
    ~NoteHearing();
    NoteHearing(const NoteHearing &) = delete;
    NoteHearing &operator=(const NoteHearing &) = delete;

    // Hears the next `frames` samples, mono at sampleRate.
    void feed(const float *samples, int frames);
    // Ends the note being played now, as if silence followed.
    void finish();

private:
    // What the detectors said of one hop.
    struct Hop {
        qint64 endFrame = 0;
        double level = -200; // dB of full scale, over the hop alone
        double pitch = 0; // fractional MIDI key at the concert pitch, 0 when none is sure
        double evenEnergy = 0; // of the even and the odd partials of the note found
        double oddEnergy = 0;
    };
    // Where the level of a note began to fall below its recent level, and that level, while it
    // stays below.
    struct Fall {
        qint64 startFrame = 0;
        double fromLevel = 0;
    };
    struct Note {
        qint64 startFrame = 0;
        int key = 0; // the key it holds now
        double lastPitch = 0;
        double peakLevel = -200; // the loudest held level of the note at its own key
        qint64 heldSince = 0; // where it began to hold `key`
        std::map<int, qint64> heldFrames; // frames held at each key before that
        double evenEnergy = 0; // of the even and the odd partials over the hops at `key`
        double oddEnergy = 0;
        std::vector<float> pitches; // of every hop with a sure pitch
        std::optional<Fall> fall;
    };

    void analyse();
    // The fundamental of the pitch the detector found at `hz`, in Hz: a harmonic taken for it is
    // turned back into the note whose harmonic it is.
    double fundamentalOf(double hz) const;
    double differenceAt(double lag) const;
    // The note on top of the holes sounding together whose common period is `hz`, in Hz; `hz`
    // itself for a single note.
    // Keeps the energies of that note's even and odd partials.
    double topNoteOf(double hz);
    // The amplitude of the window's spectrum at `hz`, the window tapered.
    double amplitudeAt(double hz) const;
    void track(const Hop &hop);
    int keyOf(double pitch, qint64 frame) const;
    void begin(qint64 startFrame, int key, double pitch);
    // Ends the note at `endFrame`; `silent` when nothing follows it.
    void end(qint64 endFrame, bool silent);
    // Tells `note`, ending at `endFrame`, if it is long enough to be a note.
    void tell(Note note, qint64 endFrame);
    void say(int key);
    // The pitch of `hop` as Events::pitch tells it.
    double shownPitch(const Hop &hop) const;
    // Where the sound now heard began: the hops back from the latest that are about as loud, not
    // before `notBefore`.
    qint64 attackStart(qint64 notBefore) const;
    // The start of the quietest hop from `from` to the latest.
    qint64 quietestStart(qint64 from) const;
    // The level below which a hop is silence: lower while a loud note fades.
    double silenceFloor() const;
    // The loudest level held over three hops among the latest recentHops of the note.
    double recentLevel() const;
    // Whether the note has been released by the latest hop, `hop`: its level fallen far below
    // the note's recent level. Keeps where the fall began.
    bool released(const Hop &hop);
    // Where the level last stood at `level` or above, within the note.
    qint64 fallBegan(double level) const;
    // Whether the level rose from `dip` as a tongued attack does, steeply.
    bool attackedFrom(qint64 dip) const;
    // How many hops after the one that holds `frame` are at `level` or louder.
    int hopsAbove(qint64 frame, double level) const;
    // The level of the hop that holds `frame`.
    double levelAt(qint64 frame) const;

    const AubioLibrary &m_aubio;
    double m_concertPitch;
    Events m_events;
    _aubio_pitch_t *m_pitch = nullptr;
    _aubio_onset_t *m_onset = nullptr;
    std::vector<float> m_hopSamples;
    std::vector<float> m_window; // the latest windowFrames samples
    std::vector<double> m_taper; // a Hann window over them
    double m_evenEnergy = 0; // of the latest hop's note found
    double m_oddEnergy = 0;

    int m_filled = 0;
    qint64 m_frames = 0; // frames analysed
    std::array<Hop, 32> m_history {}; // the latest hops, each overwriting the oldest
    int m_hops = 0;
    qint64 m_lastOnset = -1; // the frame of the latest attack the onset detector found

    bool m_playing = false;
    Note m_note;
    // The note before m_note, while m_note is too short to be sure it is one.
    std::optional<Note> m_interrupted;
    qint64 m_lastEnd = 0;
    int m_lastKey = 0; // the key the latest note that ended held last
    double m_quietest = -200; // the level of the quietest hop since the latest note ended
    int m_candidate = 0; // a key not yet sure, heard in the latest m_candidateHops hops
    int m_candidateHops = 0;
    qint64 m_candidateFrame = 0;
    double m_candidateJump = 0; // semitones from the pitch before it to its first hop
    // The latest hops heard an octave from the note's key, at `m_octaveKey`, from `m_octaveFrame`.
    int m_octaveKey = 0;
    int m_octaveHops = 0;
    qint64 m_octaveFrame = 0;
    int m_quietHops = 0;
    // The first and the end frame of the latest hops without a sure pitch within a note.
    std::pair<qint64, qint64> m_unsure {};
    int m_said = 0;
};

} // namespace hearing
