/*
 * Fills the FluidSynth function table by resolving each function it lists out of the named library
 * file, through the shared once-per-file loader, and hands back either the table or the reason it
 * could not be had.
 */
#include "sound/fluidsynthlibrary.h"

#include "loader/librarysymbols.h"

namespace sound {

FluidSynthLibrary::Loaded FluidSynthLibrary::load(const QByteArray &fileName)
{
    // The two strings are the Japanese reasons loadLibraryOnce may give back; the second carries a
    // %1 placeholder.
    const auto [library, reason] = loader::loadLibraryOnce<FluidSynthLibrary>(fileName,
        QStringLiteral("FluidSynth がありません (libfluidsynth3)"),
        QStringLiteral("FluidSynth の関数がありません: %1"),
        [](void *handle, FluidSynthLibrary &library) -> const char * {
            // Each member is resolved by the FluidSynth name it shares. Falling through to the end
            // returns nullptr, so a non-null return can only come from within these steps.
            VINTROPE_RESOLVE(new_fluid_settings)
            VINTROPE_RESOLVE(delete_fluid_settings)
            VINTROPE_RESOLVE(fluid_settings_setint)
            VINTROPE_RESOLVE(fluid_settings_setnum)
            VINTROPE_RESOLVE(fluid_settings_setstr)
            VINTROPE_RESOLVE(new_fluid_synth)
            VINTROPE_RESOLVE(delete_fluid_synth)
            VINTROPE_RESOLVE(fluid_is_soundfont)
            VINTROPE_RESOLVE(fluid_synth_sfload)
            VINTROPE_RESOLVE(new_fluid_defsfloader)
            VINTROPE_RESOLVE(fluid_sfloader_set_callbacks)
            VINTROPE_RESOLVE(fluid_synth_add_sfloader)
            VINTROPE_RESOLVE(fluid_synth_program_select)
            VINTROPE_RESOLVE(fluid_synth_noteon)
            VINTROPE_RESOLVE(fluid_synth_noteoff)
            VINTROPE_RESOLVE(fluid_synth_all_sounds_off)
            VINTROPE_RESOLVE(fluid_synth_write_float)
            VINTROPE_RESOLVE(fluid_synth_activate_octave_tuning)
            VINTROPE_RESOLVE(fluid_synth_activate_tuning)
            return nullptr;
        });
    // A set table points at the one kept for this file, which lives until the program ends, so
    // callers may hold the pointer freely.
    return { library, reason };
}

} // namespace sound
