// Starts the live sound once the window has been painted for the first time, so that loading the
// synth and its soundfont on their thread never holds up the window's first appearance.
#pragma once

class QWidget;

namespace sound {
class LiveSound;
}

// Starts loading `sound` just after `window`'s first paint has finished. Call it once.
void startSoundAfterFirstPaint(sound::LiveSound &sound, QWidget &window);
