/*
 * Turns each heard step into its own entry-plan call (a token, a duration mark or a rest), keeping
 * their order. It then enters the whole plan at the end of the memo in one go, through the
 * prompts.
 */
#include "app/heardentry.h"

#include "score/entryplan.h"

void enterHeard(Memo &memo, const QList<listen::WrittenStep> &steps, UserPrompts &prompts)
{
    score::EntryPlan plan;
    for (const listen::WrittenStep &step : steps) {
        switch (step.kind) {
        case listen::WrittenStep::Kind::Token:
            plan.addToken(step.text);
            break;
        case listen::WrittenStep::Kind::DurationMark:
            plan.addDurationMark(step.text);
            break;
        case listen::WrittenStep::Kind::Rest:
            plan.addRest(step.text);
            break;
        }
    }
    score::enterPlan(memo, plan, prompts, QStringLiteral("聞こえた音を書いています…"));
}
