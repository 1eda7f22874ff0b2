// What listening writes (listen/writtenstep.h) entered at the end of the score as one entry plan,
// as the chart and the duration buttons would enter it.
#pragma once

#include "listen/writtenstep.h"

class Memo;
class UserPrompts;

void enterHeard(Memo &memo, const QList<listen::WrittenStep> &steps, UserPrompts &prompts);
