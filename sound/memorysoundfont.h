// A soundfont FluidSynth reads from memory instead of from a file: a soundfont loader of the
// synth whose file callbacks read the bytes given here.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

struct _fluid_hashtable_t;
struct _fluid_synth_t;

namespace sound {

struct FluidSynthLibrary;

// Adds to `synth`, made with `settings`, a loader for soundfonts in memory; false when FluidSynth
// could not make one. Call it once per synth.
bool addMemorySoundfontLoader(
    const FluidSynthLibrary &library, _fluid_hashtable_t *settings, _fluid_synth_t *synth);

// The name under which the synth's sfload reads `soundfont` through that loader. The bytes must
// stay put until the loading has finished and, with dynamic sample loading, as long as the synth.
QByteArray memorySoundfontName(const QByteArrayView &soundfont);

} // namespace sound
