// A Standard MIDI File read into a tune: types 0 and 1, any number of ticks per quarter note.
// Each track's channels become melodies of their own (channel 10 marked as drums); a note-on of
// velocity 0 ends a note as a note-off does, and a note still sounding at the end of its track
// ends there. The tempo is the earliest tempo event's; the time signatures are those of every
// track. The title is the name of the first track when it holds no notes (a type 1 file's first
// track carries the tempo and, by custom, the name of the song), or of the only track of a type 0
// file; a file's other text events are not read. Texts are read as UTF-8 where they are valid
// UTF-8 and as Shift-JIS otherwise.
#pragma once

#include "import/importedtune.h"

#include <QByteArrayView>

class Progress;

namespace imports {

// progress is told the bytes read, of the file's; the reading is called off when it says so.
ImportReading readMidi(QByteArrayView bytes, Progress &progress);
ImportReading readMidi(QByteArrayView bytes);

} // namespace imports
