#include "sound/clickvoice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace sound {

namespace {

// The click's samples, the same in every render: white noise from a fixed seed, differenced (which
// leaves mostly the upper octaves, well above the harmonica's fundamentals), under an envelope
// that falls by 60 dB over the click.
std::array<float, ClickVoice::lengthFrames> makeClick()
{
    constexpr float peak = 0.5f;
    std::array<float, ClickVoice::lengthFrames> click {};
    std::uint32_t state = 0x9e3779b9u;
    float before = 0;
    for (int i = 0; i < ClickVoice::lengthFrames; ++i) {
        state = state * 1664525u + 1013904223u;
        const float noise = float(state >> 8) / float(1u << 24) * 2 - 1;
        const float envelope = std::pow(1000.0f, -float(i) / ClickVoice::lengthFrames);
        click[std::size_t(i)] = (noise - before) / 2 * envelope * peak;
        before = noise;
    }
    return click;
}

} // namespace

void ClickVoice::mixInto(float *samples, int frames)
{
    static const std::array<float, lengthFrames> click = makeClick();
    const int count = std::min(frames, lengthFrames - m_frame);
    for (int i = 0; i < count; ++i)
        samples[i] += click[std::size_t(m_frame + i)];
    m_frame += std::max(count, 0);
}

} // namespace sound
