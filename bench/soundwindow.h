// The main window as main.cpp makes it, with its live sound, for the probes that listen to it:
// shown, and with the synth and its output ready.
#pragma once

#include "app/Unit1.h"

#include <memory>

namespace hearing {
class SoundInput;
}
namespace sound {
class LiveSound;
}

namespace bench {

struct SoundWindow {
    // Stops the program if the sound cannot be had. Without an input the window has no microphone.
    explicit SoundWindow(std::unique_ptr<hearing::SoundInput> input = nullptr);

    sound::LiveSound *live;
    TForm1 form;
};

} // namespace bench
