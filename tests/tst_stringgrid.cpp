// Tests of StringGrid: which real mouse, key and wheel input raises cellSelecting, that it is
// raised before the current cell moves, where the current cell and the highlighted range end up,
// and how fixed, normal and highlighted cells are drawn.
#include "controls/gridcelldelegate.h"
#include "controls/stringgrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>
#include <memory>

namespace {

// One emission of cellSelecting: the cell it names, and the current cell a handler saw then.
struct Emission {
    // The column and row that cellSelecting carried, as x and y, in the order the signal passes
    // them.
    QPoint cell;
    // The grid's current cell read inside the handler. The connection is a direct call, so this
    // value shows whether the signal came before the current cell moved or after it.
    QPoint currentSeen;
};

// A window as the program lays it out: a line edit, the 11 x 3 grid at its real size, another
// line edit. It records every cellSelecting and every key or wheel event the grid let through.
class Fixture : public QWidget {
public:
    // Creating before, the grid and after in this order sets the default tab order. Tab from
    // before reaches the grid, and Tab from the grid reaches after, which tabLeavesGrid and
    // focusChangesRaiseNothing rely on.
    Fixture()
    {
        auto *layout = new QVBoxLayout(this);
        before = new QLineEdit(this);
        grid = new StringGrid(11, 3, this);
        // Eleven 29-pixel columns take 319 pixels and three 24-pixel rows take 72. The rows that
        // press rightOfCells or belowCells rely on the viewport reaching a few pixels past the
        // last cell in each direction.
        grid->setFixedSize(337, 80);
        grid->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        after = new QLineEdit(this);
        layout->addWidget(before);
        layout->addWidget(grid);
        layout->addWidget(after);
        // The fixture is the context object, so the lambda is disconnected when the fixture is
        // destroyed. Each emission is appended together with the current cell at that moment.
        QObject::connect(grid, &StringGrid::cellSelecting, this, [this](int column, int row) {
            emissions.append({ QPoint(column, row), current() });
        });
    }

    // Column in x and row in y. This is the opposite of the (row, column) argument order that
    // QTableWidget uses, and the tests keep this x/y convention throughout.
    QPoint current() const { return QPoint(grid->currentColumn(), grid->currentRow()); }

    // Puts the current cell somewhere without going through the grid's input handling.
    void start(QPoint cell)
    {
        // setCurrentCell takes the row first, hence y then x. ClearAndSelect leaves exactly this
        // one cell highlighted. Any cellSelecting this raises is then thrown away, so only the
        // input under test is counted.
        grid->setCurrentCell(cell.y(), cell.x(), QItemSelectionModel::ClearAndSelect);
        emissions.clear();
    }

    // The highlighted range as one rectangle of cells, or a null rectangle if it is not one range.
    QRect selectedRect() const
    {
        // selectedRanges lists one entry for each disjoint block of selected cells.
        const QList<QTableWidgetSelectionRange> ranges = grid->selectedRanges();
        // No selection, or a selection that falls into several blocks, both give a null rectangle,
        // and a null rectangle never equals an expected range such as only(cell).
        if (ranges.size() != 1)
            return {};
        const QTableWidgetSelectionRange &r = ranges.first();
        // A QRect built from two corner points includes both corners, so a one-cell range (c, c)
        // compares equal to only(c).
        return QRect(QPoint(r.leftColumn(), r.topRow()), QPoint(r.rightColumn(), r.bottomRow()));
    }

    // The middle of a cell in the grid's viewport. Column 11 and row 3 do not exist: they name
    // the empty strip right of the last column and below the last row.
    QPoint viewportPoint(QPoint cell) const
    {
        // With 29-pixel columns, cell (4, 1) gives x = 116 + 14 = 130. Column 11 gives 290 + 29 +
        // 5 = 324, just past the right edge of column 10.
        const int x = cell.x() < grid->columnCount()
            ? grid->columnViewportPosition(cell.x()) + grid->columnWidth(cell.x()) / 2
            : grid->columnViewportPosition(10) + grid->columnWidth(10) + 5;
        // With 24-pixel rows, row 1 gives y = 24 + 12 = 36. Row 3 gives 48 + 24 + 2 = 74, just
        // below the last row.
        const int y = cell.y() < grid->rowCount()
            ? grid->rowViewportPosition(cell.y()) + grid->rowHeight(cell.y()) / 2
            : grid->rowViewportPosition(2) + grid->rowHeight(2) + 2;
        return QPoint(x, y);
    }

    // Filled by the cellSelecting handler. start() clears it, and checkOutcome reads it.
    QList<Emission> emissions;
    // Keys that reached the fixture because the grid, or a line edit, did not accept them.
    QList<int> keysPassedOn;
    // The angleDelta of each wheel event that reached the fixture after the grid passed it on.
    QList<QPoint> wheelsPassedOn;
    StringGrid *grid;
    QLineEdit *before;
    QLineEdit *after;

protected:
    // Qt propagates an unaccepted key event to the parent. Arriving here therefore means the grid
    // refused the key, which is what the passedOn column of keys checks.
    void keyPressEvent(QKeyEvent *event) override { keysPassedOn.append(event->key()); }
    // Reached only when the grid ignores a wheel event. wheel() expects this for an unfocused grid
    // and never for a focused one.
    void wheelEvent(QWheelEvent *event) override { wheelsPassedOn.append(event->angleDelta()); }
};

// One step of mouse input, delivered through the window system layer so that Qt itself turns a
// quick second press into a double-click, as it does for a real mouse.
struct MouseStep {
    // Click is a press and a release. DoubleClick is QTest's press, release, double-click, release
    // sequence. Move carries no button change.
    enum Action { Press, Release, Click, DoubleClick, Move };
    // Chooses which QTest call deliver makes.
    Action action;
    // A cell, or Fixture::viewportPoint's strips; (-1, -1) is the grid's own frame.
    QPoint cell;
    // Left unless buttonClick chooses another button.
    Qt::MouseButton button = Qt::LeftButton;
    // Held during the press or click. deliver passes no modifiers for a move.
    Qt::KeyboardModifiers modifiers = {};
    // Within the double-click interval of the previous click.
    bool quick = false;
};

// The helpers below fill the fields in declaration order. Fields that are left out keep their
// defaults: left button, no modifiers, not quick.
MouseStep press(QPoint cell, Qt::KeyboardModifiers modifiers = {})
{
    return { MouseStep::Press, cell, Qt::LeftButton, modifiers };
}
MouseStep release(QPoint cell)
{
    return { MouseStep::Release, cell };
}
MouseStep click(QPoint cell, Qt::KeyboardModifiers modifiers = {})
{
    return { MouseStep::Click, cell, Qt::LeftButton, modifiers };
}
// A click whose press is moved back into the double-click interval of the previous click, so Qt
// may report it as a double-click.
MouseStep quickClick(QPoint cell)
{
    return { MouseStep::Click, cell, Qt::LeftButton, {}, true };
}
// A click with a button other than the left one and no modifiers.
MouseStep buttonClick(QPoint cell, Qt::MouseButton button)
{
    return { MouseStep::Click, cell, button };
}
MouseStep doubleClick(QPoint cell)
{
    return { MouseStep::DoubleClick, cell };
}
MouseStep moveTo(QPoint cell)
{
    return { MouseStep::Move, cell };
}

// deliver maps this to the grid widget's own (0, 0), which lies on the frame border outside the
// viewport.
const QPoint frame(-1, -1);
// Column 11 selects the strip right of the cells, and row 1 puts the point at the height of the
// middle of row 1.
const QPoint rightOfCells(11, 1);
// Row 3 selects the strip below the cells, and column 4 puts the point at the horizontal middle of
// column 4.
const QPoint belowCells(4, 3);

// A one-cell rectangle, the shape selectedRect returns when a single cell is highlighted.
QRect only(QPoint cell)
{
    return QRect(cell, cell);
}

} // namespace

// Needed so that QTest::addColumn and QFETCH can store a QList<MouseStep> as a test data value.
Q_DECLARE_METATYPE(MouseStep)

// checkOutcome, then leave the test function at the first failure it found.
#define CHECK_OUTCOME(...)                                                                         \
    do {                                                                                           \
        checkOutcome(__VA_ARGS__);                                                                 \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)

class TestStringGrid : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function and before every data row, so each row gets a new window.
    void init();
    // Destroying the window after every row stops emissions, passed-on events, focus and any wheel
    // remainder from carrying over into the next row.
    void cleanup();

    void initialState();
    void cellGeometry();
    void mouse_data();
    void mouse();
    void keys_data();
    void keys();
    void keyMoveNarrowsWidenedRange();
    void inputMethodTextSearchesNothing();
    void tabLeavesGrid_data();
    void tabLeavesGrid();
    void wheel_data();
    void wheel();
    void wheelRemainderForgottenWhenFocusLeaves();
    void focusChangesRaiseNothing_data();
    void focusChangesRaiseNothing();
    void setCell_data();
    void setCell();
    void cellColours_data();
    void cellColours();
    void focusFrameOnFocusedCurrentCell();
    void markedCell_data();
    void markedCell();

private:
    // Checks the emissions, each seen while the current cell was still the previous one, the
    // current cell afterwards, the highlighted range, and that no editor was ever opened.
    void checkOutcome(QPoint start, const QList<QPoint> &expectedEvents, QPoint expectedCurrent,
        QRect expectedSelection);
    // Sends one mouse step to the window at the point that Fixture::viewportPoint gives for the
    // step's cell.
    void deliver(const MouseStep &step);
    // Sends one vertical wheel event of the given angle delta over cell (5, 1).
    void turnWheel(int delta);
    // Texts that an item view's keyboard search would find: A to J in row 1, then 1 to 9 and 0
    // in row 2.
    void fillCells();

    // Created in init and destroyed in cleanup.
    std::unique_ptr<Fixture> f;
};

// The grid starts each test unfocused, behind the first line edit. Rows that need the grid focused
// set the focus themselves.
void TestStringGrid::init()
{
    f = std::make_unique<Fixture>();
    f->show();
    // Keyboard focus is only given inside the active window, so the focus checks that follow need
    // the window to be active first.
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    f->before->setFocus();
    QVERIFY(f->before->hasFocus());
}

void TestStringGrid::cleanup()
{
    f.reset();
}

// The expected seen values are the expected events shifted by one, starting from start. For
// example, start (1, 1) with events (3, 2) and (5, 2) expects seen (1, 1) and (3, 2). Each
// emission must therefore see the previous target as the current cell, not its own target.
void TestStringGrid::checkOutcome(QPoint start, const QList<QPoint> &expectedEvents,
    QPoint expectedCurrent, QRect expectedSelection)
{
    QList<QPoint> events;
    QList<QPoint> seen;
    for (const Emission &e : std::as_const(f->emissions)) {
        events.append(e.cell);
        seen.append(e.currentSeen);
    }
    QList<QPoint> expectedSeen;
    QPoint previous = start;
    for (const QPoint &cell : expectedEvents) {
        expectedSeen.append(previous);
        previous = cell;
    }
    // Checks which cells were announced and in what order. An extra or a missing emission fails
    // here.
    QCOMPARE(events, expectedEvents);
    QCOMPARE(seen, expectedSeen);
    // The current cell after all input, independent of what the emissions said.
    QCOMPARE(f->current(), expectedCurrent);
    QCOMPARE(f->selectedRect(), expectedSelection);
    // An editor opened on a cell would appear as a QLineEdit child of the grid. The fixture's own
    // line edits are the grid's siblings, so they do not count.
    QVERIFY(!f->grid->findChild<QLineEdit *>());
}

void TestStringGrid::deliver(const MouseStep &step)
{
    // Sending to the QWindow rather than to a widget lets Qt pick the widget under the point
    // itself. A press at frame therefore lands on the grid, and a press inside the cells lands on
    // its viewport.
    QWindow *window = f->windowHandle();
    // Viewport coordinates are mapped first into the grid and then into the fixture. The fixture
    // is the top-level widget, so its coordinates are the window's coordinates.
    const QPoint inGrid = step.cell == frame
        ? QPoint(0, 0)
        : f->grid->viewport()->mapTo(f->grid, f->viewportPoint(step.cell));
    const QPoint pos = f->grid->mapTo(f.get(), inGrid);
    // QTest advances its simulated clock past the double-click interval after every release;
    // winding it back makes this press follow the previous one closely.
    if (step.quick)
        QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval;
    // The click helpers send press and release at the same point. DoubleClick leaves it to QTest
    // to send both presses.
    switch (step.action) {
    case MouseStep::Press:
        QTest::mousePress(window, step.button, step.modifiers, pos);
        break;
    case MouseStep::Release:
        QTest::mouseRelease(window, step.button, step.modifiers, pos);
        break;
    case MouseStep::Click:
        QTest::mouseClick(window, step.button, step.modifiers, pos);
        break;
    case MouseStep::DoubleClick:
        QTest::mouseDClick(window, step.button, step.modifiers, pos);
        break;
    case MouseStep::Move:
        QTest::mouseMove(window, pos);
        break;
    }
}

// Each notch of an ordinary wheel is an angle delta of 120, so -120 is one notch downwards. The
// fine-wheel rows use 40.
void TestStringGrid::turnWheel(int delta)
{
    QWidget *viewport = f->grid->viewport();
    // Always over cell (5, 1), wherever the current cell is. The position does not choose the
    // target cell.
    const QPointF pos = f->viewportPoint(QPoint(5, 1));
    // The pixel delta is empty and the angle delta is purely vertical. There are no buttons or
    // modifiers, and the event is not inverted.
    QWheelEvent event(pos, viewport->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    // Delivered as the window system delivers it (spontaneous), so that QApplication applies its
    // wheel-focus rule just as for a real wheel over the grid; sendEvent would bypass that rule.
    QSpontaneKeyEvent::setSpontaneous(&event);
    // notify also carries an unaccepted event on to the parent widgets. That propagation is what
    // lets Fixture::wheelEvent record a wheel the grid ignored.
    QApplication::instance()->notify(viewport, &event);
}

// Fills the ten normal cells of each normal row. Column 10 gets "J" and "0", because 10 % 10 is 0.
// Row 0 and column 0 stay empty.
void TestStringGrid::fillCells()
{
    for (int column = 1; column <= 10; ++column) {
        f->grid->setCell(column, 1, QString(QChar(u'A' + column - 1)));
        f->grid->setCell(column, 2, QString::number(column % 10));
    }
}

// Uses a stand-alone grid, not the fixture's, to check the state straight after construction. The
// final check uses the fixture, which init has already shown.
void TestStringGrid::initialState()
{
    StringGrid grid(11, 3);
    QCOMPARE(grid.columnCount(), 11);
    QCOMPARE(grid.rowCount(), 3);
    // The current cell starts at (1, 1), the first cell outside the fixed header row and label
    // column.
    QCOMPARE(grid.currentColumn(), 1);
    QCOMPARE(grid.currentRow(), 1);
    const QList<QTableWidgetSelectionRange> ranges = grid.selectedRanges();
    QCOMPARE(ranges.size(), 1);
    QCOMPARE(ranges.first().leftColumn(), 1);
    QCOMPARE(ranges.first().rightColumn(), 1);
    QCOMPARE(ranges.first().topRow(), 1);
    QCOMPARE(ranges.first().bottomRow(), 1);
    // All 33 cells, fixed ones included, start empty.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 11; ++column)
            QCOMPARE(grid.cell(column, row), QString());

    // Showing the window and focusing another control raised nothing and kept (1, 1).
    CHECK_OUTCOME(QPoint(1, 1), {}, QPoint(1, 1), only(QPoint(1, 1)));
}

// Checks the layout the mouse tests depend on. Without headers or scroll bars, viewport
// coordinates map directly to 29 x 24 cells.
void TestStringGrid::cellGeometry()
{
    // All eleven columns and three rows are in view, 29 x 24 each with the grid line, and none
    // scrolls out of view when the current cell moves to the far corner.
    QVERIFY(!f->grid->horizontalHeader()->isVisible());
    // No vertical header, so column 0 of the viewport is the grid's own label column.
    QVERIFY(!f->grid->verticalHeader()->isVisible());
    QVERIFY(!f->grid->horizontalScrollBar()->isVisible());
    QVERIFY(!f->grid->verticalScrollBar()->isVisible());
    // Ctrl+End moves to the far corner. If that scrolled the view, the positions checked below
    // would shift.
    f->grid->setFocus();
    QTest::keyClick(f->grid, Qt::Key_End, Qt::ControlModifier);
    // (10, 2) is the last column and row of normal cells.
    QCOMPARE(f->current(), QPoint(10, 2));
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 11; ++column) {
            // item takes the row first, hence (row, column) here.
            const QRect rect = f->grid->visualItemRect(f->grid->item(row, column));
            // For example, cell (10, 2) starts at (290, 48).
            QCOMPARE(rect.topLeft(), QPoint(29 * column, 24 * row));
            // The view leaves the last pixel column and row of each cell to the grid line.
            QCOMPARE(rect.size(), QSize(28, 23));
        }
    }
    // The corner cell's rectangle at (290, 48), sized 28 x 23, ends at (317, 70), and that point
    // must lie inside the viewport.
    QVERIFY(f->grid->viewport()->rect().contains(
        f->grid->visualItemRect(f->grid->item(2, 10)).bottomRight()));
}

// Every row here expects the grid to end focused: any press on the grid, even on its frame or with
// a button that selects nothing, gives it the focus.
void TestStringGrid::mouse_data()
{
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QList<MouseStep>>("steps");
    QTest::addColumn<QList<QPoint>>("events");
    QTest::addColumn<QPoint>("current");
    QTest::addColumn<QRect>("selection");
    QTest::addColumn<bool>("gridFocused");

    // cXY names column X, row Y.
    const QPoint c11(1, 1), c21(2, 1), c31(3, 1), c42(4, 2), c52(5, 2), c32(3, 2), c102(10, 2);

    // A press without a release is already enough to announce and move to the cell.
    QTest::newRow("press on another cell")
        << c11 << QList { press(c42) } << QList { c42 } << c42 << only(c42) << true;
    QTest::newRow("click on another cell")
        << c11 << QList { click(c42) } << QList { c42 } << c42 << only(c42) << true;
    QTest::newRow("click on the far corner")
        << c11 << QList { click(c102) } << QList { c102 } << c102 << only(c102) << true;
    // Clicking the cell that is already current still raises cellSelecting, and the handler sees
    // that same cell as current.
    QTest::newRow("click on the current cell")
        << c21 << QList { click(c21) } << QList { c21 } << c21 << only(c21) << true;
    // Ctrl and Alt do not add cells to the highlighted range. The click behaves as a plain click.
    QTest::newRow("Ctrl+click") << c11 << QList { click(c42, Qt::ControlModifier) } << QList { c42 }
                                << c42 << only(c42) << true;
    QTest::newRow("Alt+click") << c11 << QList { click(c42, Qt::AltModifier) } << QList { c42 }
                               << c42 << only(c42) << true;
    // Clicks that are not close enough together to form a double-click are announced one by one,
    // even on the same cell.
    QTest::newRow("two slow clicks on one cell") << c11 << QList { click(c32), click(c32) }
                                                 << QList { c32, c32 } << c32 << only(c32) << true;
    QTest::newRow("clicks on two cells") << c11 << QList { click(c32), click(c52) }
                                         << QList { c32, c52 } << c52 << only(c52) << true;

    // Qt delivers press, release, double-click, release: only the first press selects.
    QTest::newRow("double-click") << c11 << QList { doubleClick(c32) } << QList { c32 } << c32
                                  << only(c32) << true;
    // The second press arrives as a double-click, and a double-click announces nothing.
    QTest::newRow("two quick clicks") << c11 << QList { click(c32), quickClick(c32) }
                                      << QList { c32 } << c32 << only(c32) << true;
    // A third quick press comes as a plain press, a fourth as a double-click again.
    QTest::newRow("triple click") << c11 << QList { doubleClick(c32), quickClick(c32) }
                                  << QList { c32, c32 } << c32 << only(c32) << true;
    // The presses alternate between a plain press (announced) and a double-click (not announced),
    // which gives two emissions out of four clicks.
    QTest::newRow("quadruple click")
        << c11 << QList { click(c32), quickClick(c32), quickClick(c32), quickClick(c32) }
        << QList { c32, c32 } << c32 << only(c32) << true;

    // Moving with the button held neither announces cells nor widens the range. Only the initial
    // press counts.
    QTest::newRow("drag to another cell")
        << c11 << QList { press(c21), moveTo(c31), moveTo(c52), release(c52) } << QList { c21 }
        << c21 << only(c21) << true;
    QTest::newRow("drag off the cells")
        << c11 << QList { press(c21), moveTo(rightOfCells), release(rightOfCells) } << QList { c21 }
        << c21 << only(c21) << true;

    // Shift+press widens the range from the current cell to the pressed cell without announcing
    // anything, and the current cell stays at (2, 1).
    QTest::newRow("Shift+press right and down")
        << c21 << QList { press(c42, Qt::ShiftModifier), release(c42) } << QList<QPoint> {} << c21
        << QRect(c21, c42) << true;
    QTest::newRow("Shift+press left and up") << c42 << QList { click(c21, Qt::ShiftModifier) }
                                             << QList<QPoint> {} << c42 << QRect(c21, c42) << true;
    // The second Shift+press measures from the current cell (2, 1), not from the previous end (10,
    // 2), so the range shrinks to (2, 1)–(3, 2).
    QTest::newRow("Shift+press again narrows the range from the current cell")
        << c21 << QList { click(c102, Qt::ShiftModifier), click(c32, Qt::ShiftModifier) }
        << QList<QPoint> {} << c21 << QRect(c21, c32) << true;
    // A Shift+press on the current cell leaves a one-cell range.
    QTest::newRow("Shift+press on the current cell")
        << c21 << QList { click(c21, Qt::ShiftModifier) } << QList<QPoint> {} << c21 << only(c21)
        << true;
    // With Ctrl added, Shift+press still widens the range as Shift alone does.
    QTest::newRow("Shift+Ctrl+press")
        << c21 << QList { click(c42, Qt::ShiftModifier | Qt::ControlModifier) } << QList<QPoint> {}
        << c21 << QRect(c21, c42) << true;
    // A plain click after widening the range collapses it to the clicked cell and is announced.
    QTest::newRow("click after Shift+press")
        << c21 << QList { click(c42, Qt::ShiftModifier), click(c52) } << QList { c52 } << c52
        << only(c52) << true;
    // A Shift+press on a fixed cell neither widens the range nor announces anything.
    QTest::newRow("Shift+press on a fixed cell")
        << c21 << QList { click(QPoint(4, 0), Qt::ShiftModifier) } << QList<QPoint> {} << c21
        << only(c21) << true;

    // Presses on fixed cells or outside the cells are refused. The current cell and range stay as
    // they were, yet the grid still takes the focus.
    QTest::newRow("press on the header row")
        << c21 << QList { click(QPoint(4, 0)) } << QList<QPoint> {} << c21 << only(c21) << true;
    QTest::newRow("press on the label column")
        << c21 << QList { click(QPoint(0, 2)) } << QList<QPoint> {} << c21 << only(c21) << true;
    QTest::newRow("press on the corner")
        << c21 << QList { click(QPoint(0, 0)) } << QList<QPoint> {} << c21 << only(c21) << true;
    QTest::newRow("press right of the cells")
        << c21 << QList { click(rightOfCells) } << QList<QPoint> {} << c21 << only(c21) << true;
    QTest::newRow("press below the cells")
        << c21 << QList { click(belowCells) } << QList<QPoint> {} << c21 << only(c21) << true;
    QTest::newRow("press on the frame")
        << c21 << QList { click(frame) } << QList<QPoint> {} << c21 << only(c21) << true;

    // Qt gives a click-focus widget the focus on any button; only the cell choice is refused.
    QTest::newRow("right click") << c21 << QList { buttonClick(c42, Qt::RightButton) }
                                 << QList<QPoint> {} << c21 << only(c21) << true;
    QTest::newRow("middle click") << c21 << QList { buttonClick(c42, Qt::MiddleButton) }
                                  << QList<QPoint> {} << c21 << only(c21) << true;
    // A non-left click also leaves an already widened range as it was.
    QTest::newRow("right click keeps a widened range")
        << c21 << QList { click(c42, Qt::ShiftModifier), buttonClick(c52, Qt::RightButton) }
        << QList<QPoint> {} << c21 << QRect(c21, c42) << true;
}

// Runs each row's mouse steps in order from the start cell and then checks the whole outcome.
void TestStringGrid::mouse()
{
    QFETCH(QPoint, start);
    QFETCH(QList<MouseStep>, steps);
    QFETCH(QList<QPoint>, events);
    QFETCH(QPoint, current);
    QFETCH(QRect, selection);
    QFETCH(bool, gridFocused);

    f->start(start);
    for (const MouseStep &step : std::as_const(steps))
        deliver(step);

    CHECK_OUTCOME(start, events, current, selection);
    // Reached only when checkOutcome passed, because CHECK_OUTCOME returns on the first failure.
    QCOMPARE(f->grid->hasFocus(), gridFocused);
}

// Each row presses one key once, with the grid focused and the cells filled.
void TestStringGrid::keys_data()
{
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QList<QPoint>>("events");
    QTest::addColumn<QPoint>("current");
    QTest::addColumn<bool>("passedOn");

    // No modifiers.
    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    // The key announces target and ends there. The range stays one cell and the parent does not
    // get the key.
    const auto moves = [](const char *name, QPoint start, int key, Qt::KeyboardModifiers modifiers,
                           QPoint target) {
        QTest::newRow(name) << start << key << modifiers << QList { target } << target << false;
    };
    // The key is used but has nowhere to go, so nothing is announced and the current cell stays at
    // start.
    const auto stays = [](const char *name, QPoint start, int key,
                           Qt::KeyboardModifiers modifiers) {
        QTest::newRow(name) << start << key << modifiers << QList<QPoint> {} << start << false;
    };
    // The grid refuses the key: nothing is announced, nothing moves, and the key reaches the
    // fixture.
    const auto passes
        = [](const char *name, QPoint start, int key, Qt::KeyboardModifiers modifiers) {
              QTest::newRow(name) << start << key << modifiers << QList<QPoint> {} << start << true;
          };

    // Single steps, with Shift or Alt making no difference.
    for (const auto &[prefix, modifiers] :
        { std::pair { "", none }, std::pair { "Shift+", shift }, std::pair { "Alt+", alt } }) {
        // Builds the row name by putting the modifier prefix in front, e.g. "Shift+Up from row 2".
        const auto row
            = [prefix](const char *what) -> QByteArray { return QByteArray(prefix) + what; };
        // Only rows 1 and 2 and columns 1 to 10 are reachable. Row 0 and column 0 are fixed, so
        // moves stop at the edges of the normal cells.
        moves(row("Up from row 2").constData(), { 3, 2 }, Qt::Key_Up, modifiers, { 3, 1 });
        stays(row("Up in row 1").constData(), { 3, 1 }, Qt::Key_Up, modifiers);
        moves(row("Down from row 1").constData(), { 3, 1 }, Qt::Key_Down, modifiers, { 3, 2 });
        stays(row("Down in row 2").constData(), { 3, 2 }, Qt::Key_Down, modifiers);
        moves(row("Left from column 3").constData(), { 3, 1 }, Qt::Key_Left, modifiers, { 2, 1 });
        moves(row("Left from column 2").constData(), { 2, 2 }, Qt::Key_Left, modifiers, { 1, 2 });
        stays(row("Left in column 1").constData(), { 1, 2 }, Qt::Key_Left, modifiers);
        moves(row("Right from column 3").constData(), { 3, 1 }, Qt::Key_Right, modifiers, { 4, 1 });
        moves(
            row("Right from column 9").constData(), { 9, 2 }, Qt::Key_Right, modifiers, { 10, 2 });
        stays(row("Right in column 10").constData(), { 10, 1 }, Qt::Key_Right, modifiers);
        moves(row("Home from column 6").constData(), { 6, 2 }, Qt::Key_Home, modifiers, { 1, 2 });
        stays(row("Home in column 1").constData(), { 1, 2 }, Qt::Key_Home, modifiers);
        moves(row("End from column 6").constData(), { 6, 1 }, Qt::Key_End, modifiers, { 10, 1 });
        stays(row("End in column 10").constData(), { 10, 2 }, Qt::Key_End, modifiers);
        // With only two rows of normal cells, PageUp and PageDown each move a single row.
        moves(row("PageUp from row 2").constData(), { 6, 2 }, Qt::Key_PageUp, modifiers, { 6, 1 });
        stays(row("PageUp in row 1").constData(), { 6, 1 }, Qt::Key_PageUp, modifiers);
        moves(row("PageDown from row 1").constData(), { 6, 1 }, Qt::Key_PageDown, modifiers,
            { 6, 2 });
        stays(row("PageDown in row 2").constData(), { 6, 2 }, Qt::Key_PageDown, modifiers);
    }

    // Ctrl jumps, also with Shift.
    moves("Ctrl+Home", { 6, 2 }, Qt::Key_Home, ctrl, { 1, 1 });
    // Ctrl+Home goes to (1, 1) from any cell. Here the row changes even though the column is
    // already 1.
    moves("Ctrl+Home from row 2 column 1", { 1, 2 }, Qt::Key_Home, ctrl, { 1, 1 });
    stays("Ctrl+Home in (1,1)", { 1, 1 }, Qt::Key_Home, ctrl);
    moves("Ctrl+Shift+Home", { 6, 2 }, Qt::Key_Home, ctrl | shift, { 1, 1 });
    moves("Ctrl+End", { 6, 1 }, Qt::Key_End, ctrl, { 10, 2 });
    moves("Ctrl+End from row 1 column 10", { 10, 1 }, Qt::Key_End, ctrl, { 10, 2 });
    stays("Ctrl+End in (10,2)", { 10, 2 }, Qt::Key_End, ctrl);
    moves("Ctrl+PageUp", { 6, 2 }, Qt::Key_PageUp, ctrl, { 6, 1 });
    stays("Ctrl+PageUp in row 1", { 6, 1 }, Qt::Key_PageUp, ctrl);
    moves("Ctrl+PageDown", { 6, 1 }, Qt::Key_PageDown, ctrl, { 6, 2 });
    stays("Ctrl+PageDown in row 2", { 6, 2 }, Qt::Key_PageDown, ctrl);
    // Ctrl+Left goes to column 1 in the same row, however far away it is.
    moves("Ctrl+Left from column 10", { 10, 2 }, Qt::Key_Left, ctrl, { 1, 2 });
    moves("Ctrl+Left clamped at column 1", { 5, 1 }, Qt::Key_Left, ctrl, { 1, 1 });
    moves("Ctrl+Left from column 2", { 2, 1 }, Qt::Key_Left, ctrl, { 1, 1 });
    stays("Ctrl+Left in column 1", { 1, 1 }, Qt::Key_Left, ctrl);
    // Ctrl+Right goes to column 10 in the same row.
    moves("Ctrl+Right from column 1", { 1, 2 }, Qt::Key_Right, ctrl, { 10, 2 });
    moves("Ctrl+Right clamped at column 10", { 4, 1 }, Qt::Key_Right, ctrl, { 10, 1 });
    moves("Ctrl+Right from column 9", { 9, 1 }, Qt::Key_Right, ctrl, { 10, 1 });
    stays("Ctrl+Right in column 10", { 10, 1 }, Qt::Key_Right, ctrl);
    // Shift and Alt added to a Ctrl jump change nothing.
    moves("Ctrl+Shift+Right", { 1, 1 }, Qt::Key_Right, ctrl | shift, { 10, 1 });
    moves("Ctrl+Alt+Left", { 10, 1 }, Qt::Key_Left, ctrl | alt, { 1, 1 });

    // Arrows of the number pad, which Qt marks with the keypad modifier.
    moves("keypad Down", { 3, 1 }, Qt::Key_Down, Qt::KeypadModifier, { 3, 2 });
    // The keypad modifier alone does not turn Home into the Ctrl+Home jump; it behaves like plain
    // Home.
    moves("keypad Home", { 3, 1 }, Qt::Key_Home, Qt::KeypadModifier, { 1, 1 });

    // Keys the grid does not use: no move, no edit, no search, and the parent gets them.
    passes("Ctrl+Up", { 3, 2 }, Qt::Key_Up, ctrl);
    // Ctrl+Up and Ctrl+Down are refused, although Ctrl+Left and Ctrl+Right are used.
    passes("Ctrl+Down", { 3, 1 }, Qt::Key_Down, ctrl);
    passes("Ctrl+Shift+Up", { 3, 2 }, Qt::Key_Up, ctrl | shift);
    // Return, Enter and F2 open no editor. checkOutcome checks that no QLineEdit appears.
    passes("Return", { 3, 1 }, Qt::Key_Return, none);
    passes("Enter", { 3, 1 }, Qt::Key_Enter, Qt::KeypadModifier);
    passes("F2", { 3, 1 }, Qt::Key_F2, none);
    passes("Escape", { 3, 1 }, Qt::Key_Escape, none);
    passes("Space", { 3, 1 }, Qt::Key_Space, none);
    // With the cells filled, a keyboard search for "A" from (3, 1) would jump to (1, 1), and for
    // "4" to (4, 2). The current cell must stay at (3, 1).
    passes("letter", { 3, 1 }, Qt::Key_A, none);
    passes("Shift+letter", { 3, 1 }, Qt::Key_B, shift);
    passes("digit", { 3, 1 }, Qt::Key_4, none);
    passes("Delete", { 3, 1 }, Qt::Key_Delete, none);
}

// The cells are filled first so that a keyboard search would have text to find.
void TestStringGrid::keys()
{
    QFETCH(QPoint, start);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QList<QPoint>, events);
    QFETCH(QPoint, current);
    QFETCH(bool, passedOn);

    fillCells();
    f->start(start);
    f->grid->setFocus();
    QVERIFY(f->grid->hasFocus());
    // The key is stored as an int in the data, so it is converted back to Qt::Key here.
    QTest::keyClick(f->grid, Qt::Key(key), modifiers);

    // Even with Shift held, a key move leaves a one-cell range at the new current cell.
    CHECK_OUTCOME(start, events, current, only(current));
    // The fixture records every key it receives, so a key the grid used must be absent from that
    // list.
    QCOMPARE(f->keysPassedOn.contains(key), passedOn);
    QVERIFY(f->grid->hasFocus());
}

// Starts from the range (2, 1)–(5, 2) that the Shift+click widens. The Shift+click itself
// announces nothing, so the only emission is the key move's.
void TestStringGrid::keyMoveNarrowsWidenedRange()
{
    f->start(QPoint(2, 1));
    deliver(click(QPoint(5, 2), Qt::ShiftModifier));
    QCOMPARE(f->selectedRect(), QRect(QPoint(2, 1), QPoint(5, 2)));

    // The grid has the focus from the click, so the key reaches it. Shift+Right moves one cell and
    // collapses the range.
    QTest::keyClick(f->grid, Qt::Key_Right, Qt::ShiftModifier);
    CHECK_OUTCOME(QPoint(2, 1), { QPoint(3, 1) }, QPoint(3, 1), only(QPoint(3, 1)));
}

// The current column 7 has "G" in row 1 and "7" in row 2.
void TestStringGrid::inputMethodTextSearchesNothing()
{
    // Text committed by an input method arrives as its own event, not as key presses.
    fillCells();
    f->start(QPoint(7, 1));
    f->grid->setFocus();
    // A default input method event with only a commit string and no preedit text.
    QInputMethodEvent event;
    // An item view would search the current column for it and jump to (7, 2).
    event.setCommitString(QStringLiteral("7"));
    // Sent directly to the grid rather than as key presses, so it tests the grid's handling of
    // input method events.
    QApplication::sendEvent(f->grid, &event);
    CHECK_OUTCOME(QPoint(7, 1), {}, QPoint(7, 1), only(QPoint(7, 1)));
}

// Tab leaves the grid for after, while Shift+Tab and Backtab return to before.
void TestStringGrid::tabLeavesGrid_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("forward");

    QTest::newRow("Tab") << int(Qt::Key_Tab) << Qt::KeyboardModifiers() << true;
    QTest::newRow("Shift+Tab") << int(Qt::Key_Tab) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                               << false;
    // What the X server sends for Shift+Tab.
    QTest::newRow("Backtab") << int(Qt::Key_Backtab) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                             << false;
}

// The grid must hand the key to focus navigation without using it to move between cells.
void TestStringGrid::tabLeavesGrid()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, forward);

    f->start(QPoint(4, 2));
    f->grid->setFocus();
    QTest::keyClick(f->grid, Qt::Key(key), modifiers);

    // after and before are the grid's neighbours in the tab order that the fixture's creation
    // order sets.
    QVERIFY((forward ? f->after : f->before)->hasFocus());
    CHECK_OUTCOME(QPoint(4, 2), {}, QPoint(4, 2), only(QPoint(4, 2)));
}

// A negative delta moves down a row and a positive one moves up. The delta is counted in 120ths of
// a notch.
void TestStringGrid::wheel_data()
{
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<QList<int>>("deltas");
    QTest::addColumn<QList<QPoint>>("events");
    QTest::addColumn<QPoint>("current");

    const QPoint c41(4, 1), c42(4, 2);
    QTest::newRow("step down from row 1") << c41 << true << QList { -120 } << QList { c42 } << c42;
    QTest::newRow("step down in row 2") << c42 << true << QList { -120 } << QList<QPoint> {} << c42;
    QTest::newRow("step up from row 2") << c42 << true << QList { 120 } << QList { c41 } << c41;
    QTest::newRow("step up in row 1") << c41 << true << QList { 120 } << QList<QPoint> {} << c41;
    QTest::newRow("down then up") << c41 << true << QList { -120, 120 } << QList { c42, c41 }
                                  << c41;
    // Two notches in one event still end in row 2, with a single announcement, because row 2 is
    // the last normal row.
    QTest::newRow("two steps down in one event")
        << c41 << true << QList { -240 } << QList { c42 } << c42;
    // Three 40s add up to 120, one full notch, so the third event makes the move.
    QTest::newRow("fine wheel, 3 x 40 down")
        << c41 << true << QList { -40, -40, -40 } << QList { c42 } << c42;
    // 80 falls short of 120, so nothing moves.
    QTest::newRow("fine wheel, 2 x 40 down is no step")
        << c41 << true << QList { -40, -40 } << QList<QPoint> {} << c41;
    // The third 40 completes a step up to row 1. Further 40s cannot go higher than row 1.
    QTest::newRow("fine wheel, 5 x 40 up is one step")
        << c42 << true << QList { 40, 40, 40, 40, 40 } << QList { c41 } << c41;
    // Three 40s down make one step, then three 40s up make one step back, so each direction is
    // counted on its own.
    QTest::newRow("fine wheel, 6 x 40 down and up")
        << c41 << true << QList { -40, -40, -40, 40, 40, 40 } << QList { c42, c41 } << c41;
    QTest::newRow("unfocused, step down")
        << c41 << false << QList { -120 } << QList<QPoint> {} << c41;
    QTest::newRow("unfocused, step up") << c42 << false << QList { 120 } << QList<QPoint> {} << c42;
}

// The grid is either focused or not before the wheel events arrive, and all deltas are sent over
// cell (5, 1).
void TestStringGrid::wheel()
{
    QFETCH(QPoint, start);
    QFETCH(bool, focused);
    QFETCH(QList<int>, deltas);
    QFETCH(QList<QPoint>, events);
    QFETCH(QPoint, current);

    f->start(start);
    if (focused)
        f->grid->setFocus();
    for (int delta : std::as_const(deltas))
        turnWheel(delta);

    CHECK_OUTCOME(start, events, current, only(current));
    // A wheel over an unfocused grid neither takes the focus nor stops there: it goes on to the
    // parent, which may scroll.
    QCOMPARE(f->grid->hasFocus(), focused);
    // A focused grid keeps every wheel event. An unfocused one passes every event on to the
    // fixture.
    QCOMPARE(f->wheelsPassedOn.isEmpty(), focused);
}

// If the first -80 were kept across the focus change, the second -80 would add up to 160 and make
// a step. Instead, only the 80 after refocusing counts, and the final -40 completes 120.
void TestStringGrid::wheelRemainderForgottenWhenFocusLeaves()
{
    f->start(QPoint(4, 1));
    f->grid->setFocus();
    turnWheel(-80);
    f->after->setFocus();
    f->grid->setFocus();
    turnWheel(-80);
    // Passes only if no step happened after the 80 that was kept plus the 80 that was forgotten.
    CHECK_OUTCOME(QPoint(4, 1), {}, QPoint(4, 1), only(QPoint(4, 1)));
    turnWheel(-40);
    // The emissions list still holds the earlier events, which were none, so exactly one emission,
    // seen at (4, 1), is expected.
    CHECK_OUTCOME(QPoint(4, 1), { QPoint(4, 2) }, QPoint(4, 2), only(QPoint(4, 2)));
}

// Each row brings the focus into the grid and out again in one way. None of these may announce a
// cell.
void TestStringGrid::focusChangesRaiseNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Tab in and out") << QStringLiteral("tab");
    QTest::newRow("Shift+Tab in and out") << QStringLiteral("backtab");
    QTest::newRow("set focus in and out") << QStringLiteral("program");
    QTest::newRow("window deactivated and activated") << QStringLiteral("window");
}

// After every path, the grid must be unfocused with the start cell still current and highlighted.
void TestStringGrid::focusChangesRaiseNothing()
{
    QFETCH(QString, how);
    const QPoint start(7, 2);
    f->start(start);

    // Tab from before reaches the grid, and Tab again leaves for after.
    if (how == u"tab") {
        QTest::keyClick(f->before, Qt::Key_Tab);
        QVERIFY(f->grid->hasFocus());
        QTest::keyClick(f->grid, Qt::Key_Tab);
    } else if (how == u"backtab") {
        // Shift+Tab from after reaches the grid, and again leaves for before.
        f->after->setFocus();
        QTest::keyClick(f->after, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(f->grid->hasFocus());
        QTest::keyClick(f->grid, Qt::Key_Backtab, Qt::ShiftModifier);
    } else if (how == u"program") {
        // Focus is set by the program, not by input.
        f->grid->setFocus(Qt::OtherFocusReason);
        QVERIFY(f->grid->hasFocus());
        f->after->setFocus(Qt::OtherFocusReason);
    } else {
        // The grid loses focus when another top-level window becomes active and gets it back when
        // the fixture is activated again. The focus then moves to before.
        f->grid->setFocus();
        // A separate top-level window whose only job is to take activation away from the fixture.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!f->grid->hasFocus());
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        QVERIFY(f->grid->hasFocus());
        f->before->setFocus();
    }
    QVERIFY(!f->grid->hasFocus());
    CHECK_OUTCOME(start, {}, start, only(start));
}

// The cell is given as (column, row). "focused" gives the grid the focus before writing.
void TestStringGrid::setCell_data()
{
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<bool>("focused");

    QTest::newRow("the current cell") << QPoint(1, 1) << false;
    QTest::newRow("the current cell of a focused grid") << QPoint(1, 1) << true;
    QTest::newRow("another cell") << QPoint(8, 2) << true;
    QTest::newRow("a header cell") << QPoint(5, 0) << false;
    QTest::newRow("a label cell") << QPoint(0, 2) << false;
}

// Writing, clearing and rewriting a cell must change only its text, never the current cell or the
// range.
void TestStringGrid::setCell()
{
    QFETCH(QPoint, cell);
    QFETCH(bool, focused);

    if (focused)
        f->grid->setFocus();
    const QString text = QStringLiteral("-4'");
    f->grid->setCell(cell.x(), cell.y(), text);
    QCOMPARE(f->grid->cell(cell.x(), cell.y()), text);
    // Writing an empty string reads back as an empty cell.
    f->grid->setCell(cell.x(), cell.y(), QString());
    QCOMPARE(f->grid->cell(cell.x(), cell.y()), QString());
    // Written again, so the loop below finds this one cell holding text and every other cell
    // empty.
    f->grid->setCell(cell.x(), cell.y(), text);

    // No row raises cellSelecting or moves (1, 1), even when it writes the current cell of a
    // focused grid.
    CHECK_OUTCOME(QPoint(1, 1), {}, QPoint(1, 1), only(QPoint(1, 1)));
    // Only the written cell changed.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 11; ++column)
            if (QPoint(column, row) != cell)
                QCOMPARE(f->grid->cell(column, row), QString());

    // Cells outside the grid are nothing to read or write.
    f->grid->setCell(11, 1, text);
    // Row 3 and column -1 are outside the grid as well, like column 11.
    f->grid->setCell(1, 3, text);
    f->grid->setCell(-1, 0, text);
    // Reading outside the grid gives an empty string, and the writes above left no text anywhere.
    QCOMPARE(f->grid->cell(11, 1), QString());
    QCOMPARE(f->grid->cell(1, 3), QString());
    QCOMPARE(f->grid->cell(-1, 0), QString());
}

// Each row names the palette role that the cell's background must be drawn with in the given
// situation.
void TestStringGrid::cellColours_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<QPalette::ColorRole>("role");

    const QString elsewhere = QStringLiteral("focus elsewhere");
    const QString onGrid = QStringLiteral("focus on grid");
    const QString range = QStringLiteral("widened range");
    const QString inactive = QStringLiteral("window inactive");

    // Fixed cells, which are the header row, the label column and their corner, are drawn in the
    // button colour.
    QTest::newRow("header cell") << elsewhere << QPoint(4, 0) << QPalette::Button;
    QTest::newRow("label cell") << elsewhere << QPoint(0, 2) << QPalette::Button;
    QTest::newRow("corner cell") << elsewhere << QPoint(0, 0) << QPalette::Button;
    QTest::newRow("normal cell") << elsewhere << QPoint(4, 2) << QPalette::Base;
    // Without the grid's focus, the current cell is filled with the highlight colour.
    QTest::newRow("current cell, focus elsewhere")
        << elsewhere << QPoint(1, 1) << QPalette::Highlight;
    // With the grid's focus, the current cell keeps the base colour and gets the focus frame
    // instead.
    QTest::newRow("current cell, focus on grid") << onGrid << QPoint(1, 1) << QPalette::Base;
    QTest::newRow("header cell, focus on grid") << onGrid << QPoint(1, 0) << QPalette::Button;
    // The Shift+click focuses the grid, so the current cell (1, 1) is drawn in the base colour
    // inside the range (1, 1)–(3, 2).
    QTest::newRow("range, current cell") << range << QPoint(1, 1) << QPalette::Base;
    // (3, 2) lies inside the widened range and is drawn with the highlight colour. (4, 2) lies
    // outside it.
    QTest::newRow("range, other cell") << range << QPoint(3, 2) << QPalette::Highlight;
    QTest::newRow("range, cell outside") << range << QPoint(4, 2) << QPalette::Base;
    QTest::newRow("current cell, window inactive")
        << inactive << QPoint(1, 1) << QPalette::Highlight;
    QTest::newRow("normal cell, window inactive") << inactive << QPoint(2, 1) << QPalette::Base;
}

// Sets a palette with distinct colours, creates the situation, grabs the grid and compares one
// pixel of the cell.
void TestStringGrid::cellColours()
{
    QFETCH(QString, situation);
    QFETCH(QPoint, cell);
    QFETCH(QPalette::ColorRole, role);

    // Colours that cannot be mistaken for one another, and an Inactive highlight that would
    // vanish into the cells if the range were drawn with it.
    QPalette palette = f->grid->palette();
    // Base, Button and Text are set to the same colours in both groups, so only Highlight differs
    // between active and inactive.
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive }) {
        palette.setColor(group, QPalette::Base, QColor(255, 255, 255));
        palette.setColor(group, QPalette::Button, QColor(212, 208, 200));
        palette.setColor(group, QPalette::Text, QColor(0, 0, 0));
    }
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(10, 36, 106));
    // The Inactive highlight equals the base colour. A range drawn with it would look like plain
    // cells, and the comparison against the Active highlight would fail.
    palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(255, 255, 255));
    f->grid->setPalette(palette);

    // Declared outside the if so that the other window stays alive, and the fixture stays
    // inactive, until the grab below.
    std::unique_ptr<QWidget> other;
    if (situation == u"focus on grid") {
        f->grid->setFocus();
    } else if (situation == u"widened range") {
        // The click also gives the grid the focus, as the mouse tests check.
        deliver(click(QPoint(3, 2), Qt::ShiftModifier));
        QCOMPARE(f->selectedRect(), QRect(QPoint(1, 1), QPoint(3, 2)));
    } else if (situation == u"window inactive") {
        f->grid->setFocus();
        other = std::make_unique<QWidget>();
        other->show();
        other->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(other.get()));
        // isActiveWindow tells whether the grid's window is still active, and here it must not be.
        QVERIFY(!f->grid->isActiveWindow());
    }

    // grab() includes the frame, so viewport coordinates must be mapped into the grid before
    // sampling.
    const QImage image = f->grid->grab().toImage();
    // item takes the row first.
    const QRect rect = f->grid->visualItemRect(f->grid->item(cell.y(), cell.x()));
    // A corner of the cell, clear of its text and of the focus frame.
    const QPoint sample = f->grid->viewport()->mapTo(f->grid, rect.topLeft() + QPoint(3, 3));
    // Always the Active colour group, whatever the window's state.
    QCOMPARE(image.pixelColor(sample), palette.color(QPalette::Active, role));
}

// Samples the top edge of the current cell (1, 1), once while the grid is unfocused and once while
// it is focused.
void TestStringGrid::focusFrameOnFocusedCurrentCell()
{
    // The line just inside the current cell's edge: dotted in the text colour while the grid
    // has the focus, plain highlight without it.
    const auto edgeColours = [this] {
        // The grid is grabbed again on every call, so each sample shows the current focus state.
        const QImage image = f->grid->grab().toImage();
        const QRect rect = f->grid->visualItemRect(f->grid->item(1, 1));
        QList<QColor> colours;
        // Runs from 3 pixels inside the left edge to 3 pixels inside the right edge, one pixel
        // below the top. This skips the corners and reads only the frame line.
        for (int x = rect.left() + 3; x < rect.right() - 2; ++x)
            colours.append(
                image.pixelColor(f->grid->viewport()->mapTo(f->grid, QPoint(x, rect.top() + 1))));
        return colours;
    };
    // The colours of the fixture's default palette, in the active group since the window is
    // active.
    const QColor base = f->grid->palette().color(QPalette::Base);
    const QColor text = f->grid->palette().color(QPalette::Text);
    const QColor highlight = f->grid->palette().color(QPalette::Active, QPalette::Highlight);

    const QList<QColor> unfocused = edgeColours();
    // Unfocused, the current cell is filled with the highlight colour right up to this line, so
    // every sample is the highlight.
    QVERIFY(std::all_of(
        unfocused.begin(), unfocused.end(), [&](const QColor &c) { return c == highlight; }));

    f->grid->setFocus();
    const QList<QColor> focused = edgeColours();
    // Both colours must appear and nothing else may, which is the alternation of a dotted line.
    QVERIFY(focused.contains(text));
    QVERIFY(focused.contains(base));
    QVERIFY(std::all_of(
        focused.begin(), focused.end(), [&](const QColor &c) { return c == text || c == base; }));
}

// Each row applies marks in order and then lists cells that must be drawn in the marked colour and
// cells that must not.
void TestStringGrid::markedCell_data()
{
    QTest::addColumn<QList<QPoint>>("marks"); // set one after the other; (-1, -1) clears
    QTest::addColumn<QList<QPoint>>("markedCells");
    QTest::addColumn<QList<QPoint>>("plainCells");

    // A mark of (-1, -1) turns into std::nullopt, which removes the mark.
    const QPoint none(-1, -1);
    QTest::newRow("a cell") << QList<QPoint> { { 4, 2 } } << QList<QPoint> { { 4, 2 } }
                            << QList<QPoint> { { 3, 2 }, { 4, 1 } };
    QTest::newRow("the current cell")
        << QList<QPoint> { { 1, 1 } } << QList<QPoint> { { 1, 1 } } << QList<QPoint> {};
    QTest::newRow("moved to another cell")
        << QList<QPoint> { { 4, 2 }, { 6, 1 } } << QList<QPoint> { { 6, 1 } }
        << QList<QPoint> { { 4, 2 } };
    QTest::newRow("cleared") << QList<QPoint> { { 4, 2 }, none } << QList<QPoint> {}
                             << QList<QPoint> { { 4, 2 } };
    QTest::newRow("a label cell is never drawn marked")
        << QList<QPoint> { { 0, 2 } } << QList<QPoint> {} << QList<QPoint> {};
}

// A mark is drawn only. It never announces a cell, moves the current cell, changes the range or
// takes the focus.
void TestStringGrid::markedCell()
{
    QFETCH(QList<QPoint>, marks);
    QFETCH(QList<QPoint>, markedCells);
    QFETCH(QList<QPoint>, plainCells);

    // The focused grid draws its current cell (1, 1) in the base colour, so a marked colour there
    // comes from the mark itself.
    f->start(QPoint(1, 1));
    f->grid->setFocus();
    for (const QPoint &mark : marks)
        f->grid->setMarkedCell(mark.x() < 0 ? std::nullopt : std::optional<QPoint>(mark));
    // Lets any work queued by setMarkedCell run before the checks and the grab.
    QCoreApplication::processEvents();

    // Setting marks raised no cellSelecting.
    QVERIFY(f->emissions.isEmpty());
    QCOMPARE(f->current(), QPoint(1, 1));
    QCOMPARE(f->selectedRect(), QRect(QPoint(1, 1), QPoint(1, 1)));
    QVERIFY(f->grid->hasFocus());

    // The viewport is grabbed, unlike in cellColours, so item rectangles index the image without
    // mapping.
    const QImage image = f->grid->viewport()->grab().toImage();
    const auto colourAt = [&](QPoint cell) {
        const QRect rect = f->grid->visualItemRect(f->grid->item(cell.y(), cell.x()));
        // 3 pixels in from the cell's top-left corner, clear of the text and of the focus frame.
        return image.pixelColor(rect.topLeft() + QPoint(3, 3));
    };
    for (const QPoint &cell : markedCells)
        QCOMPARE(colourAt(cell), markedCellColour);
    for (const QPoint &cell : plainCells)
        QVERIFY(colourAt(cell) != markedCellColour);
    const QColor label = f->grid->palette().color(QPalette::Button);
    // Holds in every row, including the one that marks the label cell (0, 2).
    QCOMPARE(colourAt(QPoint(0, 2)), label);
}

// Supplies main and the application object that the widgets need.
QTEST_MAIN(TestStringGrid)
#include "tst_stringgrid.moc"
