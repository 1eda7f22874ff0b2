// The note token, the score's one way of writing a note: " ド(４:ふ)", that is a space, the note,
// then the hole number and the row label joined by a colon, in parentheses. Note entry writes it
// from the cells of the chart in view; notation/scorereader.h reads it back.
#pragma once

#include <QString>
#include <QStringView>

namespace notation {

QString noteToken(QStringView note, QStringView hole, QStringView rowLabel);

// A rest is the word "休" directly followed by its duration mark (notation/marks.h), one dash
// for each eighth of its length: " 休--" is a quarter rest. Without dashes, or inside another
// word, "休" is text. Entry writes the word as it writes a token, with a space before it, and the
// duration buttons add the dashes.
constexpr char16_t restMark = u'休';
inline const QString restToken = QStringLiteral(" 休");

} // namespace notation
