// Every pass practised of the score shown, newest last, kept while the program runs and never
// written anywhere unasked. The window starts a new record when another score takes the window's
// place (opened, begun under a new name, imported); an edit or a save keeps it, since the passes
// were of this score.
#pragma once

#include "practice/passrow.h"

#include <QList>
#include <QObject>

namespace practice {

class PracticeRecord : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void add(PassRow row);
    // Starts a new record, for another score.
    void clear();
    const QList<PassRow> &rows() const { return m_rows; }

signals:
    void changed();

private:
    QList<PassRow> m_rows;
};

} // namespace practice
