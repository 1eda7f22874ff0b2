// Checks a recording from the sound server: raw 16-bit mono samples at 44.1 kHz. Finds the first
// note heard, measures its pitch past the attack and compares it with an expected MIDI note.
// Usage: recorded_pitch RECORDING.raw MIDI_NOTE; exits 0 within 10 cents, 1 otherwise.
#include "tests/support/pitchdetect.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: recorded_pitch RECORDING.raw MIDI_NOTE\n");
        return 2;
    }
    constexpr int sampleRate = 44100;
    std::ifstream file(argv[1], std::ios::binary);
    const std::vector<char> bytes { std::istreambuf_iterator<char>(file), {} };
    std::vector<float> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const auto low = std::uint8_t(bytes[2 * i]);
        const auto high = std::uint8_t(bytes[2 * i + 1]);
        samples[i] = float(std::int16_t(std::uint16_t(low | high << 8))) / 32768;
    }
    std::size_t onset = 0;
    while (onset < samples.size() && std::abs(samples[onset]) < 0.01f)
        ++onset;
    if (onset == samples.size()) {
        std::printf("nothing heard in %.2f s of recording\n", double(samples.size()) / sampleRate);
        return 1;
    }
    const std::size_t from = onset + sampleRate / 10;
    const double hz = from < samples.size()
        ? pitchdetect::fundamentalHz(samples.data() + from, samples.size() - from, sampleRate)
        : 0;
    const int midiNote = std::atoi(argv[2]);
    const double cents = pitchdetect::centsBetween(hz, pitchdetect::equalTemperedHz(midiNote));
    std::printf("heard from %.3f s: %.2f Hz, %+.1f cents from MIDI %d\n",
        double(onset) / sampleRate, hz, cents, midiNote);
    return hz > 0 && std::abs(cents) <= 10 ? 0 : 1;
}
