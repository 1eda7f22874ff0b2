// The aubio module holds no code of its own: it is aubio's pitch and onset detectors, linked from
// the static libaubio (sound/CMakeLists.txt), with the FFT they run on.
