/*
 * Works out the form-relative centre of the grid cell at row 1, column 4 once. press then clicks
 * there through QTest and returns the time the viewport's event filter noted for the press.
 */
#include "bench/gridpress.h"

#include "app/Unit1.h"
#include "bench/sinkrecorder.h"
#include "controls/stringgrid.h"

#include <QEvent>
#include <QTest>

namespace bench {

GridPress::GridPress(TForm1 &form) : m_form(form)
{
    auto *grid = form.findChild<StringGrid *>(QStringLiteral("SG1"));
    // visualRect is in viewport coordinates, so the point is mapped to the form.
    m_cell = grid->viewport()->mapTo(&form, grid->visualRect(grid->model()->index(1, 4)).center());
    grid->viewport()->installEventFilter(this);
}

double GridPress::press()
{
    QTest::mousePress(m_form.windowHandle(), Qt::LeftButton, {}, m_cell);
    QTest::mouseRelease(m_form.windowHandle(), Qt::LeftButton, {}, m_cell);
    return m_pressedNs;
}

bool GridPress::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress)
        m_pressedNs = steadyNowNs();
    return false;
}

} // namespace bench
