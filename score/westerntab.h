// The score to and from Western harmonica tab through the clipboard (notation/westerntab.h
// spells and reads the tab).
//
// Copying turns every note token into its tab and keeps everything else, the duration dashes
// after a token among it: " ド(４:ふ) レ(４:す)--" becomes " 4 -4--", and a rest " 休--" stays
// " 休--". Pasting makes an entry plan (score/entryplan.h) of the clipboard: each tab is the
// token a click on its chart cell enters, with the dashes after it as a duration mark, the rest
// word with its dashes ("休--") a rest, and every line break 改行, so that what follows a pasted
// line break starts a line.
#pragma once

#include "notation/keymode.h"

#include <QString>

class Memo;
class UserPrompts;

namespace score {

// The whole score in Western tab, one line of text for each line of the score, joined by LF.
QString westernTabText(const Memo &memo);
// Puts westernTabText on the clipboard.
void copyAsWesternTab(const Memo &memo);

// Enters the clipboard's tab at the end of the score; a tab without a bend or an over mark is read
// on the chart of keyMode. Words, taken apart at any space (notation/words.h), that are no tab are
// left out and named afterwards, with their line, in one message captioned `caption`: the first
// ten of them, a long one cut short, and how many more there are, so that the box fits the
// screen. When the clipboard holds no tab at all, nothing is entered and the message says so.
void pasteWesternTab(
    Memo &memo, notation::KeyMode keyMode, UserPrompts &prompts, const QString &caption);

} // namespace score
