// A small grid of short texts addressed by (column, row), with a fixed first row and column.
//
// The grid owns its navigation: it raises cellSelecting() with the target cell *before* the
// current cell moves, and only for a plain left press on a non-fixed cell, a key that moves the
// current cell somewhere else, or a wheel step while focused. Everything else that a QTableWidget
// would turn into a move (double-click, drag, Shift+press, letters, writing cells) is refused here,
// so note entry sees exactly one event per deliberate selection.
#pragma once

#include <QPoint>
#include <QTableWidget>
#include <optional>

class StringGrid : public QTableWidget {
    Q_OBJECT
public:
    StringGrid(int columns, int rows, QWidget *parent = nullptr);

    QString cell(int column, int row) const;
    // Writing a cell never moves the current cell and raises no event.
    void setCell(int column, int row, const QString &text);

    int currentColumn() const { return QTableWidget::currentColumn(); }
    int currentRow() const { return QTableWidget::currentRow(); }

    // Row 0 and column 0 hold labels: never current, never selected.
    static bool isFixed(int column, int row) { return column == 0 || row == 0; }

    // A cell drawn marked (the note being heard, say), apart from the selection: setting it
    // raises no event and leaves the current cell and the selection as they are. Nothing clears
    // the mark.
    void setMarkedCell(std::optional<QPoint> cell);
    std::optional<QPoint> markedCell() const { return m_markedCell; }

signals:
    void cellSelecting(int column, int row);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    // Typed text never searches for a cell.
    void keyboardSearch(const QString &) override { }

private:
    // Raises cellSelecting for (column, row), then makes it the current cell and the whole
    // highlighted range. A press selects the cell under it even when it already is current.
    void selectCell(int column, int row);
    // Like selectCell, but only when the cell differs from the current one: a key or wheel step
    // that cannot move raises nothing.
    void moveTo(int column, int row);
    // Moves the current cell silently, as at construction.
    void makeCurrent(int column, int row);
    // Where a navigation key takes the current cell, or nothing when the grid does not use it.
    std::optional<QPoint> keyTarget(const QKeyEvent *event) const;

    int lastColumn() const { return columnCount() - 1; }
    int lastRow() const { return rowCount() - 1; }

    // Wheel rotation not yet worth a whole step (a step is 120 units of angleDelta).
    int m_wheelRemainder = 0;
    std::optional<QPoint> m_markedCell; // x is the column, y the row
};
