/*
 * Asks for a transposition shift and shows, live, how many notes of the passage each shift would
 * play plainly, bent, overblown or not at all. The counts follow every change of the spin box,
 * including one made by the best-key button.
 */
#include "score/transposedialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace score {

TransposeDialog::TransposeDialog(const notation::Passage &passage, QWidget *parent)
    : QDialog(parent), m_passage(passage), m_shift(new QSpinBox), m_counts(new QLabel)
{
    setWindowTitle(QStringLiteral("移調"));
    m_shift->setObjectName(QStringLiteral("shift"));
    m_shift->setAccessibleName(QStringLiteral("半音"));
    // Shifts beyond notation::maxShift either way cannot be entered.
    m_shift->setRange(-notation::maxShift, notation::maxShift);
    m_counts->setObjectName(QStringLiteral("counts"));
    m_counts->setAccessibleName(QStringLiteral("音符の数"));
    auto *bestKey = new QPushButton(QStringLiteral("最適なキー"));
    bestKey->setObjectName(QStringLiteral("bestKey"));
    bestKey->setAccessibleName(bestKey->text());
    // Enter in the box applies the shift; only a click asks for the best one.
    bestKey->setAutoDefault(false);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // Enter accepts the dialog, since the best-key button is not auto-default.
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);

    auto *layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("半音(&S):"), m_shift);
    layout->addRow(m_counts);
    layout->addRow(bestKey);
    layout->addRow(buttons);

    connect(m_shift, &QSpinBox::valueChanged, this, &TransposeDialog::showCounts);
    // setValue emits valueChanged, so the counts refresh without a separate call; an unchanged
    // value emits nothing and the counts shown are still right.
    connect(bestKey, &QPushButton::clicked, this,
        [this] { m_shift->setValue(notation::bestShift(m_passage)); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // No valueChanged comes at construction, so the first counts are filled in here.
    showCounts(m_shift->value());
}

int TransposeDialog::shift() const
{
    return m_shift->value();
}

void TransposeDialog::showCounts(int shift)
{
    const notation::TranspositionCounts counts = notation::countMoved(m_passage, shift);
    m_counts->setText(QStringLiteral("吹く・吸う %1 / ベンド %2 / オーバー %3 / 出せない音 %4")
                          .arg(counts.plain)
                          .arg(counts.bent)
                          .arg(counts.over)
                          .arg(counts.unplayable));
}

} // namespace score
