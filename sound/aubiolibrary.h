// aubio, loaded at run time rather than linked, as FluidSynth and libpulse are: listening loads it
// on its own thread the first time it starts, so no start of the program waits for it. It is the
// program's own module of aubio's detectors (sound/CMakeLists.txt), installed beside the program.
#pragma once

#include <QByteArray>
#include <QString>
#include <aubio/aubio.h>

namespace sound {

// The aubio functions the note hearing calls, named as aubio names them.
struct AubioLibrary {
    // The program's aubio module, where it is installed relative to the running program.
    static QByteArray installed();

    // The library file named `fileName` with every function resolved, or nothing and why not, in
    // Japanese. Each file is loaded once and stays loaded until the program ends.
    struct Loaded {
        const AubioLibrary *library = nullptr;
        QString reason;
    };
    static Loaded load(const QByteArray &fileName = installed());

    decltype(&::new_aubio_pitch) new_aubio_pitch = nullptr;
    decltype(&::del_aubio_pitch) del_aubio_pitch = nullptr;
    decltype(&::aubio_pitch_do) aubio_pitch_do = nullptr;
    decltype(&::aubio_pitch_set_unit) aubio_pitch_set_unit = nullptr;
    decltype(&::aubio_pitch_set_silence) aubio_pitch_set_silence = nullptr;
    decltype(&::aubio_pitch_set_tolerance) aubio_pitch_set_tolerance = nullptr;
    decltype(&::aubio_pitch_get_confidence) aubio_pitch_get_confidence = nullptr;
    decltype(&::new_aubio_onset) new_aubio_onset = nullptr;
    decltype(&::del_aubio_onset) del_aubio_onset = nullptr;
    decltype(&::aubio_onset_do) aubio_onset_do = nullptr;
    decltype(&::aubio_onset_set_threshold) aubio_onset_set_threshold = nullptr;
    decltype(&::aubio_onset_set_silence) aubio_onset_set_silence = nullptr;
    decltype(&::aubio_onset_set_minioi_ms) aubio_onset_set_minioi_ms = nullptr;
    decltype(&::aubio_onset_get_last) aubio_onset_get_last = nullptr;
};

} // namespace sound
