// General MIDI's Harmonica, the instrument the score is played and exported with. General MIDI
// lists its programs from 1, as MusicXML writes them; MIDI messages, and soundfonts' presets,
// count from 0.
#pragma once

namespace notation {

// As General MIDI lists it and MusicXML's <midi-program> writes it.
inline constexpr int harmonicaProgramNumber = 23;
// As a MIDI program change and a soundfont's preset number carry it.
inline constexpr int harmonicaProgram = harmonicaProgramNumber - 1;

} // namespace notation
