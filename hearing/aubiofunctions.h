// The aubio functions the note hearing calls, one a line, for a table to be made of: the members
// of AubioLibrary and their resolving (hearing/aubiolibrary.*), and the functions the program's
// aubio module keeps from the static libaubio (sound/CMakeLists.txt reads the lines). The includer
// defines VINTROPE_AUBIO_FUNCTION(name).
// clang-format off
VINTROPE_AUBIO_FUNCTION(new_aubio_pitch)
VINTROPE_AUBIO_FUNCTION(del_aubio_pitch)
VINTROPE_AUBIO_FUNCTION(aubio_pitch_do)
VINTROPE_AUBIO_FUNCTION(aubio_pitch_set_unit)
VINTROPE_AUBIO_FUNCTION(aubio_pitch_set_silence)
VINTROPE_AUBIO_FUNCTION(aubio_pitch_set_tolerance)
VINTROPE_AUBIO_FUNCTION(aubio_pitch_get_confidence)
VINTROPE_AUBIO_FUNCTION(new_aubio_onset)
VINTROPE_AUBIO_FUNCTION(del_aubio_onset)
VINTROPE_AUBIO_FUNCTION(aubio_onset_do)
VINTROPE_AUBIO_FUNCTION(aubio_onset_set_threshold)
VINTROPE_AUBIO_FUNCTION(aubio_onset_set_silence)
VINTROPE_AUBIO_FUNCTION(aubio_onset_set_minioi_ms)
VINTROPE_AUBIO_FUNCTION(aubio_onset_get_last)
// clang-format on
