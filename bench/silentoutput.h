// A sound output that takes the timeline and plays nothing, so that a case times the program's
// own work and no sound.
#pragma once

#include "sound/soundoutput.h"

namespace bench {

class SilentOutput : public sound::SoundOutput {
public:
    void play(const QList<sound::SoundEvent> &events) override { played = events.size(); }
    void silence() override { }
    QString silenceReason() const override { return {}; }
    void retry() override { }
    qsizetype played = 0;
};

} // namespace bench
