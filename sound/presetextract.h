// One preset of an SF2 soundfont as a soundfont of its own: the preset, the instruments it plays
// and their samples, nothing else. FluidSynth keeps a structure for every preset and instrument
// zone of a soundfont it loads, megabytes for a General MIDI set, so the synth gives it only the
// harmonica.
//
// Every size and index of the file is checked before it is used: a damaged or hostile file gives
// a failure, never a read outside `file`.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace sound {

struct ExtractedPreset {
    enum class Failure {
        None,
        // Not a soundfont this reads (compressed sf3 samples, samples in ROM): FluidSynth may
        // still read the whole file.
        Unsupported,
        Damaged,
        NoSuchPreset,
    };
    QByteArray soundfont; // a complete SF2 file, empty on failure
    Failure failure = Failure::None;
};

// The preset `program` of `bank` in the SF2 file `file`, as a soundfont of its own.
ExtractedPreset extractPreset(QByteArrayView file, int bank, int program);

} // namespace sound
