/*
 * Renders a score offline through a synth loaded from the first system soundfont, for the probes
 * to play into "mic"; a missing soundfont or a synth that fails to load ends the program.
 */
#include "bench/micnotes.h"

#include "notation/scorereader.h"
#include "sound/offlinerender.h"
#include "sound/soundfont.h"
#include "sound/synth.h"

namespace bench {

std::vector<float> renderedScore(const QString &score, int tempo)
{
    const QStringList soundfonts = sound::systemSoundfonts();
    if (soundfonts.isEmpty())
        qFatal("no soundfont");
    sound::Synth::Loaded loaded = sound::Synth::load(soundfonts.first());
    if (!loaded.synth)
        qFatal("no synth: %s", qPrintable(loaded.reason));
    const notation::ScoreReading reading = notation::parseScore(score);
    // Passing the rests keeps each silence in the timeline, and 500 adds the half second after the
    // last note.
    return sound::renderOffline(
        *loaded.synth, sound::timeline(reading.notes, tempo, 0, reading.rests), 500);
}

} // namespace bench
