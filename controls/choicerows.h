// The rows a list dialog offers, each text made only when the list shows or searches it: a list of
// hundreds of thousands of rows then costs little more than the rows on screen.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

struct ChoiceRows {
    QStringList columns; // the header of each column
    qsizetype count = 0;
    // The text of a row's column, for row from 0 to count - 1.
    std::function<QString(qsizetype row, int column)> text;
    // The column whose texts the user finds a row by, typing how one starts.
    int namedBy = 0;

    // Rows made beforehand, each a text for each of columns.
    static ChoiceRows of(const QStringList &columns, const QList<QStringList> &rows)
    {
        return { columns, rows.size(),
            [rows](qsizetype row, int column) { return rows.at(row).value(column); }, 0 };
    }
};
