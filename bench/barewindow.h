// The floor of the window figures: a bare main window around a plain text editor, with the same
// toolkit and none of the program, at the size the main window opens at.
//
// The editor is set to show text as the score's text area does, without wrapping and with both
// scroll bars always on. With Qt's defaults, the vertical scroll bar that appears as a large text
// comes in narrows the editor, and QPlainTextDocumentLayout::setTextWidth then gives every line a
// layout of its own: on the 10 MiB score that costs a third more time and 60 MiB more memory,
// which the program never pays, so a default editor would flatter it.
#pragma once

#include <QMainWindow>
#include <QPlainTextEdit>

namespace bench {

class BareWindow : public QMainWindow {
public:
    BareWindow()
    {
        editor->setLineWrapMode(QPlainTextEdit::NoWrap);
        editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        setCentralWidget(editor);
        resize(560, 379);
    }

    QPlainTextEdit *const editor = new QPlainTextEdit(this);
};

} // namespace bench
