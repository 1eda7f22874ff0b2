#include "controls/stringgrid.h"

#include "controls/gridcelldelegate.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>

namespace {
constexpr int cellWidth = 29;
constexpr int cellHeight = 24;
// angleDelta units in one notch of an ordinary wheel; finer wheels send fractions of it.
constexpr int wheelStep = 120;
} // namespace

StringGrid::StringGrid(int columns, int rows, QWidget *parent) : QTableWidget(parent)
{
    // The fixed row and column are cells of the grid itself, so Qt's own headers stay hidden.
    // Sizes are set before the sections exist so that every section takes them.
    for (QHeaderView *header : { horizontalHeader(), verticalHeader() }) {
        header->hide();
        header->setMinimumSectionSize(1);
        header->setSectionResizeMode(QHeaderView::Fixed);
    }
    horizontalHeader()->setDefaultSectionSize(cellWidth);
    verticalHeader()->setDefaultSectionSize(cellHeight);
    setColumnCount(columns);
    setRowCount(rows);

    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scrolling would carry the fixed row and column out of sight.
    setAutoScroll(false);
    setEditTriggers(NoEditTriggers);
    // Tab leaves the grid for the next control instead of walking the cells.
    setTabKeyNavigation(false);
    // Click and Tab focus, but not wheel focus: a wheel turned over an unfocused grid must not
    // take the focus and then move the current cell.
    setFocusPolicy(Qt::StrongFocus);
    setSelectionMode(ContiguousSelection);
    setSelectionBehavior(SelectItems);
    setWordWrap(false);
    setItemDelegate(new GridCellDelegate(this));

    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            auto *item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            item->setFlags(isFixed(column, row) ? Qt::ItemIsEnabled
                                                : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            setItem(row, column, item);
        }
    }
    if (columns > 1 && rows > 1)
        makeCurrent(1, 1);
}

void StringGrid::setMarkedCell(std::optional<QPoint> cell)
{
    if (cell == m_markedCell)
        return;
    const auto repaint = [this](std::optional<QPoint> at) {
        if (at)
            viewport()->update(visualRect(model()->index(at->y(), at->x())));
    };
    repaint(m_markedCell);
    m_markedCell = cell;
    repaint(m_markedCell);
}

QString StringGrid::cell(int column, int row) const
{
    const QTableWidgetItem *it = item(row, column);
    return it ? it->text() : QString();
}

void StringGrid::setCell(int column, int row, const QString &text)
{
    if (QTableWidgetItem *it = item(row, column))
        it->setText(text);
}

void StringGrid::makeCurrent(int column, int row)
{
    selectionModel()->setCurrentIndex(
        model()->index(row, column), QItemSelectionModel::ClearAndSelect);
}

void StringGrid::selectCell(int column, int row)
{
    emit cellSelecting(column, row);
    makeCurrent(column, row);
}

void StringGrid::moveTo(int column, int row)
{
    if (column != currentColumn() || row != currentRow())
        selectCell(column, row);
}

void StringGrid::mousePressEvent(QMouseEvent *event)
{
    // None of QAbstractItemView's press handling runs: it would select on any button and start
    // drag selection.
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    const QModelIndex pressed = indexAt(event->position().toPoint());
    if (!pressed.isValid() || isFixed(pressed.column(), pressed.row()))
        return;
    if (event->modifiers().testFlag(Qt::ShiftModifier)) {
        // Shift only widens the highlighted range; the current cell stays where it is. A range
        // must be given by its top-left and bottom-right corners, whichever way the press lies.
        const QModelIndex current = currentIndex();
        const QModelIndex topLeft = model()->index(
            std::min(current.row(), pressed.row()), std::min(current.column(), pressed.column()));
        const QModelIndex bottomRight = model()->index(
            std::max(current.row(), pressed.row()), std::max(current.column(), pressed.column()));
        selectionModel()->select(
            QItemSelection(topLeft, bottomRight), QItemSelectionModel::ClearAndSelect);
        return;
    }
    selectCell(pressed.column(), pressed.row());
}

void StringGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double-click: its first press has already selected the cell.
    event->accept();
}

void StringGrid::mouseMoveEvent(QMouseEvent *event)
{
    // Dragging with the button held neither selects nor moves.
    event->accept();
}

void StringGrid::mouseReleaseEvent(QMouseEvent *event)
{
    // Everything happened on the press; the base class would emit clicked() and may start editing.
    event->accept();
}

std::optional<QPoint> StringGrid::keyTarget(const QKeyEvent *event) const
{
    const int column = currentColumn();
    const int row = currentRow();
    // Shift and Alt change nothing; Ctrl turns the moves into jumps.
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    // Ctrl+Left/Right jump a page of columns: all data columns but one.
    const int columnPage = std::max(1, lastColumn() - 1);

    switch (event->key()) {
    case Qt::Key_Up:
        return ctrl ? std::nullopt : std::optional(QPoint(column, row - 1));
    case Qt::Key_Down:
        return ctrl ? std::nullopt : std::optional(QPoint(column, row + 1));
    case Qt::Key_Left:
        return QPoint(column - (ctrl ? columnPage : 1), row);
    case Qt::Key_Right:
        return QPoint(column + (ctrl ? columnPage : 1), row);
    case Qt::Key_Home:
        return ctrl ? QPoint(1, 1) : QPoint(1, row);
    case Qt::Key_End:
        return ctrl ? QPoint(lastColumn(), lastRow()) : QPoint(lastColumn(), row);
    case Qt::Key_PageUp:
        return QPoint(column, ctrl ? 1 : row - 1);
    case Qt::Key_PageDown:
        return QPoint(column, ctrl ? lastRow() : row + 1);
    default:
        return std::nullopt;
    }
}

void StringGrid::keyPressEvent(QKeyEvent *event)
{
    // Only navigation keys are handled; anything else (Enter, F2, letters) goes on to the parent,
    // and none of it may edit or search.
    const std::optional<QPoint> target = currentIndex().isValid() ? keyTarget(event) : std::nullopt;
    if (!target) {
        event->ignore();
        return;
    }
    event->accept();
    moveTo(std::clamp(target->x(), 1, lastColumn()), std::clamp(target->y(), 1, lastRow()));
}

void StringGrid::wheelEvent(QWheelEvent *event)
{
    if (!hasFocus() || !currentIndex().isValid()) {
        event->ignore();
        return;
    }
    event->accept();
    // Positive angleDelta is a turn away from the user: a step up.
    m_wheelRemainder += event->angleDelta().y();
    while (m_wheelRemainder >= wheelStep) {
        m_wheelRemainder -= wheelStep;
        moveTo(currentColumn(), std::max(1, currentRow() - 1));
    }
    while (m_wheelRemainder <= -wheelStep) {
        m_wheelRemainder += wheelStep;
        moveTo(currentColumn(), std::min(lastRow(), currentRow() + 1));
    }
}

void StringGrid::focusOutEvent(QFocusEvent *event)
{
    // A part-turn before the focus left must not add to the turns after it comes back.
    m_wheelRemainder = 0;
    QTableWidget::focusOutEvent(event);
}
