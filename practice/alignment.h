// Which note the player played for which written note, as the notes are heard: an alignment of the
// heard notes against the written ones, made again with each note heard, so that a missed note,
// an extra one, a repeated one or a late start puts only itself wrong and not every note after it.
//
// It is an edit distance over the two sequences (dynamic programming, a column per note heard):
// a written note may be matched to a heard one, at no cost when the key is right and at
// `wrongCell` when it is not, or missed at `miss`; a heard note matched to nothing is an `extra`.
// A match also costs its timing: how far its onset strays from the onset of the match before it,
// against the written time between the two (so a player who keeps on late or early, or starts
// late, pays once, at the first note, and one whose tempo drifts is followed), up to 0.7 of a
// beat; the first match pays a little for its distance from the written time, which decides
// between the repeats of a note. The columns hold only a band of written notes around the best
// place so far, so a long score costs the same per note as a short one.
//
// Written notes after the path's end whose time has gone by are missed, timed from the path's
// latest match, or on a path with none, from the first note heard: before the player begins,
// nothing is missed, however late the start.
#pragma once

#include <QList>
#include <cstddef>
#include <vector>

namespace practice {

// A written note as the alignment sees it.
struct Expected {
    int key = 0; // as it sounds
    double onsetMs = 0; // from the passage's first beat
};

// A note the player played.
struct Played {
    int key = 0; // as heard
    double cents = 0; // the pitch held, from `key`
    double onsetMs = 0; // from the passage's first beat
};

struct AlignmentCosts {
    double miss = 1;
    double extra = 1.1; // a little more than a miss: a note heard at another's time is that note
    double wrongCell = 1.3;
    // For each beat off the match before, up to 0.7 of a beat, past which a note is as well
    // missed and an extra: a note played half a beat off its time is less likely than a wrong
    // hole at its time.
    double timing = 3;
    double firstTiming = 0.25; // for the first match's distance from its time, over a bar
};

class OnlineAlignment {
public:
    OnlineAlignment(QList<Expected> written, double beatMs, AlignmentCosts costs = {});

    // The next note heard, in the order heard.
    void add(const Played &played);
    const QList<Played> &played() const { return m_played; }
    const QList<Expected> &written() const { return m_written; }

    // The best alignment of the notes heard so far, at `nowMs` from the passage's first beat:
    // for each written note up to `reached`, the index of the note heard for it or -1 for a miss.
    struct Best {
        QList<int> heardFor;
        int reached = 0;
    };
    Best best(double nowMs) const;
    // How late the player is playing by the best alignment at `nowMs`: its latest match's onset
    // against its written time; 0 before any match.
    double latenessMs(double nowMs) const;

private:
    enum class Step : unsigned char { Start, Match, Miss, Extra };
    struct Cell {
        double cost = 0;
        Step step = Step::Start;
        bool matched = false; // whether a match lies on the path to here
        double offsetMs = 0; // the latest match's onset against its written time
    };
    // The cells of written notes lo to lo + cells.size() - 1 after some notes heard.
    struct Column {
        int lo = 0;
        std::vector<Cell> cells;
        const Cell *at(int i) const;
    };

    double matchCost(int written, const Played &played, const Cell &before) const;
    // Whether the time of written note `written` has gone by at `nowMs` on a path ending at `end`.
    bool goneBy(int written, const Cell &end, double nowMs) const;
    // The end of the best path in the latest column, and how many written notes it has passed.
    int bestEnd(double nowMs) const;

    QList<Expected> m_written;
    double m_beatMs;
    AlignmentCosts m_costs;
    QList<Played> m_played;
    std::vector<Column> m_columns;
};

} // namespace practice
