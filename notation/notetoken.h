// The note token, the score's one way of writing a note: " ド(４:ふ)", that is a space, the note,
// then the hole number and the row label joined by a colon, in parentheses. Note entry writes it
// from the cells of the chart in view; notation/scorereader.h reads it back.
#pragma once

#include <QString>
#include <QStringView>

namespace notation {

QString noteToken(QStringView note, QStringView hole, QStringView rowLabel);

} // namespace notation
