/*
 * Renders a timeline offline by driving a NoteScheduler by hand: the events are queued and taken
 * at once, then the buffer is filled in pieces no longer than the scheduler allows before its next
 * event, and an optional stop silences every note at that frame.
 */
#include "sound/offlinerender.h"

#include "sound/notescheduler.h"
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
    NoteScheduler scheduler(synth);
    scheduler.play(events);
    scheduler.takeQueued();
    qsizetype rendered = 0;
    const auto renderTo = [&](qsizetype frame) {
        // Clamped to the buffer, so a stop past the end renders no more than the buffer holds.
        frame = std::min<qsizetype>(frame, samples.size());
        while (rendered < frame) {
            // step() may return fewer frames than asked when an event falls in between, so the
            // loop repeats until `frame` is reached.
            const int frames = scheduler.step(int(frame - rendered));
            synth.render(samples.data() + rendered, frames);
            rendered += frames;
        }
    };
    if (stopAtMs) {
        renderTo(frameAt(*stopAtMs));
        scheduler.silence();
        scheduler.takeQueued();
    }
    renderTo(qsizetype(samples.size()));
    return samples;
}

} // namespace sound
