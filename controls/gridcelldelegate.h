// How StringGrid draws one cell: fixed cells as button faces, the others on the base colour, the
// highlighted range in the highlight colours, and the current cell of a focused grid with a dotted
// focus frame instead of the highlight.
#pragma once

#include <QStyledItemDelegate>

class GridCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
};
