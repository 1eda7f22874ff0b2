// The family of the Japanese font the window and its printed pages are drawn in. The window's own
// font family is not on Linux; IPA P Gothic has the same metrics, so the layout keeps its sizes,
// and the printed pages embed the same glyphs the window shows.
#pragma once

#include <QString>

inline const QString japaneseFont = QStringLiteral("IPAPGothic");
