// What listening's steps look like in the score once entered: the tokens and dashes as they are,
// each rest as the rest word and its dashes.
#pragma once

#include "listen/writtenstep.h"
#include "notation/notetoken.h"

inline QString writtenText(const QList<listen::WrittenStep> &steps)
{
    QString text;
    for (const listen::WrittenStep &step : steps) {
        if (step.kind == listen::WrittenStep::Kind::Rest)
            text += notation::restToken;
        text += step.text;
    }
    return text;
}
