// A small grid of short texts addressed by (column, row), with a fixed first row and column.
//
// The grid owns its navigation: it raises cellSelecting() with the target cell *before* the
// current cell moves, and only for a plain left press on a non-fixed cell, a key that moves the
// current cell somewhere else, or a wheel step while focused. Everything else that a QTableWidget
// would turn into a move (double-click, drag, Shift+press, letters, writing cells) is refused here,
// so note entry sees exactly one event per deliberate selection.
#pragma once

#include <QTableWidget>

class StringGrid : public QTableWidget {
    Q_OBJECT
public:
    StringGrid(int columns, int rows, QWidget *parent = nullptr);

    QString cell(int column, int row) const;
    // Writing a cell never moves the current cell and raises no event.
    void setCell(int column, int row, const QString &text);

    int currentColumn() const { return QTableWidget::currentColumn(); }
    int currentRow() const { return QTableWidget::currentRow(); }

signals:
    void cellSelecting(int column, int row);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
};
