#include "sound/offlinerender.h"

#include "sound/synth.h"

#include <cmath>

namespace sound {

namespace {

qsizetype frameAt(double ms)
{
    return qsizetype(std::llround(ms * Synth::sampleRate / 1000));
}

} // namespace

std::vector<float> renderOffline(
    Synth &synth, const QList<SoundEvent> &events, double tailMs, std::optional<double> stopAtMs)
{
    const double endMs = stopAtMs.value_or(events.isEmpty() ? 0 : events.last().atMs);
    std::vector<float> samples(frameAt(endMs + tailMs));
    qsizetype rendered = 0;
    const auto renderTo = [&](qsizetype frame) {
        frame = std::min<qsizetype>(frame, samples.size());
        if (frame > rendered)
            synth.render(samples.data() + rendered, int(frame - rendered));
        rendered = std::max(rendered, frame);
    };
    for (const SoundEvent &event : events) {
        if (stopAtMs && event.atMs >= *stopAtMs)
            break;
        renderTo(frameAt(event.atMs));
        if (event.kind == SoundEvent::Kind::NoteOn)
            synth.noteOn(event.key);
        else
            synth.noteOff(event.key);
    }
    if (stopAtMs) {
        renderTo(frameAt(*stopAtMs));
        synth.silence();
    }
    renderTo(samples.size());
    return samples;
}

} // namespace sound
