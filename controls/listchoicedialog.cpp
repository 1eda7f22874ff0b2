#include "controls/listchoicedialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

ListChoiceDialog::ListChoiceDialog(QWidget *parent, const QString &caption, const QString &label,
    const QStringList &columns, const QList<QStringList> &rows, int preselected)
    : QDialog(parent), m_rows(new QTreeWidget(this))
{
    setWindowTitle(caption);
    auto *text = new QLabel(label, this);
    text->setBuddy(m_rows);
    m_rows->setObjectName(QStringLiteral("choices"));
    m_rows->setAccessibleName(label);
    m_rows->setRootIsDecorated(false);
    m_rows->setUniformRowHeights(true);
    m_rows->setAllColumnsShowFocus(true);
    m_rows->setHeaderLabels(columns);
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.size());
    for (const QStringList &row : rows)
        items << new QTreeWidgetItem(row);
    m_rows->addTopLevelItems(items);
    // Every column as wide as its widest text, so that no count is cut short.
    m_rows->header()->setStretchLastSection(false);
    m_rows->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    int tableWidth = 2 * m_rows->frameWidth() + m_rows->verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < columns.size(); ++column) {
        m_rows->resizeColumnToContents(column);
        tableWidth += m_rows->columnWidth(column);
    }
    if (preselected >= 0 && preselected < rows.size())
        m_rows->setCurrentItem(items.at(preselected));
    else if (!items.isEmpty())
        m_rows->setCurrentItem(items.constFirst());
    connect(m_rows, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(m_rows, 1);
    layout->addWidget(buttons);
    const QMargins margins = layout->contentsMargins();
    resize(qBound(320, tableWidth + margins.left() + margins.right(), 900), 360);
    m_rows->setFocus();
}

int ListChoiceDialog::chosenRow() const
{
    return m_rows->indexOfTopLevelItem(m_rows->currentItem());
}
