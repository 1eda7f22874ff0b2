// The words a reading could not take as notes, so that a failed comparison shows them all.
#pragma once

#include "notation/scorereader.h"

#include <QStringList>

inline QStringList problemWords(const QList<notation::ReadProblem> &problems)
{
    QStringList words;
    for (const notation::ReadProblem &problem : problems)
        words << problem.word;
    return words;
}
