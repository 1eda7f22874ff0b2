// Where the harmonica's samples come from: FluidR3_GM.sf2 of Debian's fluid-soundfont-gm, whose
// Harmonica is in tune, then any other General MIDI soundfont in the system's soundfont folders.
#pragma once

#include <QString>
#include <QStringList>

namespace sound {

// The system's soundfonts, the best first.
QStringList systemSoundfonts();

} // namespace sound
