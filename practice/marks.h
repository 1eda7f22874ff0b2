// The marks of a practice in the score: each judged token coloured by its verdict, and the token
// to play now as playback marks the one playing, all as extra selections of the score's text
// area, which leave its text, its changed mark and its undo history as they are. A tooltip on a
// judged token says its verdict in words.
#pragma once

#include "notation/scorereader.h"
#include "practice/verdict.h"

#include <QObject>
#include <QString>
#include <map>
#include <optional>
#include <utility>

class Memo;

namespace practice {

class ScoreMarks : public QObject {
    Q_OBJECT
public:
    explicit ScoreMarks(Memo &memo, QObject *parent = nullptr);

    // Colours the token at `span` by `mark`, with `tooltip` its words, at the next showMarks().
    void setMark(const notation::TextSpan &span, Mark mark, const QString &tooltip);
    // Shows the marks set since the last time.
    void showMarks();
    // The token to play now; none for no token.
    void setCurrent(const std::optional<notation::TextSpan> &span);
    void clear();

    // The mark and words of the token at `line` and `column` of the score, if it has one.
    std::optional<std::pair<Mark, QString>> markAt(int line, int column) const;

    // The colours of the marks.
    static QColor colourOf(Mark mark);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Memo &m_memo;
    struct Judged {
        notation::TextSpan span;
        Mark mark;
        QString tooltip;
    };
    // By line and first column, so that the token under the pointer is found at once.
    std::map<std::pair<int, int>, Judged> m_judged;
    std::optional<notation::TextSpan> m_current;
    bool m_changed = false;
};

} // namespace practice
