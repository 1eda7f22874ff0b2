// A dialog that offers the rows of a table, one of them picked beforehand: Enter, a double click
// or OK takes the row picked, Escape and the close box call it off. The rows are shown through a
// model that asks for a row's texts only when it is painted or searched, so that a list of
// hundreds of thousands of rows opens at once, scrolls, and finds a row as its name is typed.
#pragma once

#include "controls/choicerows.h"

#include <QDialog>

class QTreeView;

class ListChoiceDialog : public QDialog {
    Q_OBJECT
public:
    // preselected is the row picked at first.
    ListChoiceDialog(QWidget *parent, const QString &caption, const QString &label,
        const ChoiceRows &rows, int preselected);

    // The row picked, counted from 0; -1 when none is.
    int chosenRow() const;

private:
    QTreeView *m_rows;
};
