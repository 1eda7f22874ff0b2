// The score on paper, as poppler reads the PDF export and a print sent to a PDF printer: the
// Japanese font embedded, the title and the sound's tempo and key at the head, every line of the
// score given back by `pdftotext`, long lines wrapped between words rather than cut, the same page
// breaks on every device for the same paper, and the pages a print dialog asks for.
#include "export/printedscore.h"
#include "tests/support/formfixture.h"

#include <QFile>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of each page as `pdftotext -layout` gives it, with the runs of spaces that its layout
// puts between words made single, and the lines stripped at both ends.
QStringList pagesOf(const QString &pdf)
{
    QStringList pages;
    for (const QString &page : run(u"pdftotext"_s, { u"-layout"_s, pdf, u"-"_s }).split(u'\f')) {
        QStringList lines;
        for (const QString &line : page.split(u'\n'))
            lines << line.simplified();
        pages << lines.join(u'\n');
    }
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// A line of a page as `pdftotext -bbox` places its words, in points from the paper's top left.
struct PrintedLine {
    QStringList words;
    qreal left = 0;
    qreal height = 0; // of its words' boxes, which follows the font size
};

QList<QList<PrintedLine>> linesOf(const QString &pdf)
{
    static const QRegularExpression word(u"<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                                         u"xMax=\"[\\d.]+\" yMax=\"([\\d.]+)\">([^<]*)</word>"_s);
    QList<QList<PrintedLine>> pages;
    qreal top = -1;
    for (const QString &line : run(u"pdftotext"_s, { u"-bbox"_s, pdf, u"-"_s }).split(u'\n')) {
        if (line.contains(u"<page "_s)) {
            pages.append(QList<PrintedLine>());
            top = -1;
        }
        const QRegularExpressionMatch match = word.match(line);
        if (!match.hasMatch() || pages.isEmpty())
            continue;
        const qreal wordTop = match.captured(2).toDouble();
        if (std::abs(wordTop - top) > 0.5) {
            pages.last().append(
                { {}, match.captured(1).toDouble(), match.captured(3).toDouble() - wordTop });
            top = wordTop;
        }
        pages.last().last().words << match.captured(4)
                                         .replace(u"&lt;"_s, u"<"_s)
                                         .replace(u"&gt;"_s, u">"_s)
                                         .replace(u"&quot;"_s, u"\""_s)
                                         .replace(u"&amp;"_s, u"&"_s);
    }
    return pages;
}

// The lines of the score on every page, without the head's two lines and the page number.
QList<PrintedLine> bodyOf(const QList<QList<PrintedLine>> &pages)
{
    QList<PrintedLine> body;
    for (const QList<PrintedLine> &page : pages)
        body << page.mid(2, page.size() - 3);
    return body;
}

const QString score = u" ド(４:ふ) レ(４:す)-- ミ(５:ふ)\r\n=== Minor ===\r\n\r\n"
                      u"B : Blow & Draw Bend による半音下げ\r\n ﾌｧb(５:すB)---- ラ#(６:すO)-\r\n"
                      u"メモ: 2024-12-16 -\r\n 最後の行"_s;

const exports::ScoreHeading heading { u"曲"_s, 100, u"C"_s };

// A score of `count` numbered lines, every seventh of them too long for one printed line.
QString numberedScore(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << (i % 7 == 0 ? u" ソ(６:ふ)-- ラ(６:す)"_s.repeated(8) : u" ド(４:ふ) "_s)
                + QString::number(i);
    return lines.join(u"\r\n"_s);
}

} // namespace

class TestPrintedScore : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void everyLineUnderTheHead_data();
    void everyLineUnderTheHead();
    void longLinesWrapAndManyLinesMakePages();
    void wrapsBetweenWordsOnly_data();
    void wrapsBetweenWordsOnly();
    void printBreaksPagesAsThePdfDoes();
    void sameBreaksAtAnyResolution_data();
    void sameBreaksAtAnyResolution();
    void printsOnlyTheChosenPages_data();
    void printsOnlyTheChosenPages();
    void printJobIsNamedAfterTheScore_data();
    void printJobIsNamedAfterTheScore();
    void linesEndAtEveryKindOfBreak_data();
    void linesEndAtEveryKindOfBreak();
    void breakAtTheEndStartsNoLine_data();
    void breakAtTheEndStartsNoLine();

    void restsAsWritten_data();
    void restsAsWritten();

private:
    // The window's PDF export or print of its score, as the file it made.
    QString printedFile(FormFixture &fixture, const QString &action, const QString &name);
    QTemporaryDir m_dir;
};

void TestPrintedScore::initTestCase()
{
    QVERIFY(m_dir.isValid());
    for (const QString &tool : { u"pdftotext"_s, u"pdffonts"_s, u"pdfinfo"_s }) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            QSKIP("needs pdftotext, pdffonts and pdfinfo (poppler-utils)");
    }
}

QString TestPrintedScore::printedFile(
    FormFixture &fixture, const QString &action, const QString &name)
{
    const QString file = m_dir.filePath(name + u".pdf");
    QFile::remove(file);
    if (action == u"print1") {
        fixture.prompts->printFile = file;
        fixture.prompts->answers << UserPrompts::Answer::Yes;
    } else {
        fixture.prompts->fileNames << file;
    }
    fixture.trigger(action.toLatin1().constData());
    return file;
}

void TestPrintedScore::everyLineUnderTheHead_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("tempo"); // set in the 再生 menu first; 0 leaves the start's
    QTest::addColumn<QString>("key"); // the 再生 menu's key item chosen first, if any
    QTest::addColumn<QString>("sound"); // the head's second line
    QTest::newRow("PDF export at the start's tempo and key") << "exportPdf1" << 0 << ""
                                                             << "テンポ 100 ハーモニカのキー C";
    QTest::newRow("print at the start's tempo and key") << "print1" << 0 << ""
                                                        << "テンポ 100 ハーモニカのキー C";
    QTest::newRow("PDF export at 60 in G") << "exportPdf1" << 60 << "harpKeyG1"
                                           << "テンポ 60 ハーモニカのキー G";
    QTest::newRow("print at 240 in F#") << "print1" << 240 << "harpKeyFSharp1"
                                        << "テンポ 240 ハーモニカのキー F#";
}

void TestPrintedScore::everyLineUnderTheHead()
{
    QFETCH(QString, action);
    QFETCH(int, tempo);
    QFETCH(QString, key);
    QFETCH(QString, sound);
    FormFixture fixture;
    const QString opened = m_dir.filePath(u"曲.txt"_s);
    QVERIFY(writeBytes(opened, {}));
    fixture.prompts->fileNames << opened;
    fixture.trigger("Load1");
    fixture.memo()->loadText(QString(score).replace(u"\r\n"_s, u"\n"_s));
    if (tempo > 0) {
        fixture.prompts->numbers << tempo;
        fixture.trigger("tempo1");
    }
    if (!key.isEmpty())
        fixture.trigger(key.toLatin1().constData());
    const QString pdf = printedFile(fixture, action, u"head"_s);

    const QString fonts = run(u"pdffonts"_s, { pdf });
    const QStringList fontLines = fonts.split(u'\n').filter(u"IPAPGothic"_s);
    QVERIFY2(!fontLines.isEmpty(), qPrintable(fonts));
    for (const QString &line : fontLines) {
        // Columns: name, type, encoding, emb, sub, uni, object ID.
        const QStringList columns = line.simplified().split(u' ');
        QVERIFY2(
            columns.size() >= 7 && columns.at(columns.size() - 5) == u"yes", qPrintable(fonts));
    }
    const QStringList pages = pagesOf(pdf);
    QCOMPARE(pages.size(), 1);
    QStringList lines = pages.first().split(u'\n');
    lines.removeAll(QString());
    QCOMPARE(lines.mid(0, 2), (QStringList { u"曲"_s, sound }));
    // pdftotext keeps no space around the slash of the page number.
    QCOMPARE(lines.last().remove(u' '), u"1/1"_s);
    QStringList expected = score.split(u"\r\n"_s);
    expected.removeAll(QString());
    for (QString &line : expected)
        line = line.simplified();
    QCOMPARE(lines.mid(2, lines.size() - 3), expected);

    // The title stands out from the body; a line that starts without a space starts where the
    // title does, and one that starts with a space just after.
    const QList<PrintedLine> page = linesOf(pdf).value(0);
    QVERIFY(page.size() > 4);
    QVERIFY2(page.at(0).height > 1.3 * page.at(2).height,
        qPrintable(QString::number(page.at(0).height) + u" against "
            + QString::number(page.at(2).height)));
    QCOMPARE(page.at(3).words.first(), u"==="_s);
    QCOMPARE(qRound(page.at(3).left), qRound(page.at(0).left));
    QVERIFY(page.at(2).left > page.at(0).left);
    QVERIFY(page.at(2).left < page.at(0).left + 5);
}

void TestPrintedScore::longLinesWrapAndManyLinesMakePages()
{
    // One line of 60 tokens, far wider than the page, then 200 short lines.
    QString text = u" ド(４:ふ)"_s.repeated(60);
    for (int i = 1; i <= 200; ++i)
        text += u"\r\n" + QString::number(i);
    const QString pdf = m_dir.filePath(u"long.pdf"_s);
    QVERIFY(writeBytes(pdf, exports::scoreAsPdf(text, { u"長い曲"_s, 100, u"C"_s })));
    const QStringList pages = pagesOf(pdf);
    QVERIFY2(pages.size() >= 4, qPrintable(QString::number(pages.size())));
    QString body;
    QStringList numbers;
    for (int page = 0; page < pages.size(); ++page) {
        QStringList lines = pages.at(page).split(u'\n');
        lines.removeAll(QString());
        QCOMPARE(lines.first(), u"長い曲"_s);
        QCOMPARE(lines.last().remove(u' '),
            QString::number(page + 1) + u'/' + QString::number(pages.size()));
        numbers << lines.mid(2, lines.size() - 3);
    }
    // The long line comes back whole, in pieces that each fit the page.
    int pieces = 0;
    while (!numbers.isEmpty() && numbers.first().contains(u'(')) {
        body += u' ' + numbers.takeFirst();
        ++pieces;
    }
    QVERIFY2(pieces > 1, qPrintable(QString::number(pieces)));
    QCOMPARE(body.simplified().remove(u' '), u"ド(４:ふ)"_s.repeated(60));
    QStringList expected;
    for (int i = 1; i <= 200; ++i)
        expected << QString::number(i);
    QCOMPARE(numbers, expected);
}

void TestPrintedScore::wrapsBetweenWordsOnly_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("word"); // what every printed word is
    const QStringList notes { u" ド(４:ふ)"_s, u" レ(４:す)--"_s, u" ミ(５:ふ)"_s, u" ﾌｧ(５:す)-"_s,
        u" ソ(６:ふ)----"_s };
    QString thirty;
    for (int i = 0; i < 30; ++i)
        thirty += notes.at(i % notes.size());
    const QString note = uR"((ド|レ|ミ|ﾌｧ|ソ)\([４５６]:[ふす]\)-*)"_s;
    QTest::newRow("30 notes, exported") << "exportPdf1" << thirty << note;
    QTest::newRow("30 notes, printed") << "print1" << thirty << note;
    QTest::newRow("30 notes between full-width spaces")
        << "exportPdf1" << u"ド（４：ふ）　ド（５：す）　ミ（５：ふ）　"_s.repeated(10)
        << u"(ド|ミ)（[４５]：[ふす]）"_s;
    QTest::newRow("a note held by 160 dashes")
        << "exportPdf1" << u" ド(４:ふ)"_s + QString(160, u'-') << uR"(ド\(４:ふ\)-+|-+)"_s;
}

void TestPrintedScore::wrapsBetweenWordsOnly()
{
    QFETCH(QString, action);
    QFETCH(QString, line);
    QFETCH(QString, word);
    FormFixture fixture;
    fixture.memo()->loadText(line);
    const QList<PrintedLine> body = bodyOf(linesOf(printedFile(fixture, action, u"wrapped"_s)));
    QVERIFY2(body.size() > 1, qPrintable(QString::number(body.size())));
    const QRegularExpression whole(QRegularExpression::anchoredPattern(word));
    QString printed;
    for (const PrintedLine &piece : body) {
        for (const QString &text : piece.words) {
            QVERIFY2(whole.match(text).hasMatch(), qPrintable(text));
            printed += text;
        }
    }
    QCOMPARE(printed, QString(line).removeIf([](QChar c) { return c.isSpace(); }));
    // The continuation lines are indented, all by the same amount.
    for (qsizetype i = 1; i < body.size(); ++i) {
        QVERIFY2(
            body.at(i).left > body.first().left + 10, qPrintable(QString::number(body.at(i).left)));
        QCOMPARE(qRound(body.at(i).left), qRound(body.at(1).left));
    }
}

void TestPrintedScore::printBreaksPagesAsThePdfDoes()
{
    FormFixture fixture;
    fixture.memo()->loadText(numberedScore(110));
    const QStringList exported = pagesOf(printedFile(fixture, u"exportPdf1"_s, u"exported"_s));
    QVERIFY2(exported.size() >= 2, qPrintable(QString::number(exported.size())));
    QCOMPARE(pagesOf(printedFile(fixture, u"print1"_s, u"printed"_s)), exported);
}

void TestPrintedScore::sameBreaksAtAnyResolution_data()
{
    QTest::addColumn<bool>("printer"); // a QPrinter, or else a QPdfWriter
    QTest::addColumn<int>("dpi"); // 0: a printer at its screen resolution, -1 at its high one
    QTest::addColumn<int>("paper"); // QPageSize::PageSizeId
    QTest::newRow("PDF writer at 72 dpi") << false << 72 << int(QPageSize::A4);
    QTest::newRow("PDF writer at 1200 dpi") << false << 1200 << int(QPageSize::A4);
    QTest::newRow("printer at screen resolution") << true << 0 << int(QPageSize::A4);
    QTest::newRow("printer at high resolution") << true << -1 << int(QPageSize::A4);
    QTest::newRow("printer at 600 dpi") << true << 600 << int(QPageSize::A4);
    QTest::newRow("PDF writer at 96 dpi on Letter") << false << 96 << int(QPageSize::Letter);
    QTest::newRow("printer at high resolution on Letter") << true << -1 << int(QPageSize::Letter);
}

// Every device gives the pages of a PDF at 300 dpi on the same paper.
void TestPrintedScore::sameBreaksAtAnyResolution()
{
    QFETCH(bool, printer);
    QFETCH(int, dpi);
    QFETCH(int, paper);
    const QString text = numberedScore(110);
    const auto paint = [&](QPagedPaintDevice &device) {
        exports::setUpScorePage(device);
        device.setPageSize(QPageSize(QPageSize::PageSizeId(paper)));
        exports::paintScore(device, text, heading);
    };
    const QString expected = m_dir.filePath(u"at300.pdf"_s);
    {
        QPdfWriter writer(expected);
        writer.setResolution(300);
        paint(writer);
    }
    const QString file = m_dir.filePath(u"device.pdf"_s);
    if (printer) {
        QPrinter device(dpi < 0 ? QPrinter::HighResolution : QPrinter::ScreenResolution);
        device.setOutputFormat(QPrinter::PdfFormat);
        device.setOutputFileName(file);
        if (dpi > 0)
            device.setResolution(dpi);
        paint(device);
    } else {
        QPdfWriter device(file);
        device.setResolution(dpi);
        paint(device);
    }
    const QStringList pages = pagesOf(expected);
    QVERIFY2(pages.size() >= 2, qPrintable(QString::number(pages.size())));
    QCOMPARE(pagesOf(file), pages);
}

void TestPrintedScore::printsOnlyTheChosenPages_data()
{
    QTest::addColumn<int>("from"); // the print dialog's range; 0 for every page
    QTest::addColumn<int>("to");
    QTest::newRow("from 2 to 3") << 2 << 3;
    QTest::newRow("page 4 alone") << 4 << 4;
    QTest::newRow("from 3 to past the end") << 3 << 99;
    QTest::newRow("every page") << 0 << 0;
    QTest::newRow("past the last page") << 90 << 99;
}

// The pages printed are those of the whole score, numbered as in it.
void TestPrintedScore::printsOnlyTheChosenPages()
{
    QFETCH(int, from);
    QFETCH(int, to);
    FormFixture fixture;
    fixture.memo()->loadText(numberedScore(250));
    const QStringList all = pagesOf(printedFile(fixture, u"exportPdf1"_s, u"all"_s));
    QVERIFY2(all.size() >= 4, qPrintable(QString::number(all.size())));
    fixture.prompts->printFrom = from;
    fixture.prompts->printTo = to;
    const QString printed = printedFile(fixture, u"print1"_s, u"range"_s);
    const QStringList expected
        = from == 0 ? all : all.mid(from - 1, std::min<int>(to, all.size()) - from + 1);
    if (expected.isEmpty())
        QVERIFY(!QFile::exists(printed));
    else
        QCOMPARE(pagesOf(printed), expected);
}

void TestPrintedScore::printJobIsNamedAfterTheScore_data()
{
    QTest::addColumn<QString>("opened"); // the score file opened first, if any
    QTest::addColumn<QString>("title");
    QTest::newRow("an opened score") << "曲.v2.txt"
                                     << "曲";
    QTest::newRow("a score without a name") << ""
                                            << "無題";
}

void TestPrintedScore::printJobIsNamedAfterTheScore()
{
    QFETCH(QString, opened);
    QFETCH(QString, title);
    FormFixture fixture;
    if (!opened.isEmpty()) {
        QVERIFY(writeBytes(m_dir.filePath(opened), {}));
        fixture.prompts->fileNames << m_dir.filePath(opened);
        fixture.trigger("Load1");
    }
    const QString info = run(u"pdfinfo"_s, { printedFile(fixture, u"print1"_s, u"job"_s) });
    QVERIFY2(info.contains(QRegularExpression(
                 u"^Title: *"_s + title + u"$"_s, QRegularExpression::MultilineOption)),
        qPrintable(info));
}

void TestPrintedScore::linesEndAtEveryKindOfBreak_data()
{
    QTest::addColumn<QString>("text");
    const QStringList lines { u"一行目"_s, u" ド(４:ふ)-- レ(４:す)"_s, u"=== Minor ==="_s,
        u"最後"_s };
    QTest::newRow("CR LF") << lines.join(u"\r\n"_s);
    QTest::newRow("LF") << lines.join(u'\n');
    QTest::newRow("lone CR") << lines.join(u'\r');
    QTest::newRow("all three") << lines.at(0) + u'\r' + lines.at(1) + u"\r\n" + lines.at(2) + u'\n'
            + lines.at(3);
}

// However the score's lines end, each is printed on a line of its own.
void TestPrintedScore::linesEndAtEveryKindOfBreak()
{
    QFETCH(QString, text);
    const QString pdf = m_dir.filePath(u"breaks.pdf"_s);
    QVERIFY(writeBytes(pdf, exports::scoreAsPdf(text, heading)));
    QStringList printed;
    for (const PrintedLine &line : bodyOf(linesOf(pdf)))
        printed << line.words.join(u' ');
    QCOMPARE(printed,
        (QStringList { u"一行目"_s, u"ド(４:ふ)-- レ(４:す)"_s, u"=== Minor ==="_s, u"最後"_s }));
}

void TestPrintedScore::breakAtTheEndStartsNoLine_data()
{
    QTest::addColumn<QString>("lineEnd");
    QTest::addColumn<int>("extraLines"); // after the page's last, counting the empty ones
    QTest::newRow("CR LF") << u"\r\n"_s << 0;
    QTest::newRow("LF") << u"\n"_s << 0;
    QTest::newRow("lone CR") << u"\r"_s << 0;
    QTest::newRow("CR LF, then an empty line") << u"\r\n\r\n"_s << 1;
    QTest::newRow("lone CR, then an empty line") << u"\r\r"_s << 1;
    QTest::newRow("LF, then an empty line") << u"\n\n"_s << 1;
}

// A score of exactly one page of lines, each ending in a line break, keeps to one page: the break
// at the end starts no line of its own. An empty line after it is a line, and takes a page.
void TestPrintedScore::breakAtTheEndStartsNoLine()
{
    QFETCH(QString, lineEnd);
    QFETCH(int, extraLines);
    const QString many = m_dir.filePath(u"many.pdf"_s);
    QVERIFY(writeBytes(many, exports::scoreAsPdf(numberedScore(200), heading)));
    const QList<QList<PrintedLine>> manyPages = linesOf(many);
    QVERIFY(manyPages.size() > 1);
    // numberedScore's seventh lines wrap; the page holds this many short lines.
    const int perPage = int(manyPages.first().size()) - 3;
    QString text;
    for (int i = 1; i <= perPage; ++i)
        text += QString::number(i) + (i < perPage ? u"\r\n"_s : lineEnd);
    const QString pdf = m_dir.filePath(u"full.pdf"_s);
    QVERIFY(writeBytes(pdf, exports::scoreAsPdf(text, heading)));
    const QList<QList<PrintedLine>> pages = linesOf(pdf);
    QCOMPARE(pages.size(), 1 + extraLines);
    QCOMPARE(bodyOf(pages).size(), perPage);
    QCOMPARE(bodyOf(pages).last().words, QStringList { QString::number(perPage) });
}

void TestPrintedScore::restsAsWritten_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("PDF export") << "exportPdf1";
    QTest::newRow("print") << "print1";
}

// Rests entered through 編集 > 休符 and the duration buttons are on paper as the score writes
// them.
void TestPrintedScore::restsAsWritten()
{
    QFETCH(QString, action);
    FormFixture fixture;
    fixture.trigger("rest1");
    fixture.click("SpeedButton2");
    fixture.clickCell(4, 1);
    fixture.trigger("rest1");
    fixture.click("SpeedButton3");
    // The first 改行 ends the line, the second starts the next one.
    fixture.click("Button5");
    fixture.click("Button5");
    fixture.trigger("rest1");
    fixture.click("SpeedButton1");
    QCOMPARE(fixture.memo()->text(), u" 休-- ド(４:ふ) 休----\r\n 休-\r\n"_s);
    const QStringList pages = pagesOf(printedFile(fixture, action, u"rests"_s));
    QCOMPARE(pages.size(), 1);
    QStringList lines = pages.first().split(u'\n');
    lines.removeAll(QString());
    QCOMPARE(
        lines.mid(2, lines.size() - 3), (QStringList { u"休-- ド(４:ふ) 休----"_s, u"休-"_s }));
}

QTEST_MAIN(TestPrintedScore)
#include "tst_printedscore.moc"
