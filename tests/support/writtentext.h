// What entry steps look like in the score once entered: the tokens and dashes as they are, each
// rest as the rest word and its dashes.
#pragma once

#include "notation/entrystep.h"
#include "notation/notetoken.h"

inline QString writtenText(const QList<notation::EntryStep> &steps)
{
    QString text;
    for (const notation::EntryStep &step : steps) {
        if (step.kind == notation::EntryStep::Kind::Rest)
            text += notation::restToken;
        text += step.text;
    }
    return text;
}
