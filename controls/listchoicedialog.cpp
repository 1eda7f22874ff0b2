#include "controls/listchoicedialog.h"

#include <QAbstractTableModel>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The rows as a flat table, each text asked for when the view needs it.
class ChoiceModel : public QAbstractTableModel {
public:
    ChoiceModel(const ChoiceRows &rows, QObject *parent) : QAbstractTableModel(parent), m_rows(rows)
    {
    }

    int rowCount(const QModelIndex &parent) const override
    {
        return parent.isValid() ? 0 : int(m_rows.count);
    }
    int columnCount(const QModelIndex &parent) const override
    {
        return parent.isValid() ? 0 : int(m_rows.columns.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
            return {};
        return m_rows.text(index.row(), index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return m_rows.columns.value(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    }

    // What typing in the list looks for: the rows whose name starts with what was typed, from
    // start on, whichever of the row's cells is the current one. The view asks for one row at a
    // time and the texts are compared as they are, without making a QVariant of each.
    QModelIndexList match(const QModelIndex &start, int role, const QVariant &value, int hits,
        Qt::MatchFlags flags) const override
    {
        if (role != Qt::DisplayRole || (flags & Qt::MatchTypeMask) != Qt::MatchStartsWith
            || !start.isValid() || start.model() != this || m_rows.count == 0)
            return QAbstractTableModel::match(start, role, value, hits, flags);
        const QString typed = value.toString();
        const Qt::CaseSensitivity cases
            = flags & Qt::MatchCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
        const qsizetype from = start.row();
        const qsizetype looked = flags & Qt::MatchWrap ? m_rows.count : m_rows.count - from;
        QModelIndexList found;
        for (qsizetype i = 0; i < looked && (hits < 0 || found.size() < hits); ++i) {
            const qsizetype row = (from + i) % m_rows.count;
            if (m_rows.text(row, m_rows.namedBy).startsWith(typed, cases))
                found << index(int(row), start.column());
        }
        return found;
    }

private:
    ChoiceRows m_rows;
};

// A tree view that can tell how wide a cell of any row wants to be, not only of the rows on
// screen, which are all that QTreeView::sizeHintForColumn() measures in a long list.
class ChoiceView : public QTreeView {
public:
    using QTreeView::QTreeView;

    int cellWidth(const QModelIndex &index) const
    {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        return itemDelegateForIndex(index)->sizeHint(option, index).width();
    }
};

// Rows measured one by one for the width of their columns; past them, the text of each column
// with the most characters stands for the rest, as fonts draw digits and most letters alike.
constexpr qsizetype rowsMeasured = 1000;

// Every column as wide as its widest text, so that no count is cut short, and at least as wide as
// its header.
QList<int> columnWidths(const ChoiceView &view, const ChoiceRows &rows)
{
    const QFontMetrics metrics = view.fontMetrics();
    QList<int> widths;
    for (int column = 0; column < rows.columns.size(); ++column) {
        qsizetype widestRow = -1;
        int widest = -1;
        const qsizetype measured = std::min(rows.count, rowsMeasured);
        for (qsizetype row = 0; row < measured; ++row) {
            if (const int width = metrics.horizontalAdvance(rows.text(row, column)); width > widest)
                std::tie(widestRow, widest) = std::pair(row, width);
        }
        qsizetype longestRow = -1;
        qsizetype longest = -1;
        for (qsizetype row = measured; row < rows.count; ++row) {
            if (const qsizetype size = rows.text(row, column).size(); size > longest)
                std::tie(longestRow, longest) = std::pair(row, size);
        }
        int width = view.header()->sectionSizeHint(column);
        for (const qsizetype row : { widestRow, longestRow }) {
            if (row >= 0)
                width = std::max(width, view.cellWidth(view.model()->index(int(row), column)));
        }
        widths << width;
    }
    return widths;
}

} // namespace

ListChoiceDialog::ListChoiceDialog(QWidget *parent, const QString &caption, const QString &label,
    const ChoiceRows &rows, int preselected)
    : QDialog(parent)
{
    setWindowTitle(caption);
    auto *view = new ChoiceView(this);
    m_rows = view;
    auto *text = new QLabel(label, this);
    text->setBuddy(m_rows);
    m_rows->setObjectName(QStringLiteral("choices"));
    m_rows->setAccessibleName(label);
    m_rows->setRootIsDecorated(false);
    m_rows->setItemsExpandable(false);
    // Every row as high as the first, so that the view lays out and scrolls a long list without
    // asking each row for its size.
    m_rows->setUniformRowHeights(true);
    m_rows->setAllColumnsShowFocus(true);
    m_rows->setModel(new ChoiceModel(rows, m_rows));
    m_rows->header()->setStretchLastSection(false);
    m_rows->header()->setSectionsMovable(false);
    int tableWidth = 2 * m_rows->frameWidth() + m_rows->verticalScrollBar()->sizeHint().width();
    const QList<int> widths = columnWidths(*view, rows);
    for (int column = 0; column < widths.size(); ++column) {
        m_rows->setColumnWidth(column, widths.at(column));
        tableWidth += widths.at(column);
    }
    if (rows.count > 0)
        m_rows->setCurrentIndex(m_rows->model()->index(
            preselected >= 0 && preselected < rows.count ? preselected : 0, 0));
    connect(m_rows, &QTreeView::doubleClicked, this, &QDialog::accept);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(m_rows, 1);
    layout->addWidget(buttons);
    const QMargins margins = layout->contentsMargins();
    resize(qBound(320, tableWidth + margins.left() + margins.right(), 900), 360);
    m_rows->setFocus();
}

int ListChoiceDialog::chosenRow() const
{
    const QModelIndex current = m_rows->currentIndex();
    return current.isValid() ? current.row() : -1;
}
