// libfluidsynth, loaded at run time rather than linked: linking it would load its own libraries
// (GLib, PulseAudio, JACK, SDL and more) into every start of the program, before the first paint.
// The sound loads it on its loading thread instead. FluidSynth's header gives each function's
// type, so the table below declares nothing by hand.
#pragma once

#include <QByteArray>
#include <QString>
#include <fluidsynth.h>

namespace sound {

// The FluidSynth functions the sound calls, named as FluidSynth names them.
struct FluidSynthLibrary {
    // The library file named `fileName` with every function resolved, or nothing and why not, in
    // Japanese. Each file is loaded once, on the first call from any thread, and stays loaded
    // until the program ends, so the table lives as long.
    struct Loaded {
        const FluidSynthLibrary *library = nullptr;
        QString reason;
    };
    static Loaded load(const QByteArray &fileName);

    decltype(&::new_fluid_settings) new_fluid_settings = nullptr;
    decltype(&::delete_fluid_settings) delete_fluid_settings = nullptr;
    decltype(&::fluid_settings_setint) fluid_settings_setint = nullptr;
    decltype(&::fluid_settings_setnum) fluid_settings_setnum = nullptr;
    decltype(&::fluid_settings_setstr) fluid_settings_setstr = nullptr;
    decltype(&::new_fluid_synth) new_fluid_synth = nullptr;
    decltype(&::delete_fluid_synth) delete_fluid_synth = nullptr;
    decltype(&::fluid_is_soundfont) fluid_is_soundfont = nullptr;
    decltype(&::fluid_synth_sfload) fluid_synth_sfload = nullptr;
    decltype(&::new_fluid_defsfloader) new_fluid_defsfloader = nullptr;
    decltype(&::fluid_sfloader_set_callbacks) fluid_sfloader_set_callbacks = nullptr;
    decltype(&::fluid_synth_add_sfloader) fluid_synth_add_sfloader = nullptr;
    decltype(&::fluid_synth_program_select) fluid_synth_program_select = nullptr;
    decltype(&::fluid_synth_noteon) fluid_synth_noteon = nullptr;
    decltype(&::fluid_synth_noteoff) fluid_synth_noteoff = nullptr;
    decltype(&::fluid_synth_all_sounds_off) fluid_synth_all_sounds_off = nullptr;
    decltype(&::fluid_synth_write_float) fluid_synth_write_float = nullptr;
    decltype(&::fluid_synth_activate_octave_tuning) fluid_synth_activate_octave_tuning = nullptr;
    decltype(&::fluid_synth_activate_tuning) fluid_synth_activate_tuning = nullptr;
};

} // namespace sound
