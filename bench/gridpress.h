// Presses the cell of hole 4 blow of the main window's chart grid, handed to the window through
// Qt's window system interface as the platform hands over a real press, for the probes that
// click on the chart.
#pragma once

#include <QObject>
#include <QPoint>

class TForm1;
class QWidget;

namespace bench {

class GridPress : public QObject {
public:
    explicit GridPress(TForm1 &form);

    // Presses and releases the cell; gives when the press reached the grid, before the grid
    // handled it, in steady-clock nanoseconds.
    double press();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TForm1 &m_form;
    QPoint m_cell;
    double m_pressedNs = 0;
};

} // namespace bench
