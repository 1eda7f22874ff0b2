// How StringGrid draws one cell: fixed cells as button faces, the others on the base colour, the
// highlighted range in the highlight colours, and the current cell of a focused grid with a dotted
// focus frame instead of the highlight, and the marked cell in a colour of its own.
#pragma once

#include <QColor>
#include <QStyledItemDelegate>

// The marked cell's background, a colour no palette's selection takes.
inline const QColor markedCellColour(200, 40, 40);

class GridCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
};
