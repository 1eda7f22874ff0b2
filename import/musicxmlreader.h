// A MusicXML score (3.0 to 4.0, partwise or timewise; a compressed .mxl too, told by its zip
// signature) read into a tune: each part a melody of its sounding notes, taken from one voice
// (voice 1, or the part's lowest voice when it has no voice 1). Chords, ties, rests,
// <backup>/<forward>, changes of <divisions> and <transpose> are followed; grace and cue notes
// and unpitched (percussion) notes are left out. The tempo is the earliest <sound tempo>; the
// time signatures are the first part's, and a measure shorter or longer than its signature (a
// pickup) gets one of its own length; the title is the work's title, else the movement's.
// Ticks are the lowest common multiple of every <divisions> in the file, so no length is
// rounded.
//
// Nothing outside the bytes is ever read: no DTD or external entity is fetched, and a file
// that declares entities of its own is refused, so none can expand without bound.
#pragma once

#include "import/importedtune.h"

#include <QByteArrayView>

class Progress;

namespace imports {

// progress is told the work done, of the bytes; the reading is called off when it says so.
ImportReading readMusicXml(QByteArrayView bytes, Progress &progress);
ImportReading readMusicXml(QByteArrayView bytes);

} // namespace imports
