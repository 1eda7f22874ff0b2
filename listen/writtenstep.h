// One step of what listening writes into the score, as the user would enter it by hand: a note's
// token as a click on its chart cell enters it, the dashes a duration button adds, or a rest (the
// rest word with its dashes). The window turns the steps into an entry plan.
#pragma once

#include <QList>
#include <QString>

namespace listen {

struct WrittenStep {
    enum class Kind {
        Token, // text is a note token: " ド(４:ふ)"
        DurationMark, // text is the dashes of the note before: "-", "--", "---", ...
        Rest, // text is the rest's dashes; the rest word goes before them
    };
    Kind kind = Kind::Token;
    QString text;

    friend bool operator==(const WrittenStep &, const WrittenStep &) = default;
};

} // namespace listen

Q_DECLARE_TYPEINFO(listen::WrittenStep, Q_RELOCATABLE_TYPE);
