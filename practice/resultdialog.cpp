/*
 * Shows the end of a practice: a dialog with the last result's text above a table of every pass in
 * the record, refilled by fillTable whenever the record changes, and a button that hands the
 * record's CSV bytes to the caller's save function. placeBeside works out where such a window fits
 * next to the main one. The table's six columns are filled by passCells, which must keep their
 * order.
 */
#include "practice/resultdialog.h"

#include "practice/practicerecord.h"
#include "practice/recordcsv.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace practice {

namespace {

// Also put back in the label by fillTable when the record is empty, replacing any result shown.
const QString noPasses = QStringLiteral("この楽譜の練習はまだありません。");

// The cells of one pass in the table, in the order of its columns.
QStringList passCells(const PassRow &row)
{
    const Result &result = row.result;
    QStringList cells { row.at.toLocalTime().toString(QStringLiteral("HH:mm:ss")),
        QStringLiteral("%1 %").arg(row.speedPercent) };
    // The share is rounded to a whole percent: 7 right of 9 shows as 78 % (7 / 9).
    if (result.notes > 0)
        cells << QStringLiteral("%1 % (%2 / %3)")
                     .arg(std::lround(100.0 * result.right / result.notes))
                     .arg(result.right)
                     .arg(result.notes);
    else
        cells << QString();
    if (result.rightCells > 0) {
        const long mean = std::lround(result.meanOnsetMs);
        // Positive means get a plus sign, while negative ones carry their minus from the number,
        // giving for example +12 ± 30 ms.
        cells << QStringLiteral("%1%2 ± %3 ms")
                     .arg(mean > 0 ? QStringLiteral("+") : QString())
                     .arg(mean)
                     .arg(std::lround(result.onsetSpreadMs))
              << QStringLiteral("%1 セント").arg(std::lround(result.meanCentsOff));
    } else {
        // Two empty cells keep the weak-cell text in the last column.
        cells << QString() << QString();
    }
    cells << weakestCellsText(result);
    return cells;
}

} // namespace

QPoint placeBeside(const QRect &window, const QSize &size, const QRect &screen)
{
    constexpr int gap = 8;
    // Right, left, below, above, in that order; QRect's right() and bottom() are the last pixel
    // inside, hence the +1.
    const QList<QPoint> places { { window.right() + 1 + gap, window.top() },
        { window.left() - gap - size.width(), window.top() },
        { window.left(), window.bottom() + 1 + gap },
        { window.left(), window.top() - gap - size.height() } };
    // The first place wholly on the screen wins. Otherwise, with a screen from x 0 to 1919, a
    // dialog 800 wide and the window's left at 1500, x becomes min(1500, 1120) = 1120.
    for (const QPoint &place : places) {
        if (screen.contains(QRect(place, size)))
            return place;
    }
    // No room beside it: as low on the screen as it goes, over the chart before the score's
    // first lines; its top left corner on the screen when it is larger than the screen.
    return { std::max(screen.left(), std::min(window.left(), screen.right() + 1 - size.width())),
        std::max(screen.top(), screen.bottom() + 1 - size.height()) };
}

ResultDialog::ResultDialog(const PracticeRecord &record, SaveCsv save, QWidget *parent)
    : QDialog(parent), m_record(record), m_save(std::move(save))
{
    setObjectName(QStringLiteral("practiceResult1"));
    setWindowTitle(QStringLiteral("練習の結果"));

    m_text = new QLabel(noPasses, this);
    m_text->setObjectName(QStringLiteral("resultText1"));
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // Six columns, one for each cell passCells returns.
    m_table = new QTableWidget(0, 6, this);
    m_table->setObjectName(QStringLiteral("passTable1"));
    m_table->setAccessibleName(QStringLiteral("この楽譜の練習の記録"));
    m_table->setHorizontalHeaderLabels({ QStringLiteral("時刻"), QStringLiteral("速さ"),
        QStringLiteral("正しく吹けた音"), QStringLiteral("タイミング"),
        QStringLiteral("音程のずれ"), QStringLiteral("苦手な穴") });
    m_table->verticalHeader()->setVisible(false);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setWordWrap(false);
    m_table->horizontalHeader()->setStretchLastSection(true);

    auto *buttons = new QDialogButtonBox(this);
    m_saveButton
        = buttons->addButton(QStringLiteral("CSV で保存..."), QDialogButtonBox::ActionRole);
    m_saveButton->setObjectName(QStringLiteral("saveRecord1"));
    // Kept from auto-default so that focus on it does not take Enter away from the close button.
    m_saveButton->setAutoDefault(false);
    m_closeButton = buttons->addButton(QStringLiteral("閉じる"), QDialogButtonBox::RejectRole);
    m_closeButton->setObjectName(QStringLiteral("closeResult1"));
    // Enter closes the dialog, as it closes a message box.
    m_closeButton->setDefault(true);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The CSV is built from the record's rows at the moment of the click.
    connect(
        m_saveButton, &QPushButton::clicked, this, [this] { m_save(recordCsv(m_record.rows())); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(m_table, 1);
    layout->addWidget(buttons);

    // Passes added later refill the table while the dialog is open.
    connect(&m_record, &PracticeRecord::changed, this, &ResultDialog::fillTable);
    fillTable();
    resize(720, 360);
}

void ResultDialog::showResult(const Result &result)
{
    m_text->setText(resultText(result));
    // show, raise and activateWindow also bring forward a dialog that is already open, and focus
    // goes to close so that Enter dismisses it.
    show();
    raise();
    activateWindow();
    m_closeButton->setFocus();
}

void ResultDialog::fillTable()
{
    const QList<PassRow> &rows = m_record.rows();
    if (rows.isEmpty())
        m_text->setText(noPasses);
    // Rows beyond the count are dropped, and each remaining cell gets a new item, which the table
    // takes over.
    m_table->setRowCount(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        const QStringList cells = passCells(rows[row]);
        for (int column = 0; column < cells.size(); ++column) {
            // Several weak cells make a text of several lines; the row shows them side by side
            // and the tooltip one a line.
            auto *item = new QTableWidgetItem(
                QString(cells[column]).replace(u'\n', QStringLiteral(" / ")));
            item->setToolTip(cells[column]);
            m_table->setItem(row, column, item);
        }
    }
    m_table->resizeColumnsToContents();
    m_table->horizontalHeader()->setStretchLastSection(true);
    if (!rows.isEmpty())
        m_table->scrollToBottom();
    // Nothing to save without rows.
    m_saveButton->setEnabled(!rows.isEmpty());
}

} // namespace practice
