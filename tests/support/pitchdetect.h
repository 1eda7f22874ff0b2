// The pitch a recording sounds, by the YIN autocorrelation method: the harmonica patch's
// strongest spectral peak is a harmonic, so a spectrum's peak would name the wrong octave.
#pragma once

#include <cstddef>

namespace pitchdetect {

// The fundamental frequency, in Hz, of the `count` samples from `samples` (2,048 or more), between
// 60 and 3,000 Hz; 0 when they hold no steady pitch.
double fundamentalHz(const float *samples, std::size_t count, int sampleRate);

// How far `hz` is from `reference`, in cents.
double centsBetween(double hz, double reference);

// The equal-tempered frequency of a MIDI note, A4 (69) at 440 Hz.
double equalTemperedHz(int midiNote);

} // namespace pitchdetect
