// The tunes of an ABC text as the import lists them: numbers and titles in file order, on the
// examples abcmidi installs and on small texts covering the line ends, encodings, escapes and
// tunes without a title or with a shared number; and the copy of each tune abc2midi is given.
#include "import/abctunes.h"
#include "import/importchoices.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// installedExamples skips its rows when the files are not found here.
const QString examples = u"/usr/share/doc/abcmidi/examples"_s;

// One line a tune: its number ("-" for none), a space, its title.
QString listed(const QList<imports::AbcTune> &tunes)
{
    QStringList lines;
    for (const imports::AbcTune &tune : tunes)
        lines << (tune.number.isEmpty() ? u"-"_s : tune.number) + u' ' + tune.title;
    return lines.join(u'\n');
}

// An example's bytes, whether Debian installed it as it is or gzipped; empty when it is not there.
QByteArray exampleBytes(const QString &name)
{
    // The plain file is tried first; only when it cannot be opened is the gzipped one looked for.
    QFile plain(examples + u'/' + name);
    if (plain.open(QIODevice::ReadOnly))
        return plain.readAll();
    const QString gzipped = plain.fileName() + u".gz"_s;
    if (!QFile::exists(gzipped))
        return {};
    QProcess gzip;
    // gzip -dc writes the decompressed bytes to stdout; if it fails, what it wrote, possibly
    // nothing, comes back, and an empty result makes the row skip.
    gzip.start(u"gzip"_s, { u"-dc"_s, gzipped });
    gzip.waitForFinished();
    return gzip.readAllStandardOutput();
}

} // namespace

// Checks what imports makes of ABC text: the listed numbers and titles, whether any tune is held,
// the copy of each tune abc2midi gets, and the label, columns and rows of the offered list.
class TestAbcTunes : public QObject {
    Q_OBJECT
private slots:
    void ownTexts_data();
    void ownTexts();
    void copies_data();
    void copies();
    void installedExamples_data();
    void installedExamples();
    void tuneList_data();
    void tuneList();
};

void TestAbcTunes::ownTexts_data()
{
    // Each row pairs a text with its listing in the form listed() makes, one line a tune.
    QTest::addColumn<QByteArray>("abc");
    QTest::addColumn<QString>("tunes");
    QTest::newRow("one tune") << "X:1\nT:Tune\nM:4/4\nK:C\nCDEF|\n"_ba << u"1 Tune"_s;
    QTest::newRow("several in file order")
        << "X:3\nT:Third\nK:C\nC\n\nX:1\nT:First\nK:C\nD\n\nX: 2\nT: Second\nK:C\nE\n"_ba
        << u"3 Third\n1 First\n2 Second"_s;
    QTest::newRow("no title is named by its number")
        << "X:5\nK:C\nCDE\n\nX:6\nT:Six\nK:C\nC\n"_ba << u"5 5\n6 Six"_s;
    QTest::newRow("only the first title")
        << "X:1\nT:Main\nT:Other name\nK:C\nC\n"_ba << u"1 Main"_s;
    // A T: line in the body still titles a tune that had none in its header.
    QTest::newRow("title only in the body")
        << "X:1\nK:C\nCDE|\nT:Part B\nGAB|\n"_ba << u"1 Part B"_s;
    // The empty line ends tune 1, so the later T: line titles nothing and the tune is named by its
    // number.
    QTest::newRow("an empty line ends the tune")
        << "X:1\nK:C\nC\n\nT:Free text after the tune\n"_ba << u"1 1"_s;
    QTest::newRow("a line of spaces ends the tune") << "X:1\nK:C\nC\n \t\nT:Stray\n"_ba << u"1 1"_s;
    QTest::newRow("file header title belongs to no tune")
        << "T:Collection\n%%abc-version 2.1\n\nX:1\nT:Tune\nK:C\nC\n"_ba << u"1 Tune"_s;
    QTest::newRow("comment lines inside the header")
        << "X:1\n% from a book\nT:Tune\nK:C\nC\n"_ba << u"1 Tune"_s;
    QTest::newRow("CR LF") << "X:1\r\nT:One\r\nK:C\r\nC\r\n\r\nX:2\r\nT:Two\r\nK:C\r\nD\r\n"_ba
                           << u"1 One\n2 Two"_s;
    // A lone CR ends a line as well, so "\r\r" is an empty line that ends the first tune.
    QTest::newRow("lone CR") << "X:1\rT:One\rK:C\rC\r\rX:2\rT:Two\r"_ba << u"1 One\n2 Two"_s;
    QTest::newRow("mixed line ends")
        << "X:1\nT:One\r\nK:C\rC\n\r\nX:2\rT:Two\n"_ba << u"1 One\n2 Two"_s;
    QTest::newRow("spaces and tabs around a plain title")
        << "X:1\nT: \tPlain words \t\nK:C\n"_ba << u"1 Plain words"_s;
    // The octal escape \240 is the byte the row names, and it stands before the number.
    QTest::newRow("number after a Latin-1 no-break space") << "X:\2407\nT:Tune\n"_ba << u"7 Tune"_s;
    QTest::newRow("byte order mark") << "\xEF\xBB\xBFX:1\nT:Tune\nK:C\nC\n"_ba << u"1 Tune"_s;
    // The bytes after the mark are not valid UTF-8, so the title is read as Latin-1 despite the
    // mark.
    QTest::newRow("byte order mark before bytes that are not UTF-8")
        << "\xEF\xBB\xBFX:1\nT:Caf\xE9\n"_ba << u"1 Café"_s;
    QTest::newRow("UTF-8 title") << "X:1\nT:Caf\xC3\xA9 \xE3\x81\x95\xE3\x81\x8F\xE3\x82\x89\n"_ba
                                 << u"1 Café さくら"_s;
    // さくら さくら, and ソーラン節 whose second byte of ー is a backslash, in Shift-JIS.
    QTest::newRow("Shift-JIS title")
        << "X:1\nT:\x82\xB3\x82\xAD\x82\xE7 \x82\xB3\x82\xAD\x82\xE7\n"_ba << u"1 さくら さくら"_s;
    QTest::newRow("Shift-JIS title with a backslash byte")
        << "X:1\nT:\x83\x5C\x81\x5B\x83\x89\x83\x93\x90\xDF\n"_ba << u"1 ソーラン節"_s;
    QTest::newRow("Shift-JIS named by the charset field")
        << "%abc-charset shift_jis\nX:1\nT:\x82\xB3\x82\xAD\x82\xE7\xFF\n"_ba << u"1 さくら"_s;
    // The charset named in the field wins over a reading of the same bytes as Shift-JIS.
    QTest::newRow("Latin-1 named by the charset field, though it reads as Shift-JIS")
        << "X:1\nI:abc-charset iso-8859-1\nT:\xC4\xD6\n"_ba << u"1 ÄÖ"_s;
    QTest::newRow("another charset named by the field")
        << "%abc-charset windows-1252\nX:1\nT:\x93Quoted\x94 \x80\n"_ba
        << u"1 \u201CQuoted\u201D €"_s;
    // An unknown charset name is ignored and the bytes are read as if there were no field.
    QTest::newRow("unknown charset field")
        << "%abc-charset klingon\nX:1\nT:\x82\xB3\n"_ba << u"1 さ"_s;
    QTest::newRow("Shift-JIS user-defined character reads as Latin-1")
        << "X:1\nT:\xF0\x40\n"_ba << u"1 \u00F0@"_s;
    QTest::newRow("Latin-1 title") << "X:1\nT:Caf\xE9 Ma\xF1\x61na\n"_ba << u"1 Café Mañana"_s;
    // The % begins a comment; it and the spaces before it are dropped.
    QTest::newRow("comment after the title")
        << "X:1\nT:Tune % as my teacher plays it\n"_ba << u"1 Tune"_s;
    QTest::newRow("escaped percent and backslash")
        << "X:1\nT:100\\% sure \\\\ more\n"_ba << u"1 100% sure \\ more"_s;
    QTest::newRow("accent mnemonics")
        << "X:1\nT:Caf\\'e \\\"uber \\`a \\^o \\~n \\cc \\vs\n"_ba << u"1 Café über à ô ñ ç š"_s;
    QTest::newRow("letter mnemonics")
        << "X:1\nT:Stra\\sse \\aa \\AE \\/o \\oe\n"_ba << u"1 Straße å Æ ø œ"_s;
    QTest::newRow("unicode escapes") << "X:1\nT:\\u00e9t\\u00E9 \\U0001F3B5\n"_ba << u"1 été 🎵"_s;
    QTest::newRow("backslash that is no escape")
        << "X:1\nT:A\\B \\u12 end\\\n"_ba << u"1 A\\B \\u12 end\\"_s;
    // A "+:" line continues the field before it, joined with one space.
    QTest::newRow("title continued") << "X:1\nT:A long\n+:title\nK:C\n"_ba << u"1 A long title"_s;
    QTest::newRow("title that is only a comment")
        << "X:1\nT:% none yet\nT:Real title\nK:C\n"_ba << u"1 Real title"_s;
    // The number is the leading digits only, and "07" is listed as 7.
    QTest::newRow("number with spaces and words")
        << "X: 07 (second set)\nT:Tune\n"_ba << u"7 Tune"_s;
    QTest::newRow("no number") << "X:\nT:Tune\n"_ba << u"- Tune"_s;
    QTest::newRow("no number and no title") << "X:\nK:C\nC\n"_ba << u"- "_s;
    // The first tune's empty number and empty title give "- ", and the number too large for an int
    // is kept as written.
    QTest::newRow("number no int holds")
        << "X:\nT:\nK:C\nCCCC\n\nX:99999999999\nT:Big number\nK:C\nCDEF\n"_ba
        << u"- \n99999999999 Big number"_s;
    QTest::newRow("shared number lists every tune")
        << "X:1\nT:A\nK:C\nC\n\nX:2\nT:B\nK:C\nD\n\nX:1\nT:C\nK:C\nE\n"_ba << u"1 A\n2 B\n1 C"_s;
    // Without an X: field there is no tune, so holdsAbcTune must be false.
    QTest::newRow("no X field") << "T:Tune\nK:C\nCDE\n"_ba << u""_s;
    QTest::newRow("empty") << ""_ba << u""_s;
}

void TestAbcTunes::ownTexts()
{
    QFETCH(QByteArray, abc);
    QFETCH(QString, tunes);
    QCOMPARE(listed(imports::abcTunes(abc)), tunes);
    // holdsAbcTune must be true exactly when something is listed; a tune with neither number nor
    // title still lists as "- ".
    QCOMPARE(imports::holdsAbcTune(abc), !tunes.isEmpty());
}

void TestAbcTunes::copies_data()
{
    QTest::addColumn<QByteArray>("abc");
    QTest::addColumn<QList<QByteArray>>("copies");
    QTest::newRow("one tune") << "X:7\nT:T\nK:C\nCDE\n"_ba
                              << QList<QByteArray> { "X:1\nT:T\nK:C\nCDE\n" };
    QTest::newRow("each tune alone, after the file header")
        << "%abc-2.1\nL:1/8\n\nX:\nK:C\nC\n\nfree text\n\nX:99999999999\nK:G\nG\r\n"_ba
        << QList<QByteArray> { "%abc-2.1\nL:1/8\n\nX:1\nK:C\nC\n",
               "%abc-2.1\nL:1/8\n\n%\n%\n%\n%\n%\n%\nX:1\nK:G\nG\r\n" };
    // The second copy replaces the four lines of the first tune, its empty line included, with "%"
    // lines.
    QTest::newRow("shared numbers")
        << "X:1\nK:C\nC\n\nX:1\nK:C\nD\n"_ba
        << QList<QByteArray> { "X:1\nK:C\nC\n", "%\n%\n%\n%\nX:1\nK:C\nD\n" };
    // The bytes go to abc2midi as the file has them, whatever the title reads as.
    QTest::newRow("byte order mark left out")
        << "\xEF\xBB\xBFX:1\nK:C\nC"_ba << QList<QByteArray> { "X:1\nK:C\nC" };
    // The title's bytes pass unchanged; only the number goes from 2 to 1.
    QTest::newRow("bytes kept") << "X:2\nT:\x82\xB3\nK:C\nC\n"_ba
                                << QList<QByteArray> { "X:1\nT:\x82\xB3\nK:C\nC\n" };
}

void TestAbcTunes::copies()
{
    QFETCH(QByteArray, abc);
    QFETCH(QList<QByteArray>, copies);
    QList<QByteArray> made;
    for (const imports::AbcTune &tune : imports::abcTunes(abc))
        made << imports::abcTuneCopy(abc, tune);
    QCOMPARE(made, copies);
}

void TestAbcTunes::installedExamples_data()
{
    QTest::addColumn<QString>("tunes");
    // Each row's tag is the example's file name, which installedExamples hands to exampleBytes.
    QTest::newRow("demo.abc")
        << u"1 Horses Branle\n2 Trumpet Hornpipe\n3 Smash the Windows\n"
           u"4 Candlemas Eve\n5 Oh You New York Girls\n6 The Friendly Visit\n"
           u"7 The First Slip  \"Arranged by Terry Tully\"\n8 Roddy McCawley\n"
           u"9 Daramad of Shur\n10 Heights of Alma\n11 Linear Temperament\n"
           u"12 Cuckoo's Nest"_s;
    QTest::newRow("coleraine.abc") << u"8 Coleraine"_s;
    QTest::newRow("boys.abc") << u"3 The Boys of Carrigallen"_s;
    QTest::newRow("baym_rebin.abc") << u"63 Baym Rebin's Sude"_s;
    QTest::newRow("araber.abc") << u"47 Araber tants  [D]"_s;
    // Titles beginning with "%%" are listed whole, and the double spaces inside other titles are
    // kept as they stand.
    QTest::newRow("temperament.abc")
        << u"1 %%MIDI temperamentlinear - microtone accidentals in cents\n"
           u"2 %%MIDI temperamentequal"_s;
}

void TestAbcTunes::installedExamples()
{
    QFETCH(QString, tunes);
    // The data tag names the file, so each row reads its own example.
    const QByteArray abc = exampleBytes(QString::fromLatin1(QTest::currentDataTag()));
    if (abc.isEmpty())
        QSKIP("needs the examples of abcmidi");
    QCOMPARE(listed(imports::abcTunes(abc)), tunes);
}

// The list the import offers: every tune in file order, a row for a tune with neither number nor
// title, and past a thousand tunes a label that says how many there are, every one of them
// listed as itself.
void TestAbcTunes::tuneList_data()
{
    QTest::addColumn<QByteArray>("abc");
    QTest::addColumn<QString>("label");
    QTest::addColumn<qsizetype>("rows");
    QTest::addColumn<QString>("lastRow");
    // Both columns of the last row are joined by a space: the untitled X:1 shows 1 in the number
    // column and 1 again as its title.
    QTest::newRow("two tunes") << "X:2\nT:B\nK:C\nC\n\nX:1\nK:C\nD\n"_ba << u"読み込む曲"_s
                               << qsizetype(2) << u"1 1"_s;
    // With neither number nor title, the number column is empty and the title column holds a
    // placeholder, so the row begins with the joining space.
    QTest::newRow("a tune with neither number nor title")
        << "X:1\nT:A\nK:C\nC\n\nX:\nK:C\nD\n"_ba << u"読み込む曲"_s << qsizetype(2)
        << u" (曲名なし)"_s;
    // Builds `count` tunes numbered from 1, each titled "Reel" and its number and followed by an
    // empty line that ends it.
    const auto tunes = [](int count) {
        QByteArray abc;
        for (int tune = 1; tune <= count; ++tune)
            abc += "X:" + QByteArray::number(tune) + "\nT:Reel " + QByteArray::number(tune)
                + "\nK:G\nGABc|\n\n";
        return abc;
    };
    // At exactly imports::longestUncountedList tunes the label carries no count.
    QTest::newRow("a thousand tunes")
        << tunes(imports::longestUncountedList) << u"読み込む曲"_s
        << qsizetype(imports::longestUncountedList) << u"1000 Reel 1000"_s;
    // One tune more adds the count to the label.
    QTest::newRow("one more than a thousand")
        << tunes(imports::longestUncountedList + 1) << u"読み込む曲 (1001 曲)"_s
        << qsizetype(imports::longestUncountedList + 1) << u"1001 Reel 1001"_s;
    // 384,000 tunes are all still listed, the last as itself.
    QTest::newRow("384,000 tunes") << tunes(384'000) << u"読み込む曲 (384000 曲)"_s
                                   << qsizetype(384'000) << u"384000 Reel 384000"_s;
}

void TestAbcTunes::tuneList()
{
    QFETCH(QByteArray, abc);
    QFETCH(QString, label);
    QFETCH(qsizetype, rows);
    QFETCH(QString, lastRow);
    const QList<imports::AbcTune> tunes = imports::abcTunes(abc);
    QCOMPARE(imports::abcTuneLabel(tunes.size()), label);
    QCOMPARE(tunes.size(), rows);
    // The list has two columns, the number at index 0 and the title at imports::abcTitleColumn.
    QCOMPARE(imports::abcTuneColumns().size(), 2);
    QCOMPARE(imports::abcTuneText(tunes.constLast(), 0) + u' '
            + imports::abcTuneText(tunes.constLast(), imports::abcTitleColumn),
        lastRow);
}

QTEST_GUILESS_MAIN(TestAbcTunes)
#include "tst_abctunes.moc"
