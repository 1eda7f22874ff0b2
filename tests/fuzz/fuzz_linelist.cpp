// The score's line list against a model of its CR LF rules, over any sequence of edits.
//
// The input is a list of records: an operation letter, a length byte, then that many bytes of
// CP932 text (fewer at the end of the input). Each record is applied to a real Memo and to the
// model, a plain byte string with CR LF breaks; after every record the line count, the last line,
// the bytes of the whole text and the changed mark must agree. Text for a line (added, replaced or
// typed) has its CR and LF bytes dropped; pasted text keeps them, and a CR, an LF or a CR LF
// must each become one line break. A record 'u' pastes text from another program, given as
// UTF-8: it may hold characters CP932 cannot (saved as '?', but each must stay one character of
// its line), the line and paragraph separators U+2028 and U+2029, which the text area turns into
// line breaks, or the noncharacters U+FDD0 and U+FDD1, which Qt's text document takes as line
// breaks too. Letters other than those below skip their record.
//   a  add a line              t  type at the end      p  paste at the end
//   r  replace the last line   e  press Enter at end   u  paste UTF-8 at the end
//   c  clear                   s  Shift+Enter at end   l  load (LF breaks only)
#include "controls/memo.h"
#include "text/cp932.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTextCursor>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const QByteArray crlf("\r\n");

// The text as the file would hold it, with the line rules written out over bytes. CR and LF
// bytes only ever stand for themselves in CP932 (no second byte is below 0x40), so the breaks
// can be found by searching the bytes.
struct LineModel {
    QByteArray bytes;
    bool modified = false;

    bool endsWithBreak() const { return bytes.endsWith(crlf); }
    int lineCount() const
    {
        return bytes.isEmpty() ? 0 : int(bytes.count(crlf)) + (endsWithBreak() ? 0 : 1);
    }
    qsizetype lastLineStart() const
    {
        const qsizetype bodyEnd = bytes.size() - (endsWithBreak() ? 2 : 0);
        if (bodyEnd < 2) // too short to hold a break; a negative start would count from the end
            return 0;
        const qsizetype previousBreak = bytes.lastIndexOf(crlf, bodyEnd - 2);
        return previousBreak < 0 ? 0 : previousBreak + 2;
    }
    QByteArray lastLine() const
    {
        const qsizetype start = lastLineStart();
        return bytes.sliced(start, bytes.size() - (endsWithBreak() ? 2 : 0) - start);
    }

    void add(const QByteArray &line)
    {
        bytes += bytes.isEmpty() || endsWithBreak() ? line + crlf : crlf + line;
        modified = true;
    }
    void replaceLast(const QByteArray &line)
    {
        if (lastLine().isEmpty() && line.isEmpty())
            return;
        const qsizetype start = lastLineStart();
        bytes.replace(start, bytes.size() - (endsWithBreak() ? 2 : 0) - start, line);
        modified = true;
    }
    void clear()
    {
        bytes.clear();
        modified = false;
    }
    void type(const QByteArray &text)
    {
        bytes += text;
        modified = modified || !text.isEmpty();
    }
    void paste(const QByteArray &text)
    {
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == '\r' || text[i] == '\n') {
                bytes += crlf;
                if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                    ++i;
            } else {
                bytes += text[i];
            }
        }
        modified = modified || !text.isEmpty();
    }
    void load(const QByteArray &textWithLfBreaks)
    {
        bytes = textWithLfBreaks;
        bytes.replace("\n", crlf);
        modified = false;
    }
};

QByteArray withoutBreaks(QByteArray bytes)
{
    bytes.replace("\r", "");
    bytes.replace("\n", "");
    return bytes;
}

// What the model holds for a piece of text: the bytes it is saved as, duplicate codes in their
// standard form and characters CP932 cannot hold as '?'.
QByteArray savedBytes(const QString &text)
{
    return cp932::encode(text).bytes;
}

// A pasted line or paragraph separator becomes a line break, and Qt's text document also breaks a
// block at the two noncharacters it marks frames with.
QString documentBreaksAsCrLf(QString text)
{
    for (const char16_t c : { u'\u2028', u'\u2029', u'\uFDD0', u'\uFDD1' })
        text.replace(QChar(c), QStringLiteral("\r\n"));
    return text;
}

void paste(Memo &memo, const QString &text)
{
    memo.moveCursor(QTextCursor::End);
    QGuiApplication::clipboard()->setText(text);
    memo.paste();
}

void check(bool condition, const char *what, const QByteArray &input, qsizetype record,
    const LineModel &model, const Memo &memo)
{
    if (condition)
        return;
    std::fprintf(stderr,
        "%s after the record at byte %lld\ninput: %s\nmodel: %s (%d lines, modified %d)\n"
        "memo:  %s (%d lines, modified %d)\n",
        what, static_cast<long long>(record), input.toHex(' ').constData(),
        model.bytes.toHex(' ').constData(), model.lineCount(), int(model.modified),
        cp932::encode(memo.text()).bytes.toHex(' ').constData(), memo.lineCount(),
        int(memo.isModified()));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt gets its own argument list so that it cannot take any of libFuzzer's. The application
    // is never destroyed: libFuzzer ends the process with exit(), after Qt's own statics go.
    static int qtArgc = 1;
    static char *qtArgv[] = { (*argv)[0], nullptr };
    new QApplication(qtArgc, qtArgv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    Memo memo;
    LineModel model;
    for (qsizetype at = 0; at + 1 < input.size();) {
        const qsizetype record = at;
        const char op = input[at];
        const qsizetype length = std::min<qsizetype>(uchar(input[at + 1]), input.size() - at - 2);
        const QByteArray bytes = input.sliced(at + 2, length);
        at += 2 + length;

        const QString line = cp932::decode(withoutBreaks(bytes));
        const QString text = cp932::decode(bytes);
        switch (op) {
        case 'a':
            memo.addLine(line);
            model.add(savedBytes(line));
            break;
        case 'r':
            memo.setLine(memo.lineCount() - 1, line);
            model.replaceLast(savedBytes(line));
            break;
        case 'c':
            memo.clearLines();
            model.clear();
            break;
        case 't':
            memo.moveCursor(QTextCursor::End);
            memo.textCursor().insertText(line);
            model.type(savedBytes(line));
            break;
        case 'e':
            memo.moveCursor(QTextCursor::End);
            memo.textCursor().insertBlock();
            model.type(crlf);
            break;
        case 's': {
            memo.moveCursor(QTextCursor::End);
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::ShiftModifier);
            QApplication::sendEvent(&memo, &press);
            model.type(crlf);
            break;
        }
        case 'p':
            paste(memo, text);
            model.paste(savedBytes(text));
            break;
        case 'u': {
            const QString unicode = QString::fromUtf8(bytes);
            paste(memo, unicode);
            model.paste(savedBytes(documentBreaksAsCrLf(unicode)));
            break;
        }
        case 'l': {
            const QString lfText = cp932::decode(QByteArray(bytes).replace("\r", ""));
            memo.loadText(lfText);
            model.load(savedBytes(lfText));
            break;
        }
        default:
            continue;
        }

        const int count = memo.lineCount();
        check(count == model.lineCount(), "line counts differ", input, record, model, memo);
        check(savedBytes(memo.line(count - 1)) == model.lastLine(), "last lines differ", input,
            record, model, memo);
        check(savedBytes(memo.text()) == model.bytes, "texts differ", input, record, model, memo);
        check(memo.isModified() == model.modified, "changed marks differ", input, record, model,
            memo);
    }
    return 0;
}
