#include "bench/noteonsets.h"

#include "sound/offlinerender.h"
#include "sound/synth.h"

#include <algorithm>
#include <cmath>

namespace bench {

namespace {

using sound::SoundEvent;

constexpr double framesPerMs = sound::Synth::sampleRate / 1000.0;
constexpr std::int64_t blockFrames = 64;
// What is compared around a start: 5 ms before it, where only the note before sounds, and
// 30 ms after, its attack.
constexpr auto framesBefore = std::int64_t(5 * framesPerMs);
constexpr auto framesAfter = std::int64_t(30 * framesPerMs);
constexpr auto searchedFrames = std::int64_t(15 * framesPerMs);
constexpr std::int64_t searchedBlocks = searchedFrames / blockFrames;
// Where the first note starts in its render, past the frames compared before it.
constexpr std::int64_t firstStart = (framesBefore / blockFrames + 1) * blockFrames;
// What a render holds after its last event: the frames compared, in whole blocks.
constexpr std::int64_t tailFrames = (framesAfter / blockFrames + 1) * blockFrames;

double msAt(std::int64_t frame)
{
    return double(frame) / framesPerMs;
}

// Renders `events`, due on frames that begin blocks, on `synth` from silence. Every render is
// whole blocks long, and so is the silence before it: the synth renders a block at a time, and a
// render that ended within one would start the next render's notes later.
std::vector<float> renderFromSilence(sound::Synth &synth, const QList<SoundEvent> &events)
{
    synth.silence();
    // The silence takes effect in the next block rendered.
    std::vector<float> flushed(blockFrames);
    synth.render(flushed.data(), int(flushed.size()));
    return sound::renderOffline(synth, events, msAt(tailFrames));
}

// The normalized correlation of the recording around frame `at` with the render around frame
// `renderedAt`; 0 where either is too short.
double correlation(const std::vector<float> &recorded, std::int64_t at,
    const std::vector<float> &rendered, std::int64_t renderedAt)
{
    const std::int64_t from = at - framesBefore;
    const std::int64_t renderedFrom = renderedAt - framesBefore;
    constexpr std::int64_t length = framesBefore + framesAfter;
    if (from < 0 || renderedFrom < 0 || from + length > std::int64_t(recorded.size())
        || renderedFrom + length > std::int64_t(rendered.size()))
        return 0;
    double product = 0;
    double recordedEnergy = 0;
    double renderedEnergy = 0;
    for (std::int64_t i = 0; i < length; ++i) {
        const double a = recorded[from + i];
        const double b = rendered[renderedFrom + i];
        product += a * b;
        recordedEnergy += a * a;
        renderedEnergy += b * b;
    }
    return recordedEnergy > 0 && renderedEnergy > 0
        ? product / std::sqrt(recordedEnergy * renderedEnergy)
        : 0;
}

// The first note, out of silence: where the recording matches the note rendered alone, at most
// a block after the first sound heard (its first samples are too quiet to be heard).
NoteOnset firstOnset(const std::vector<float> &recorded, std::int64_t heard, sound::Synth &synth,
    const SoundEvent &note)
{
    const std::vector<float> rendered = renderFromSilence(
        synth, { { msAt(firstStart), SoundEvent::Kind::NoteOn, note.key, note.note } });
    NoteOnset best;
    for (std::int64_t at = heard - blockFrames; at <= heard; ++at) {
        const double match = correlation(recorded, at, rendered, firstStart);
        if (match > best.match)
            best = { at, match };
    }
    return best;
}

// The note after `previous`, whose start was found at `previousStart` and which is due
// `dueFrames` after it.
//
// The two notes are rendered for every whole number of blocks between their starts, and each
// render is matched with the recording for every place the note before can have started around
// where it was found. So a start found a little wrong does not carry on to the next note; nor
// does a gap the sink played within the note before, after which that note sounds as if it had
// started that much later. The places tried reach a block either side first, and 15 ms when
// nothing there matched closely.
NoteOnset nextOnset(const std::vector<float> &recorded, std::int64_t previousStart,
    double dueFrames, sound::Synth &synth, const SoundEvent &previous, const SoundEvent &note)
{
    const auto firstBlock = std::int64_t(std::llround(dueFrames / blockFrames)) - searchedBlocks;
    std::vector<std::vector<float>> renders;
    for (std::int64_t block = firstBlock; block <= firstBlock + 2 * searchedBlocks; ++block) {
        const double startMs = msAt(block * blockFrames);
        renders.push_back(renderFromSilence(synth,
            { { 0, SoundEvent::Kind::NoteOn, previous.key, previous.note },
                { startMs, SoundEvent::Kind::NoteOff, previous.key, previous.note },
                { startMs, SoundEvent::Kind::NoteOn, note.key, note.note } }));
    }
    NoteOnset best;
    for (const std::int64_t reach : { blockFrames, searchedFrames }) {
        for (std::size_t i = 0; i < renders.size(); ++i) {
            const std::int64_t start = (firstBlock + std::int64_t(i)) * blockFrames;
            for (std::int64_t from = previousStart - reach; from <= previousStart + reach; ++from) {
                const double match = correlation(recorded, from + start, renders[i], start);
                if (match > best.match)
                    best = { from + start, match };
            }
        }
        if (best.match >= closeMatch)
            break;
    }
    return best;
}

} // namespace

std::vector<NoteOnset> noteOnsets(
    const std::vector<float> &recorded, sound::Synth &synth, const QList<SoundEvent> &events)
{
    const auto heard
        = std::find_if(recorded.begin(), recorded.end(), [](float sample) { return sample != 0; });
    if (heard == recorded.end())
        return {};
    QList<SoundEvent> notes;
    std::copy_if(events.begin(), events.end(), std::back_inserter(notes),
        [](const SoundEvent &event) { return event.kind == SoundEvent::Kind::NoteOn; });
    std::vector<NoteOnset> onsets { firstOnset(
        recorded, heard - recorded.begin(), synth, notes.constFirst()) };
    for (qsizetype i = 1; i < notes.size(); ++i) {
        const double dueFrames = (notes[i].atMs - notes[i - 1].atMs) * framesPerMs;
        onsets.push_back(
            nextOnset(recorded, onsets.back().frame, dueFrames, synth, notes[i - 1], notes[i]));
    }
    return onsets;
}

} // namespace bench
