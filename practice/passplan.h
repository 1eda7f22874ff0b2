// What a practice plays pass after pass. Plainly, the whole passage as one silent pass, once or
// again and again. In call and response, each line of the passage twice: first sounded by the
// program's own harmonica for the player to hear (a call, never judged), then silent while the
// player plays it back (the response, judged). The plan goes on to the next line once nine notes
// in ten of a response are right, or after three responses to the same line; after the last line
// it starts again from the first when looping, and ends otherwise.
//
// The passes are planned one ahead of the one judged, so a verdict can change what was planned
// after it: following() says what comes after a pass as the plan stands now.
#pragma once

#include <compare>
#include <optional>

namespace practice {

struct PlannedPass {
    int line = -1; // the index of the passage's line it goes through; -1 for the whole passage
    bool call = false; // sounded for the player to hear, and not judged

    friend bool operator==(const PlannedPass &, const PlannedPass &) = default;
};

class PassPlan {
public:
    // Share of a response's notes right that takes the plan on to the next line.
    static constexpr double enoughRight = 0.9;
    static constexpr int triesPerLine = 3;

    // A plan over a passage of `lines` lines with notes.
    PassPlan(int lines, bool loop, bool callAndResponse);

    // Turned off, the plan ends after the pass going by.
    void setLoop(bool on) { m_loop = on; }

    PlannedPass first() const;
    // The pass after `pass`; none when the practice ends after it.
    std::optional<PlannedPass> following(const PlannedPass &pass) const;
    // A judged pass had `rightShare` of its notes right.
    void judged(const PlannedPass &pass, double rightShare);

private:
    int m_lines;
    bool m_loop;
    bool m_callAndResponse;
    int m_line = 0; // the line being learnt in call and response
    int m_tries = 0; // its responses so far
    bool m_done = false; // every line learnt, and no loop
};

} // namespace practice
