#include "score/entryplan.h"

#include "controls/userprompts.h"
#include "notation/notetoken.h"
#include "score/linetail.h"
#include "score/scoremarks.h"

namespace score {

using notation::EntryStep;

namespace {

// Enters the steps into a copy of the score's end as clicks would, telling their progress; false
// when it was cancelled.
bool enterSteps(LineTail &lines, const QList<EntryStep> &steps, Progress &progress)
{
    for (qsizetype done = 0; done < steps.size(); ++done) {
        if (!progress.advance(done))
            return false;
        const EntryStep &step = steps.at(done);
        switch (step.kind) {
        case EntryStep::Kind::Token:
            enterNote(lines, step.text);
            break;
        case EntryStep::Kind::Rest:
            enterNote(lines, notation::restToken);
            if (!step.text.isEmpty())
                appendToLastLine(lines, step.text);
            break;
        case EntryStep::Kind::DurationMark:
            appendToLastLine(lines, step.text);
            break;
        case EntryStep::Kind::LineBreak:
            // A first 改行 after a line that has no break yet only ends it, and the next note
            // would still join it; a second one, as a user would click, starts the new line.
            addLineBreak(lines);
            if (!lines.line(lines.lineCount() - 1).isEmpty())
                addLineBreak(lines);
            break;
        }
    }
    return true;
}

} // namespace

bool enterPlan(
    Memo &memo, const notation::EntryPlan &plan, UserPrompts &prompts, const QString &progressLabel)
{
    if (plan.isEmpty())
        return true;
    // Entered into a copy of the score's end, which goes back into the score in one edit once
    // every step is done: a long plan can be called off and leaves the score as it was.
    LineTail lines(memo);
    {
        const std::unique_ptr<Progress> progress
            = prompts.showProgress(progressLabel, plan.steps().size());
        if (!enterSteps(lines, plan.steps(), *progress))
            return false;
    }
    lines.putBack(memo);
    return true;
}

} // namespace score
