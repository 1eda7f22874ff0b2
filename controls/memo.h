// The score's text area: a plain text editor that also exposes its text as a list of lines.
//
// The line model is that of a CR LF text file: a CR LF at the very end ends the last line without
// starting another, and an empty text has no lines. Each document block is one line, so a text
// ending in CR LF has an empty last block that is not a line. Every operation here works at the
// end of the document through block lookups, never through the whole text, so adding a note to a
// long score costs the same as adding it to an empty one.
//
// Every line break that enters the text is a real one: Shift+Enter, a pasted or dropped text and
// an input method's text insert a new line where QPlainTextEdit would put a line separator
// (U+2028), which looks like a break but is no character a Shift-JIS file can hold.
//
// aboutToEdit() comes before the user's own edit reaches the text: a key that types, deletes,
// breaks a line, cuts, pastes, undoes or redoes, the context menu's Undo, Redo, Cut, Paste and
// Delete, a paste of the mouse selection, a drop (a text moved inside the score included), a text
// dragged out of the score as a move, and an input method's commit. Moving the cursor, selecting
// and copying change nothing, and neither does an input method's preedit, which is shown in the
// layout and never in the text (an empty one comes whenever the score gets the focus back).
#pragma once

#include <QPlainTextEdit>

class Memo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit Memo(QWidget *parent = nullptr);

    int lineCount() const;
    // Line i without its line break; line -1 of an empty text is the empty text.
    QString line(int i) const;
    // Replaces the characters of line i, keeping its line break; on an empty text, line -1 is
    // the whole text. Sets the changed mark unless an empty line is replaced by nothing.
    void setLine(int i, const QString &text);
    // Appends text followed by CR LF when the text is empty or ends with CR LF, otherwise CR LF
    // followed by text. Never merges text into an existing line.
    void addLine(const QString &text);
    // Empties the text and clears the changed mark.
    void clearLines();

    // The whole text with CR LF line breaks, taken from the blocks (toPlainText() would turn
    // U+00A0 into a space). loadText takes a text whose line breaks are already LF.
    QString text() const;
    void loadText(const QString &textWithLfBreaks);

    bool isModified() const;
    void setModified(bool modified);

signals:
    void aboutToEdit();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void placeCursor(const QTextCursor &cursor);
    // Drags the selected text away, as QPlainTextEdit would, but says so before a move out of the
    // text takes the selection away.
    void dragSelection();

    bool m_editAnnounced = false; // while an edit already announced is handled
    bool m_mightDrag = false; // the left button went down on the selection and is still down
    QPoint m_pressedAt;
};
