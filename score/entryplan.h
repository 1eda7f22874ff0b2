// Entering a plan of steps (notation/entrystep.h) at the end of the score, as a user enters them
// with the chart and the buttons.
//
// enterPlan() follows the rules of the clicks (score/scoremarks.h): a token or a rest joins the
// last line while that line is under 50 Shift-JIS bytes and starts a new line otherwise, a
// duration mark always joins the last line, and a line break is 改行, clicked twice where once
// would only end the last line, so that the step after it starts a line of its own. The whole
// plan is one undo step, never merged with the edits before or after it, and sets the changed
// mark once.
//
// A long plan shows a progress dialog; cancelling it leaves the score, its changed mark and its
// undo history as they were.
#pragma once

#include "notation/entrystep.h"

class Memo;
class UserPrompts;

namespace score {

// Enters the plan at the end of the score, telling its progress under progressLabel. False when
// the user cancelled it, and the score is as it was. An empty plan changes nothing.
bool enterPlan(Memo &memo, const notation::EntryPlan &plan, UserPrompts &prompts,
    const QString &progressLabel);

} // namespace score
