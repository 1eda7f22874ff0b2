// Where a tune goes on a C harmonica: its melody moved by a shift of semitones and placed note by
// note on the cells a player takes (notation/cellforpitch.h), with the hole before, as
// transposition moves a score, so a tune imported at one shift and one imported at another and
// then transposed come out as the same tokens.
//
// On the major charts a pitch is looked for on the major chart, then the bend chart, then the
// over chart; on the minor chart alone in the minor key mode, where every cell is blown or drawn
// as the hole gives it.
//
// A note that no cell gives is moved an octave, up or down, where that puts it on a cell, and is
// counted as an octave move. Where both octaves have a cell the one nearer the hole before wins,
// and with no hole before or both as near, the octave up: the low holes are where a C harmonica
// has its gaps and its hardest bends, so a tie moves away from them, as transposition's best
// shift does. (With today's charts no pitch lacks a cell while both its octaves have one.) A
// note that no octave puts on a cell becomes a rest of its length, so the rhythm holds, and is
// counted as unplayable; the note after it is placed from the hole before it.
//
// The candidates are ranked by what playing them costs, note by note, as a player feels it:
// a note blown or drawn plain costs nothing, a bend costs bendCost, a bend on holes 1 to 3
// lowBendCost (they are the hardest to hit in tune), an over note overCost (the hardest
// technique of all), a move of an octave adds octaveMoveCost (about a bend: the line no longer
// goes where the tune goes), and a note no hole plays unplayableCost, more than any note that
// sounds could cost. Of candidates that cost as much, the smallest shift comes first; of a shift
// up and a shift down by as much, the shift up, for the reason above. Every shift that puts
// some of the tune within the harmonica's compass is tried, however far that is from the file's
// octave, and the shifts of the transposition dialog always. The minor chart is offered for a
// shift where it costs less than the major charts at that shift.
//
// A note's cell decides its cost, and the hole before decides only between cells of one chart,
// so the ranking counts each pitch of the melody once and costs every shift from those counts,
// without placing the notes again for each.
#pragma once

#include "import/melodyline.h"
#include "notation/entrystep.h"
#include "notation/keymode.h"

#include <QList>
#include <QString>
#include <optional>

namespace imports {

// How the notes of a tune are played at a candidate. Every note is counted once in plain, bent,
// over or unplayable; octaveMoves counts those of the first three that were moved an octave.
struct PlacementCounts {
    int plain = 0; // 吹く・吸う: blown or drawn as the hole gives it
    int bent = 0; // ベンド
    int over = 0; // オーバー: overblown or overdrawn
    int unplayable = 0; // 出せない音: on no cell at any octave, written as a rest
    int octaveMoves = 0; // オクターブ移動
    int lowBends = 0; // those of bent on holes 1 to 3

    friend bool operator==(const PlacementCounts &, const PlacementCounts &) = default;
};

constexpr int bendCost = 2;
constexpr int lowBendCost = 4;
constexpr int overCost = 5;
constexpr int octaveMoveCost = 2;
constexpr int unplayableCost = 20;

// What playing the notes counted costs, by the weights above.
qint64 placementCost(const PlacementCounts &counts);

struct KeyCandidate {
    int shift = 0; // semitones
    notation::KeyMode mode = notation::KeyMode::Major;
    PlacementCounts counts;
    std::optional<int> firstUnplayableBar; // the bar of the first unplayable note, from 1

    friend bool operator==(const KeyCandidate &, const KeyCandidate &) = default;
};

// Every candidate for the melody's steps, best first.
QList<KeyCandidate> rankKeys(const QList<MelodyStep> &steps);

struct Placement {
    // The line the score starts its notes with so that they read in the candidate's key mode:
    // "=== Minor ===" on the minor chart, empty on the major charts, in force when a score starts.
    QString modeLine;
    // The melody's steps in order as the score enters them: a note's token (" ド(４:ふ)") and its
    // length as dashes, one an eighth, always written ("--" for a quarter, which a note without
    // dashes would also last), as the duration buttons add them; a rest with its dashes.
    QList<notation::EntryStep> steps;
    KeyCandidate candidate;
};

// The melody's steps placed at a shift and key mode.
Placement placeMelody(const QList<MelodyStep> &steps, int shift, notation::KeyMode mode);

// "出せない音が 2 個あります: 最初は 3 小節目" for a candidate that leaves notes unplayable; empty
// when every note plays.
QString unplayableMessage(const KeyCandidate &candidate);

} // namespace imports

Q_DECLARE_TYPEINFO(imports::KeyCandidate, Q_RELOCATABLE_TYPE);
