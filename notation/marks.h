// What the score holds besides note tokens and mode lines: the duration marks and the two lines
// explaining the technique charts' "B" and "O" labels.
//
// A duration mark is a run of dashes written directly after a note's token, one eighth note per
// dash; a note without one lasts a quarter.
#pragma once

#include <QString>
#include <QStringView>

namespace notation {

constexpr char16_t lengthDash = u'-';

inline const QString eighthNote = QString(1, QChar(lengthDash));
inline const QString quarterNote = QString(2, QChar(lengthDash));
inline const QString halfNote = QString(4, QChar(lengthDash));

// "B : " followed by the hint of the Bend button, and "O : " followed by that of the Over button.
QString bendExplanation(QStringView hint);
QString overExplanation(QStringView hint);

} // namespace notation
