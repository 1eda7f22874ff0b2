// The score on paper, as poppler reads the PDF export and a print sent to a PDF printer: the
// Japanese font embedded, every line of the score given back by `pdftotext -layout`, long lines
// wrapped rather than cut, and the title and page numbers on every page.
#include "export/printedscore.h"
#include "tests/support/formfixture.h"

#include <QFile>
#include <QProcess>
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

const QString score = u" ド(４:ふ) レ(４:す)-- ミ(５:ふ)\r\n=== Minor ===\r\n\r\n"
                      u"B : Blow & Draw Bend による半音下げ\r\n ﾌｧb(５:すB)---- ラ#(６:すO)-\r\n"
                      u"メモ: 2024-12-16 -\r\n 最後の行"_s;

} // namespace

class TestPrintedScore : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void pdfHoldsEveryLine();
    void printHoldsEveryLineToo();
    void longLinesWrapAndManyLinesMakePages();

private:
    void checkEveryLine(const QString &pdf);
    QTemporaryDir m_dir;
};

void TestPrintedScore::initTestCase()
{
    QVERIFY(m_dir.isValid());
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty()
        || QStandardPaths::findExecutable(u"pdffonts"_s).isEmpty())
        QSKIP("needs pdftotext and pdffonts (poppler-utils)");
}

void TestPrintedScore::checkEveryLine(const QString &pdf)
{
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
    QCOMPARE(lines.first(), u"曲"_s);
    lines.removeAll(QString());
    // pdftotext keeps no space around the slash of the page number.
    QCOMPARE(lines.last().remove(u' '), u"1/1"_s);
    QStringList expected = score.split(u"\r\n"_s);
    expected.removeAll(QString());
    for (QString &line : expected)
        line = line.simplified();
    QCOMPARE(lines.mid(1, lines.size() - 2), expected);
}

void TestPrintedScore::pdfHoldsEveryLine()
{
    const QString pdf = m_dir.filePath(u"score.pdf"_s);
    QVERIFY(writeBytes(pdf, exports::scoreAsPdf(score, u"曲"_s)));
    checkEveryLine(pdf);
}

void TestPrintedScore::printHoldsEveryLineToo()
{
    FormFixture fixture;
    const QString opened = m_dir.filePath(u"曲.txt"_s);
    QVERIFY(writeBytes(opened, {}));
    fixture.prompts->fileNames << opened;
    fixture.trigger("Load1");
    fixture.memo()->loadText(QString(score).replace(u"\r\n"_s, u"\n"_s));
    fixture.prompts->printFile = m_dir.filePath(u"printed.pdf"_s);
    fixture.prompts->answers << UserPrompts::Answer::Yes;
    fixture.trigger("print1");
    checkEveryLine(fixture.prompts->printFile);
}

void TestPrintedScore::longLinesWrapAndManyLinesMakePages()
{
    // One line of 60 tokens, far wider than the page, then 200 short lines.
    QString text = u" ド(４:ふ)"_s.repeated(60);
    for (int i = 1; i <= 200; ++i)
        text += u"\r\n" + QString::number(i);
    const QString pdf = m_dir.filePath(u"long.pdf"_s);
    QVERIFY(writeBytes(pdf, exports::scoreAsPdf(text, u"長い曲"_s)));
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
        numbers << lines.mid(1, lines.size() - 2);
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

QTEST_MAIN(TestPrintedScore)
#include "tst_printedscore.moc"
