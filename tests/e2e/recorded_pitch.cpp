// Checks a recording from the sound server: raw 16-bit mono samples at 44.1 kHz. Finds the first
// note heard, measures its pitch past the attack and compares it with an expected MIDI note.
// Usage: recorded_pitch RECORDING.raw MIDI_NOTE; exits 0 within 10 cents, 1 otherwise.
#include "tests/support/pitchdetect.h"

#include <algorithm>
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
    // The pitch of the note's steady part, past its attack and before its release, taken as the
    // median over windows 10 ms apart, so that a dropout of a slow audio thread in one window
    // does not decide.
    std::vector<double> pitches;
    for (std::size_t from = onset + sampleRate / 20; from < onset + sampleRate / 4;
         from += sampleRate / 100) {
        if (from >= samples.size())
            break;
        const double found
            = pitchdetect::fundamentalHz(samples.data() + from, samples.size() - from, sampleRate);
        if (found > 0)
            pitches.push_back(found);
    }
    if (pitches.size() < 10) {
        std::printf("no steady pitch heard from %.3f s\n", double(onset) / sampleRate);
        return 1;
    }
    std::sort(pitches.begin(), pitches.end());
    const double hz = pitches[pitches.size() / 2];
    const int midiNote = std::atoi(argv[2]);
    const double cents = pitchdetect::centsBetween(hz, pitchdetect::equalTemperedHz(midiNote));
    std::printf("heard from %.3f s: %.2f Hz, %+.1f cents from MIDI %d\n",
        double(onset) / sampleRate, hz, cents, midiNote);
    return std::abs(cents) <= 10 ? 0 : 1;
}
