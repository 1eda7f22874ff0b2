// The transposition dialog: the shift in semitones, how the notes would be played at the shift in
// the box, and a button that puts in the shift the notes play easiest at.
#pragma once

#include "notation/transposition.h"

#include <QDialog>

class QLabel;
class QSpinBox;

namespace score {

class TransposeDialog : public QDialog {
    Q_OBJECT
public:
    // The passage is read, never changed, and must outlive the dialog.
    TransposeDialog(const notation::Passage &passage, QWidget *parent);

    int shift() const;

private:
    void showCounts(int shift);

    const notation::Passage &m_passage;
    QSpinBox *m_shift;
    QLabel *m_counts;
};

} // namespace score
