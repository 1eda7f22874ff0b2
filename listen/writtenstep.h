// What listening writes into the score, as the user would enter it by hand, is entry steps
// (notation/entrystep.h): a note's token as a click on its chart cell enters it, the dashes a
// duration button adds to the note before (DurationMark), or a rest with its dashes.
#pragma once

#include "notation/entrystep.h"

namespace listen {

using WrittenStep = notation::EntryStep;

} // namespace listen
