// The ".txt" rule for the names scores are written under, and the same rule for exports.
#include "files/textfilename.h"

#include <QTest>

// Each test slot runs once per row of its `_data` partner, which QTest calls first; every row's
// columns are read back with QFETCH under the names given to addColumn.
class TestTextFileName : public QObject {
    Q_OBJECT
private slots:
    void textFileName_data();
    void textFileName();
    void exportNames_data();
    void exportNames();
    void splitAtMark_data();
    void splitAtMark();
};

// A score name keeps its folder and the part of the last path part before its first dot, then gets
// ".txt". So "my.song.txt" becomes "my.txt", a trailing dot is dropped before ".txt" is added, and
// dots in folder names are never cut.
void TestTextFileName::textFileName_data()
{
    QTest::addColumn<QString>("accepted");
    QTest::addColumn<QString>("written");
    QTest::newRow("no extension") << "/home/u/song"
                                  << "/home/u/song.txt";
    QTest::newRow("already txt") << "/home/u/song.txt"
                                 << "/home/u/song.txt";
    // The extension test ignores case: "song.TXT" is written with a lower-case ".txt".
    QTest::newRow("upper-case TXT") << "/home/u/song.TXT"
                                    << "/home/u/song.txt";
    QTest::newRow("two dots keep only the first part") << "/home/u/my.song.txt"
                                                       << "/home/u/my.txt";
    QTest::newRow("other extension replaced") << "/home/u/notes.doc"
                                              << "/home/u/notes.txt";
    QTest::newRow("dots in folders are kept") << "/home/u.v/scores.2024/song"
                                              << "/home/u.v/scores.2024/song.txt";
    QTest::newRow("dotted folder and dotted name") << "/a.b/c.d"
                                                   << "/a.b/c.txt";
    QTest::newRow("name without folder") << "song.mid"
                                         << "song.txt";
    QTest::newRow("name ending in a dot") << "/tmp/song."
                                          << "/tmp/song.txt";
    // The part after the dot need not be Latin letters; the katakana extension is replaced like
    // any other.
    QTest::newRow("japanese name") << "/tmp/ふるさと.テキスト"
                                   << "/tmp/ふるさと.txt";
    QTest::newRow("relative folder") << "./scores/song"
                                     << "./scores/song.txt";
}

void TestTextFileName::textFileName()
{
    QFETCH(QString, accepted);
    QFETCH(QString, written);
    QCOMPARE(TextFileName(accepted), written);
}

// The same cut, with the new extension given with its leading dot. Only the extension changes and
// the stem keeps its case, so "SONG.MID" with ".mid" gives "SONG.mid".
void TestTextFileName::exportNames_data()
{
    QTest::addColumn<QString>("accepted");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("written");
    QTest::newRow("score name to MusicXML") << "/home/u/song.txt"
                                            << ".musicxml"
                                            << "/home/u/song.musicxml";
    QTest::newRow("MusicXML name kept") << "/home/u/song.musicxml"
                                        << ".musicxml"
                                        << "/home/u/song.musicxml";
    QTest::newRow("upper-case MID") << "/home/u/SONG.MID"
                                    << ".mid"
                                    << "/home/u/SONG.mid";
    QTest::newRow("two dots keep only the first part") << "/home/u/my.song.pdf"
                                                       << ".pdf"
                                                       << "/home/u/my.pdf";
    QTest::newRow("dots in folders are kept") << "/home/u.v/scores.2024/song"
                                              << ".mid"
                                              << "/home/u.v/scores.2024/song.mid";
}

void TestTextFileName::exportNames()
{
    QFETCH(QString, accepted);
    QFETCH(QString, extension);
    QFETCH(QString, written);
    QCOMPARE(nameWithExtension(accepted, extension), written);
}

// The result is the text before the first occurrence of the mark. It is the whole text when the
// mark is absent and empty when the mark starts the text. A mark of several characters is matched
// whole, so "a--b--c" split at "--" gives "a".
void TestTextFileName::splitAtMark_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QString>("before");
    QTest::newRow("first of several marks") << "a.b.c"
                                            << "."
                                            << "a";
    QTest::newRow("mark absent") << "abc"
                                 << "."
                                 << "abc";
    QTest::newRow("mark first") << ".abc"
                                << "."
                                << "";
    QTest::newRow("longer mark") << "a--b--c"
                                 << "--"
                                 << "a";
}

void TestTextFileName::splitAtMark()
{
    QFETCH(QString, text);
    QFETCH(QString, mark);
    QFETCH(QString, before);
    QCOMPARE(SplitAtMark(text, mark), before);
}

QTEST_MAIN(TestTextFileName)
#include "tst_textfilename.moc"
