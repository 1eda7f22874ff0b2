#include "controls/gridcelldelegate.h"

#include "controls/stringgrid.h"

#include <QPainter>

void GridCellDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QPalette &palette = opt.palette;

    // The view marks only the current cell, and only while the grid has the focus, as HasFocus.
    const bool fixed = StringGrid::isFixed(index.column(), index.row());
    const bool focusedCurrent = opt.state.testFlag(QStyle::State_HasFocus);
    const bool highlighted
        = !fixed && !focusedCurrent && opt.state.testFlag(QStyle::State_Selected);

    QColor back = palette.color(QPalette::Base);
    QColor fore = palette.color(QPalette::Text);
    if (fixed) {
        back = palette.color(QPalette::Button);
        fore = palette.color(QPalette::ButtonText);
    } else if (highlighted) {
        // Qt's own painting switches to the Inactive group's highlight when the window is not
        // active (no State_Active), and many palettes make that faint or invisible. The selected
        // cell must stay plain to see while the player works elsewhere, so the range always
        // takes the Active colours.
        const QPalette::ColorGroup group
            = opt.state.testFlag(QStyle::State_Enabled) ? QPalette::Active : QPalette::Disabled;
        back = palette.color(group, QPalette::Highlight);
        fore = palette.color(group, QPalette::HighlightedText);
    }

    const auto *grid = qobject_cast<const StringGrid *>(opt.widget);
    const bool marked = grid && grid->markedCell() == QPoint(index.column(), index.row());
    if (marked && !fixed) {
        // The heard note: a colour of its own, so it is never taken for the selection.
        back = markedCellColour;
        fore = Qt::white;
    }

    painter->save();
    painter->fillRect(opt.rect, back);
    painter->setFont(opt.font);
    painter->setPen(fore);
    painter->drawText(opt.rect, Qt::AlignCenter, opt.text);
    if (focusedCurrent) {
        // Drawn here rather than by the style: some styles (Fusion among them) draw focus frames
        // only after keyboard navigation, and the current cell must show after a click too.
        QPen dots(fore, 0);
        dots.setDashPattern({ 1.0, 1.0 });
        painter->setPen(dots);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(opt.rect.adjusted(1, 1, -2, -2));
    }
    painter->restore();
}
