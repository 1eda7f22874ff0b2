// A dialog that offers a few rows of a table, one of them picked beforehand: Enter, a double
// click or OK takes the row picked, Escape and the close box call it off.
#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QTreeWidget;

class ListChoiceDialog : public QDialog {
    Q_OBJECT
public:
    // Each row holds one text for each of columns; preselected is the row picked at first.
    ListChoiceDialog(QWidget *parent, const QString &caption, const QString &label,
        const QStringList &columns, const QList<QStringList> &rows, int preselected);

    // The row picked, counted from 0.
    int chosenRow() const;

private:
    QTreeWidget *m_rows;
};
