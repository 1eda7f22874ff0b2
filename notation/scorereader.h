// Reads a score's text back into the notes and rests it holds, for playing, transposing and
// exporting it.
//
// A note is a token as note entry writes it, " ド(４:ふ)", and the dashes directly after it give
// its length. Beyond the program's own output the reader takes a token:
//   - at any place in a line, also without its leading space (at the start of a line, say);
//   - with the hole as a full-width digit ("４"), in ASCII digits ("4") or as "10";
//   - with spaces before or after the hole and the label ("ド( 4 : ふ )");
//   - with full-width parentheses and colon ("ド（４：ふ）"), as a Japanese input method types
//     them;
//   - with its note in full-width or half-width katakana, "ﾌｧ" or "ファ", flats and sharps as in
//     notation/pitch.h, and the row label's "B" or "O" also full-width (notation/rowlabel.h);
//   - with any spelling of its pitch: "レ#(２:ふ)" is the "ﾐb(２:ふ)" of the minor chart.
// A rest is the word "休" directly followed by its dashes (notation/notetoken.h), " 休--" a quarter
// rest. Its word starts where a dash word does (at the start of a line, after a space, or
// directly after a mode line) and ends where one does: at a space, at the end of the line or at
// a note. Anything else makes "休" text: with no dash ("休", a word of its own), inside a word
// ("休み", "休み--"), or with more after its dashes ("休--メモ").
// Everything else is text and is skipped without a word: mode lines (which set the key mode of
// the notes after them, from the start of their line), explanation lines, and any other writing.
//
// A word shaped like a token (a note name directly followed by parentheses that hold a colon)
// that cannot be one is a problem: a hole other than 1 to 10, an unknown row label, or a note
// that no chart gives on that hole and row. So is a run of dashes that follows no note: one that
// starts a word (at the start of a line, after a space, or directly after a mode line, where a
// duration button pressed before any note leaves it) and ends at a space, at the end of the line
// or at a note. Dropping it would change the tune's rhythm without a word, so it is reported
// rather than skipped; dashes inside other words ("2024-12-16", "--メモ") are text.
//
// A space here is any separator of words (notation/words.h): the full-width "　" of an input
// method and the other spaces of Unicode stand wherever an ASCII space does.
//
// Reading never throws and costs time in proportion to the text; it looks at the text through
// views and copies no line.
#pragma once

#include "notation/keymode.h"
#include "notation/rowlabel.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <compare>

namespace notation {

// Where a word stands in the text: its line (from 0) and its first and last characters in that
// line, counted in UTF-16 units as QString and QTextCursor count them, both inclusive. A note's
// span runs from the first character of its note name to its ")": the leading space and the
// dashes after it are outside.
struct TextSpan {
    int line = 0;
    int first = 0;
    int last = 0;

    // In the order of the text.
    friend auto operator<=>(const TextSpan &, const TextSpan &) = default;
};

// A long score holds hundreds of thousands of notes, read into one list: a note is kept to 64
// bytes, a cache line, so that reading the whole score costs what reading its parts one after
// the other does. What follows from the rest (the Western tab) is worked out when asked for, and
// the hole and label as written are shared by the notes written alike.
struct NoteEvent {
    int hole = 0; // 1 to 10
    // The row the token names, "ふ" blow or "す" draw. On the over chart the player breathes
    // against it (notation/westerntab.h); westernTab() says what the player does.
    Breath breath = Breath::Blow;
    Technique technique = Technique::None; // from the label's "B" or "O"
    int pitch = 0; // MIDI note number, C4 = 60
    int eighths = 0; // length in eighth notes
    TextSpan span;
    KeyMode keyMode = KeyMode::Major; // the key mode in force at this note
    // The note name's flat (-1) or sharp (1) as written, 0 for neither: "レ#" and "ﾐb" are one
    // pitch spelt two ways.
    int alter = 0;
    // The hole and the row label as written, without the colon and the spaces: "４ふ" for
    // "ド(４:ふ)", "4すB" for "レb( 4 : すB )".
    QString holeAndLabel;

    // "4", "-4", "-3'", "6o", ... (notation/westerntab.h)
    QString westernTab() const;
};
static_assert(sizeof(NoteEvent) <= 64);

// A mode line: the line it stands at the start of, and the key mode it sets for the notes after
// it. Every mode line is one, also one naming the key mode already in force.
struct ModeChange {
    int line = 0;
    KeyMode mode = KeyMode::Major;

    friend bool operator==(const ModeChange &, const ModeChange &) = default;
};

// A rest: silence for its eighths. Its span is the "休" alone, as a note's leaves the dashes out.
struct RestEvent {
    TextSpan span;
    int eighths = 0; // one for each dash
};

struct ReadProblem {
    TextSpan span;
    QString word; // the text at span
    QString reason; // in Japanese, for the user
};

struct ScoreReading {
    QList<NoteEvent> notes; // in the order of the text
    // In the order of the text, in a list of their own, so that whatever works on pitches never
    // meets one. notation/steps.h walks notes and rests together in the order they are played.
    QList<RestEvent> rests;
    QList<ReadProblem> problems; // in the order of the text
    QList<ModeChange> modeChanges; // where the mode lines stand, in the order of the text
};

// Reads a whole score. Lines end at CR LF, LF or a lone CR; the key mode is major at the start.
ScoreReading parseScore(QStringView text);

// Reads one line, without its line break, as line number lineNumber of a score, appending what
// it finds to `into`. `mode` is the key mode in force at the start of the line; a mode line
// changes it.
void parseLine(QStringView line, int lineNumber, KeyMode &mode, ScoreReading &into);

} // namespace notation

// Moving the members in memory is all a move of these needs, so a growing list reallocates its
// storage in place of moving its elements one by one.
Q_DECLARE_TYPEINFO(notation::NoteEvent, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(notation::RestEvent, Q_PRIMITIVE_TYPE);
Q_DECLARE_TYPEINFO(notation::ReadProblem, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(notation::ModeChange, Q_PRIMITIVE_TYPE);
