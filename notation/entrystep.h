// What a user enters at the end of the score, step by step, as with the chart and the buttons:
// note tokens, rests, duration marks and line breaks. Listening writes its heard notes as steps,
// the import its melody, and the Western tab paste the clipboard's notes; score/entryplan.h enters
// a plan of them into the score.
#pragma once

#include <QList>
#include <QString>

namespace notation {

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
    EntryPlan() = default;
    explicit EntryPlan(QList<EntryStep> steps) : m_steps(std::move(steps)) { }

    void addToken(const QString &token) { m_steps.append({ EntryStep::Kind::Token, token }); }
    void addRest(const QString &dashes) { m_steps.append({ EntryStep::Kind::Rest, dashes }); }
    void addDurationMark(const QString &dashes)
    {
        m_steps.append({ EntryStep::Kind::DurationMark, dashes });
    }
    void addLineBreak() { m_steps.append({ EntryStep::Kind::LineBreak, QString() }); }
    void append(const QList<EntryStep> &steps) { m_steps.append(steps); }

    const QList<EntryStep> &steps() const { return m_steps; }
    bool isEmpty() const { return m_steps.isEmpty(); }

private:
    QList<EntryStep> m_steps;
};

} // namespace notation

Q_DECLARE_TYPEINFO(notation::EntryStep, Q_RELOCATABLE_TYPE);
