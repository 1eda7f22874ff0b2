// A plan of what to enter at the end of the score, step by step, as a user enters it with the
// chart and the buttons: note tokens, rests, duration marks and line breaks. Western tab paste
// makes one from the clipboard; enterPlan() enters it.
//
// enterPlan() follows the rules of the clicks (score/scoremarks.h): a token or a rest joins the
// last line while that line is under 50 Shift-JIS bytes and starts a new line otherwise, a
// duration mark always joins the last line, and a line break is 改行, clicked twice where once
// would only end the last line, so that the step after it starts a line of its own. The whole
// plan is one undo step, never merged with the edits before or after it, and sets the changed
// mark once.
//
// A long plan shows a progress dialog; cancelling it leaves the score, its changed mark and its
// undo history as they were.
#pragma once

#include <QList>
#include <QString>

class Memo;
class UserPrompts;

namespace score {

struct EntryStep {
    enum class Kind {
        Token, // text is a note token as a click on its chart cell enters it: " ド(４:ふ)"
        // A rest: the rest word (notation::restToken) entered like a token, then text, its
        // dashes (notation/marks.h), as its duration mark. Without dashes the word is text.
        Rest,
        DurationMark, // text is the dashes a duration button adds: "-", "--", "----"
        LineBreak, // 改行; text is empty
    };
    Kind kind = Kind::LineBreak;
    QString text;

    friend bool operator==(const EntryStep &, const EntryStep &) = default;
};

class EntryPlan {
public:
    void addToken(const QString &token);
    void addRest(const QString &dashes);
    void addDurationMark(const QString &dashes);
    void addLineBreak();

    const QList<EntryStep> &steps() const { return m_steps; }
    bool isEmpty() const { return m_steps.isEmpty(); }

private:
    QList<EntryStep> m_steps;
};

// Enters the plan at the end of the score, telling its progress under progressLabel. False when
// the user cancelled it, and the score is as it was. An empty plan changes nothing.
bool enterPlan(
    Memo &memo, const EntryPlan &plan, UserPrompts &prompts, const QString &progressLabel);

} // namespace score

Q_DECLARE_TYPEINFO(score::EntryStep, Q_RELOCATABLE_TYPE);
