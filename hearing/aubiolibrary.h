// aubio, loaded at run time rather than linked, as FluidSynth and libpulse are: listening loads it
// on its own thread the first time it starts, so no start of the program waits for it. It is the
// program's own module of aubio's detectors (sound/CMakeLists.txt), installed beside the program.
#pragma once

#include <QByteArray>
#include <QString>
#include <aubio/aubio.h>

namespace hearing {

// The aubio functions the note hearing calls, named as aubio names them.
struct AubioLibrary {
    // The program's aubio module, where it is installed relative to the running program.
    static QByteArray installed();

    // The library file named `fileName` with every function resolved, or nothing and why not, in
    // Japanese. Each file is loaded once and stays loaded until the program ends.
    struct Loaded {
        const AubioLibrary *library = nullptr;
        QString reason;
    };
    static Loaded load(const QByteArray &fileName = installed());

#define VINTROPE_AUBIO_FUNCTION(name) decltype(&::name) name = nullptr;
#include "hearing/aubiofunctions.h"
#undef VINTROPE_AUBIO_FUNCTION
};

} // namespace hearing
