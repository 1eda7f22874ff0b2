// The result of a practice: the last pass's result as text on top, then a table of every pass of
// the score shown (practice/practicerecord.h), newest last, and 「CSV で保存...」, which hands the
// record's CSV (practice/recordcsv.h) to whoever saves files. It is no modal box: it stays open
// beside the window while the player practises again, and takes each new pass as it comes.
#pragma once

#include "practice/result.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QTableWidget;

namespace practice {

class PracticeRecord;

// Where a dialog of `size` goes on `screen` so that the score's marks in `window` stay in view:
// to its right, to its left, below or above it, the first of them wholly on the screen; with
// room for none, at the screen's foot.
QPoint placeBeside(const QRect &window, const QSize &size, const QRect &screen);

class ResultDialog : public QDialog {
    Q_OBJECT
public:
    // Writes the CSV's bytes where the player says; a failure it reports itself.
    using SaveCsv = std::function<void(const QByteArray &)>;

    ResultDialog(const PracticeRecord &record, SaveCsv save, QWidget *parent = nullptr);

    // Shows the result of the pass just ended on top, and the dialog in front.
    void showResult(const Result &result);

private:
    void fillTable();

    const PracticeRecord &m_record;
    SaveCsv m_save;
    QLabel *m_text = nullptr;
    QTableWidget *m_table = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_closeButton = nullptr;
};

} // namespace practice
