// Reading a score back into notes: the spellings and layouts the reader takes, lengths, key modes,
// spans and problems. Reading what note entry writes is tested with the window
// (tst_noteentryreading.cpp).
#include "notation/notetoken.h"
#include "notation/scorereader.h"
#include "notation/steps.h"
#include "notation/words.h"
#include "tests/support/problemwords.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using notation::Breath;
using notation::KeyMode;
using notation::NoteEvent;
using notation::ReadProblem;
using notation::RestEvent;
using notation::Technique;

// Tests for notation::parseScore. Each test passes it score text and compares what it returns
// (notes, rests, mode changes and problems) with expected values. Most slots come in pairs: QtTest
// calls the _data slot to build a table of rows, then runs the slot of the same name once per row,
// and QFETCH reads that row's columns. The helpers below turn NoteEvent and RestEvent lists into
// one-line strings, so a single QCOMPARE checks every field and a failure prints all of them.
// problemWords reduces the reader's problems to the words they point at. Breath and Technique are
// registered with QMetaType, so they can be held in a QVariant or a QTest column.
Q_DECLARE_METATYPE(Breath)
Q_DECLARE_METATYPE(Technique)

namespace {

// A note as one line of text, so that a table row can spell out all of it and a failure shows
// every field: "0:1-6 hole 4 blow pitch 72 eighths 2 tab 4 Major".
QString describe(const NoteEvent &note)
{
    // Only two breaths are told apart: anything that is not Blow prints as "draw".
    const QString breath = note.breath == Breath::Blow ? u"blow"_s : u"draw"_s;
    // A plain note adds nothing. The leading space sits inside " bend" and " over", so a plain
    // note gets no doubled space before " pitch".
    const QString technique = note.technique == Technique::Bend ? u" bend"_s
        : note.technique == Technique::Over                     ? u" over"_s
                                                                : QString();
    // Span columns are inclusive and count UTF-16 code units. In " ド(４:ふ)", ド is at 1 and ")" is
    // at 6, which gives "0:1-6". Any key mode other than Major prints as Minor.
    return QString::number(note.span.line) + u':' + QString::number(note.span.first) + u'-'
        + QString::number(note.span.last) + u" hole " + QString::number(note.hole) + u' ' + breath
        + technique + u" pitch " + QString::number(note.pitch) + u" eighths "
        + QString::number(note.eighths) + u" tab " + note.westernTab()
        + (note.keyMode == KeyMode::Major ? u" Major"_s : u" Minor"_s);
}

// All notes described, joined by " | ".
QString describeAll(const QList<NoteEvent> &notes)
{
    // An empty list joins to an empty string, so tests compare with QString() when no note is
    // expected.
    QStringList lines;
    for (const NoteEvent &note : notes)
        lines << describe(note);
    return lines.join(u" | ");
}

// The rests as "line:first-last eighths", joined by " | ".
QString describeRests(const QList<RestEvent> &rests)
{
    // A rest's span covers only its "休", so first equals last in every expected row, e.g. "0:1-1
    // 2".
    QStringList lines;
    for (const RestEvent &rest : rests)
        lines << QString::number(rest.span.line) + u':' + QString::number(rest.span.first) + u'-'
                + QString::number(rest.span.last) + u' ' + QString::number(rest.eighths);
    return lines.join(u" | ");
}

// The notes and rests in the order notation::forEachStep walks them: "n" for a note, "r" for a
// rest.
QString stepOrder(const notation::ScoreReading &reading)
{
    // The step indices are ignored: only the interleaving is recorded. For " ド(４:ふ)- 休-- レ(４:す)
    // 休---- ミ(５:ふ)" this gives "nrnrn".
    QString order;
    notation::forEachStep(
        reading.notes, reading.rests, [&](qsizetype) { order += u'n'; },
        [&](qsizetype) { order += u'r'; });
    return order;
}

} // namespace

// QtTest runs each private slot as a test, in declaration order. A slot named X_data fills the row
// table for slot X, and lineBreaks runs once with no table.
class TestScoreReader : public QObject {
    Q_OBJECT
private slots:
    void otherSpellingsAndLayouts_data();
    void otherSpellingsAndLayouts();
    void lengths_data();
    void lengths();
    void rests_data();
    void rests();
    void textThatIsNoNote_data();
    void textThatIsNoNote();
    void problems_data();
    void problems();
    void keyModeFollowsModeLines_data();
    void keyModeFollowsModeLines();
    void lineBreaks();
    void tokenAsWritten_data();
    void tokenAsWritten();
    void modeChangesWhereModeLinesStand_data();
    void modeChangesWhereModeLinesStand();
    void hostileInput_data();
    void hostileInput();
};

// Each row holds the text and the full description of every note it must give, with no problem
// raised. These are all spellings note entry does not write itself.
void TestScoreReader::otherSpellingsAndLayouts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("notes");
    // Half-width ﾄﾞ is two code units (base letter plus voiced mark), so ")" lands at 7 instead of
    // 6.
    QTest::newRow("half-width ﾄﾞ")
        << u" ﾄﾞ(４:ふ)"_s << u"0:1-7 hole 4 blow pitch 72 eighths 2 tab 4 Major"_s;
    QTest::newRow("half-width ﾚ") << u" ﾚ(１:す)"_s
                                  << u"0:1-6 hole 1 draw pitch 62 eighths 2 tab -1 Major"_s;
    QTest::newRow("half-width ﾐ") << u" ﾐ(２:ふ)"_s
                                  << u"0:1-6 hole 2 blow pitch 64 eighths 2 tab 2 Major"_s;
    QTest::newRow("full-width ファ")
        << u" ファ(５:す)"_s << u"0:1-7 hole 5 draw pitch 77 eighths 2 tab -5 Major"_s;
    QTest::newRow("half-width ｿ") << u" ｿ(２:す)"_s
                                  << u"0:1-6 hole 2 draw pitch 67 eighths 2 tab -2 Major"_s;
    QTest::newRow("half-width ﾗ") << u" ﾗ(６:す)"_s
                                  << u"0:1-6 hole 6 draw pitch 81 eighths 2 tab -6 Major"_s;
    QTest::newRow("half-width ｼ") << u" ｼ(３:す)"_s
                                  << u"0:1-6 hole 3 draw pitch 71 eighths 2 tab -3 Major"_s;
    // The bend label B marks the note as a bend, and the tab gets an apostrophe. The over label O
    // gives " over" and an "o" suffix, as the later rows show.
    QTest::newRow("full-width flat letter ｂ")
        << u" シｂ(３:すB)"_s << u"0:1-8 hole 3 draw bend pitch 70 eighths 2 tab -3' Major"_s;
    QTest::newRow("flat sign ♭") << u" ﾐ♭(２:ふ)"_s
                                 << u"0:1-7 hole 2 blow pitch 63 eighths 2 tab 2 Major"_s;
    QTest::newRow("full-width sharp ＃")
        << u" ド＃(７:ふO)"_s << u"0:1-8 hole 7 blow over pitch 85 eighths 2 tab -7o Major"_s;
    QTest::newRow("sharp sign ♯") << u" ラ♯(６:すO)"_s
                                  << u"0:1-8 hole 6 draw over pitch 82 eighths 2 tab 6o Major"_s;
    // A minor-chart spelling alone does not change the key mode. With no mode line, the note stays
    // Major.
    QTest::newRow("full-width katakana flat in the minor chart")
        << u" ミb(２:ふ)"_s << u"0:1-7 hole 2 blow pitch 63 eighths 2 tab 2 Major"_s;
    QTest::newRow("sharp spelling of the minor chart's flat")
        << u" レ#(２:ふ)"_s << u"0:1-7 hole 2 blow pitch 63 eighths 2 tab 2 Major"_s;
    QTest::newRow("flat spelling of an over note")
        << u" ミb(１:すO)"_s << u"0:1-8 hole 1 draw over pitch 63 eighths 2 tab 1o Major"_s;
    QTest::newRow("full-width B and O")
        << u" レb(４:すＢ) ソ#(９:ふＯ)"_s
        << u"0:1-8 hole 4 draw bend pitch 73 eighths 2 tab -4' Major | "
           u"0:10-17 hole 9 blow over pitch 92 eighths 2 tab -9o Major"_s;
    QTest::newRow("ASCII hole digit")
        << u" ド(4:ふ)"_s << u"0:1-6 hole 4 blow pitch 72 eighths 2 tab 4 Major"_s;
    QTest::newRow("full-width hole 10")
        << u" ラ(１０:す)"_s << u"0:1-7 hole 10 draw pitch 93 eighths 2 tab -10 Major"_s;
    // Spaces inside the token count toward its span: the two spaces around the colon move ")" from
    // 6 to 8.
    QTest::newRow("spaces around the colon")
        << u" ド(４ : ふ)"_s << u"0:1-8 hole 4 blow pitch 72 eighths 2 tab 4 Major"_s;
    QTest::newRow("spaces inside the parentheses")
        << u" ド(　4 :ふ )"_s << u"0:1-9 hole 4 blow pitch 72 eighths 2 tab 4 Major"_s;
    // These are the em space, the no-break space, the ideographic space and the narrow no-break
    // space. All of them are accepted as spacing inside the token.
    QTest::newRow("other spaces inside the parentheses")
        << u" ド(\u2003４\u00A0:\u3000ふ\u202F)"_s
        << u"0:1-10 hole 4 blow pitch 72 eighths 2 tab 4 Major"_s;
    QTest::newRow("full-width parentheses and colon")
        << u" ド（４：ふ）"_s << u"0:1-6 hole 4 blow pitch 72 eighths 2 tab 4 Major"_s;
    // A token at column 0 needs no space before it.
    QTest::newRow("token at the start of a line")
        << u"ド(４:ふ)"_s << u"0:0-5 hole 4 blow pitch 72 eighths 2 tab 4 Major"_s;
    // The "--" after the first token is its length mark, columns 7 and 8, so the next token starts
    // at 9.
    QTest::newRow("token directly after a mark")
        << u" ド(４:ふ)--レ(４:す)"_s
        << u"0:1-6 hole 4 blow pitch 72 eighths 2 tab 4 Major | "
           u"0:9-14 hole 4 draw pitch 74 eighths 2 tab -4 Major"_s;
    QTest::newRow("token directly after a token")
        << u"ド(４:ふ)ミ(５:ふ)"_s
        << u"0:0-5 hole 4 blow pitch 72 eighths 2 tab 4 Major | "
           u"0:6-11 hole 5 blow pitch 76 eighths 2 tab 5 Major"_s;
    // Text glued in front still lets the token be read: メ, モ and ":" take columns 0 to 2, so ソ
    // starts at 3.
    QTest::newRow("token after other text")
        << u"メモ:ソ(６:ふ)"_s << u"0:3-8 hole 6 blow pitch 79 eighths 2 tab 6 Major"_s;
}

// Every row must read without problems and give exactly the described notes, in text order.
void TestScoreReader::otherSpellingsAndLayouts()
{
    QFETCH(QString, text);
    QFETCH(QString, notes);
    const notation::ScoreReading reading = notation::parseScore(text);
    QCOMPARE(problemWords(reading.problems), QStringList());
    QCOMPARE(describeAll(reading.notes), notes);
}

// A mark typed after a space follows no note, so it is reported: reading it as the length of the
// note before would guess, and skipping it would change the rhythm without a word.
void TestScoreReader::lengths_data()
{
    // A note's eighths equal the number of dashes glued to it, and a note with no dashes defaults
    // to 2. For example, "- ---- (none) --" gives 1, 4, 2, 2.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("eighths");
    QTest::addColumn<QStringList>("problems");
    QTest::newRow("no mark is a quarter") << u" ド(４:ふ)"_s << QList<int> { 2 } << QStringList();
    QTest::newRow("- is an eighth") << u" ド(４:ふ)-"_s << QList<int> { 1 } << QStringList();
    QTest::newRow("-- is a quarter") << u" ド(４:ふ)--"_s << QList<int> { 2 } << QStringList();
    QTest::newRow("--- is a dotted quarter")
        << u" ド(４:ふ)---"_s << QList<int> { 3 } << QStringList();
    QTest::newRow("---- is a half") << u" ド(４:ふ)----"_s << QList<int> { 4 } << QStringList();
    QTest::newRow("eight dashes are a whole")
        << u" ド(４:ふ)--------"_s << QList<int> { 8 } << QStringList();
    QTest::newRow("each note its own mark") << u" ド(４:ふ)- レ(４:す)---- ミ(５:ふ) ソ(６:ふ)--"_s
                                            << QList<int> { 1, 4, 2, 2 } << QStringList();
    // The problem's word is the dashes alone. The note before keeps its default length of 2.
    QTest::newRow("mark after a space is reported")
        << u" ド(４:ふ) --"_s << QList<int> { 2 } << QStringList { u"--"_s };
    QTest::newRow("second mark after a space is reported")
        << u" ド(４:ふ)- ----"_s << QList<int> { 1 } << QStringList { u"----"_s };
    QTest::newRow("mark on a line of its own")
        << u" ド(４:ふ)\r\n--"_s << QList<int> { 2 } << QStringList { u"--"_s };
    QTest::newRow("mark before the first note of a line")
        << u"- ド(４:ふ)"_s << QList<int> { 2 } << QStringList { u"-"_s };
    QTest::newRow("mark glued before a note")
        << u"--ド(４:ふ)"_s << QList<int> { 2 } << QStringList { u"--"_s };
    // A mode line ends in text, not a token, so dashes glued to it have no note and are reported.
    QTest::newRow("mark directly after a mode line")
        << u"=== Minor ===--"_s << QList<int> {} << QStringList { u"--"_s };
    QTest::newRow("mark after a mode line and its note")
        << u"=== Minor === ﾐb(２:ふ)----"_s << QList<int> { 4 } << QStringList();
    // An explanation line is plain text, so a dash at its end is not a mark and raises no problem.
    QTest::newRow("mark after an explanation line")
        << u"B : Blow & Draw Bend による半音下げ-"_s << QList<int> {} << QStringList();
    // Dashes inside a word of other text ("2024-12-16", "--メモ") are neither marks nor problems.
    // Only a word made entirely of dashes is checked.
    QTest::newRow("dashes inside a date")
        << u"2024-12-16 ド(４:ふ)-"_s << QList<int> { 1 } << QStringList();
    QTest::newRow("dashes starting a word of text")
        << u"--メモ ド(４:ふ)"_s << QList<int> { 2 } << QStringList();
    QTest::newRow("full-width spaces between notes")
        << u"ド（４：ふ）　レ（４：す）--　ミ（５：ふ）-"_s << QList<int> { 2, 2, 1 }
        << QStringList();
    // Only the middle word fails, and the notes on either side are still read.
    QTest::newRow("full-width spaces around a word that is no note")
        << u"ド（４：ふ）　ド（５：す）　ミ（５：ふ）"_s << QList<int> { 2, 2 }
        << QStringList { u"ド（５：す）"_s };
    QTest::newRow("mark after a full-width space is reported")
        << u" ド(４:ふ)　--"_s << QList<int> { 2 } << QStringList { u"--"_s };
    QTest::newRow("marks after other spaces are reported")
        << u" ド(４:ふ)\u00A0-- レ(４:す)\u2003- ミ(５:ふ)\t---\u202F----\u3000"_s
        << QList<int> { 2, 2, 2 } << QStringList { u"--"_s, u"-"_s, u"---"_s, u"----"_s };
    // The dashes are taken into the bad token's word, so they raise no second problem. The
    // reported word is still the token without them.
    QTest::newRow("dashes after a bad token belong to it")
        << u" ド(11:ふ)----"_s << QList<int> {} << QStringList { u"ド(11:ふ)"_s };
}

// The notes' eighths are gathered in text order, then compared with the expected lengths and
// problem words.
void TestScoreReader::lengths()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, eighths);
    QFETCH(QStringList, problems);
    const notation::ScoreReading reading = notation::parseScore(text);
    QList<int> read;
    for (const NoteEvent &note : reading.notes)
        read << note.eighths;
    QCOMPARE(read, eighths);
    QCOMPARE(problemWords(reading.problems), problems);
}

// A rest is "休" with its dashes as a word of its own, ended as a word of dashes is; any other
// "休" stays text, as it was before the score had rests, and raises no problem.
void TestScoreReader::rests_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("rests"); // as describeRests gives them
    QTest::addColumn<QString>("steps"); // as stepOrder gives them
    QTest::addColumn<QStringList>("problems");
    // The rest's eighths equal its dash count, as with a note's marks. Its span is only the "休"
    // column.
    QTest::newRow("eighth rest") << u" 休-"_s << u"0:1-1 1"_s << u"r"_s << QStringList();
    QTest::newRow("quarter rest") << u" 休--"_s << u"0:1-1 2"_s << u"r"_s << QStringList();
    QTest::newRow("dotted quarter rest") << u" 休---"_s << u"0:1-1 3"_s << u"r"_s << QStringList();
    QTest::newRow("half rest") << u" 休----"_s << u"0:1-1 4"_s << u"r"_s << QStringList();
    QTest::newRow("rest of two measures")
        << u" 休----------------"_s << u"0:1-1 16"_s << u"r"_s << QStringList();
    QTest::newRow("rest at the start of a line")
        << u"休--"_s << u"0:0-0 2"_s << u"r"_s << QStringList();
    // ド sits at 1, ")" at 6, "-" at 7 and a space at 8, so the first rest starts at 9.
    QTest::newRow("rests between notes") << u" ド(４:ふ)- 休-- レ(４:す) 休---- ミ(５:ふ)"_s
                                         << u"0:9-9 2 | 0:20-20 4"_s << u"nrnrn"_s << QStringList();
    QTest::newRow("two rests in a row")
        << u" 休- 休----"_s << u"0:1-1 1 | 0:4-4 4"_s << u"rr"_s << QStringList();
    // A rest's dashes stop where a note token begins, so "休--" is a quarter rest and ド is read
    // after it.
    QTest::newRow("rest ended by a note")
        << u"休--ド(４:ふ)"_s << u"0:0-0 2"_s << u"rn"_s << QStringList();
    QTest::newRow("full-width spaces around a rest")
        << u"ド（４：ふ）　休--　レ（４：す）"_s << u"0:7-7 2"_s << u"nrn"_s << QStringList();
    QTest::newRow("other spaces around rests")
        << u"\u3000休-\u00A0休--\t休---\u2003"_s << u"0:1-1 1 | 0:4-4 2 | 0:8-8 3"_s << u"rrr"_s
        << QStringList();
    QTest::newRow("rest after a mode line and a space")
        << u"=== Minor === 休-- ﾐb(２:ふ)"_s << u"0:14-14 2"_s << u"rn"_s << QStringList();
    QTest::newRow("rest directly after a mode line")
        << u"=== Minor ===休----"_s << u"0:13-13 4"_s << u"r"_s << QStringList();
    QTest::newRow("rest on the line after a mode line")
        << u"=== Minor ===\r\n 休-\r\n ﾐb(２:ふ) 休--"_s << u"1:1-1 1 | 2:9-9 2"_s << u"rnr"_s
        << QStringList();
    // CR LF, a lone LF and a lone CR each end exactly one line.
    QTest::newRow("rests on lines of every line break")
        << u"休-\r\n休--\n休---\r休----"_s << u"0:0-0 1 | 1:0-0 2 | 2:0-0 3 | 3:0-0 4"_s
        << u"rrrr"_s << QStringList();
    QTest::newRow("a mark after a rest and a space is reported")
        << u" 休-- --"_s << u"0:1-1 2"_s << u"r"_s << QStringList { u"--"_s };
    // These rows expect no rest and no problem. 休 without a word of dashes of its own stays text.
    QTest::newRow("休 without dashes is text")
        << u" 休"_s << QString() << QString() << QStringList();
    QTest::newRow("休 before a note is text")
        << u"休 ド(４:ふ)"_s << QString() << u"n"_s << QStringList();
    QTest::newRow("休み is text") << u"休み ド(４:ふ)"_s << QString() << u"n"_s << QStringList();
    QTest::newRow("休み-- is text") << u" 休み--"_s << QString() << QString() << QStringList();
    QTest::newRow("休 inside a word is text")
        << u"お休-- 休日--"_s << QString() << QString() << QStringList();
    QTest::newRow("text after the dashes makes it text")
        << u" 休--メモ 休-x"_s << QString() << QString() << QStringList();
    QTest::newRow("休 glued to a note's dashes is text")
        << u" ド(４:ふ)--休--"_s << QString() << u"n"_s << QStringList();
    // The katakana prolonged sound mark ー and the full-width hyphen-minus － are not read as
    // dashes.
    QTest::newRow("long vowel marks are no dashes")
        << u" 休ーー 休－－"_s << QString() << QString() << QStringList();
}

// Besides comparing the rests, step order and problems, each rest's span is checked against the
// text. The text is split with notation::forEachLine, so its line numbers match the reader's, and
// each span's column must hold notation::restMark.
void TestScoreReader::rests()
{
    QFETCH(QString, text);
    QFETCH(QString, rests);
    QFETCH(QString, steps);
    QFETCH(QStringList, problems);
    const notation::ScoreReading reading = notation::parseScore(text);
    QCOMPARE(describeRests(reading.rests), rests);
    QCOMPARE(stepOrder(reading), steps);
    QCOMPARE(problemWords(reading.problems), problems);
    QStringList lines;
    notation::forEachLine(text, [&lines](QStringView line, int) { lines << line.toString(); });
    for (const RestEvent &rest : reading.rests)
        QCOMPARE(lines.at(rest.span.line).at(rest.span.first), QChar(notation::restMark));
}

// Each row must give no note and also no problem. This text is left alone, not rejected.
void TestScoreReader::textThatIsNoNote_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("mode lines") << u"=== Minor ===\r\n=== Major ==="_s;
    QTest::newRow("explanation lines")
        << u"B : Blow & Draw Bend による半音下げ\r\nO : Over Blow & Draw による半音上げ"_s;
    QTest::newRow("note names in a word") << u"ドレミの歌 シド"_s;
    QTest::newRow("parentheses without a colon") << u"ド(メモ) ソ(G)"_s;
    // A space between the name and "(" breaks the token, so the words are plain text.
    QTest::newRow("space before the parenthesis") << u"ド (４:ふ)"_s;
    QTest::newRow("no closing parenthesis") << u" ド(４:ふ"_s;
    QTest::newRow("parenthesis inside the parentheses") << u" ド(４(:ふ)"_s;
    // ト, ﾄ without its voiced mark, and フ are not note names, so the tokens are not notes.
    QTest::newRow("not a note name") << u" ト(４:ふ) ﾄ(４:ふ) フ(５:す)"_s;
}

void TestScoreReader::textThatIsNoNote()
{
    QFETCH(QString, text);
    const notation::ScoreReading reading = notation::parseScore(text);
    QCOMPARE(describeAll(reading.notes), QString());
    QCOMPARE(problemWords(reading.problems), QStringList());
}

// Each row must give exactly one problem: its word, the line and first column of that word, and
// the reason text.
void TestScoreReader::problems_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("first");
    QTest::addColumn<QString>("reason");
    QTest::newRow("hole 11") << u" ド(11:ふ)"_s << u"ド(11:ふ)"_s << 0 << 1
                             << u"11番の穴はありません"_s;
    QTest::newRow("hole 0") << u" ド(０:ふ)"_s << u"ド(０:ふ)"_s << 0 << 1
                            << u"０番の穴はありません"_s;
    // The reason repeats the hole number digit for digit, even though the number is far too large
    // for a hole.
    QTest::newRow("hole of many digits") << u" ド(4444444444444:ふ)"_s << u"ド(4444444444444:ふ)"_s
                                         << 0 << 1 << u"4444444444444番の穴はありません"_s;
    QTest::newRow("no hole") << u" ド(:ふ)"_s << u"ド(:ふ)"_s << 0 << 1
                             << u"穴の番号がありません"_s;
    QTest::newRow("hole not a number")
        << u" ド(x:ふ)"_s << u"ド(x:ふ)"_s << 0 << 1 << u"「x」は穴の番号ではありません"_s;
    QTest::newRow("unknown label")
        << u" ド(４:ふX)"_s << u"ド(４:ふX)"_s << 0 << 1 << u"「ふX」という吹き方はありません"_s;
    QTest::newRow("no label") << u" ド(４: )"_s << u"ド(４: )"_s << 0 << 1
                              << u"吹き方（ふ・す）がありません"_s;
    QTest::newRow("blow note in the draw row")
        << u" ド(４:す)"_s << u"ド(４:す)"_s << 0 << 1 << u"４番の穴の「す」にドはありません"_s;
    QTest::newRow("draw note in the blow row")
        << u" ﾌｧ(５:ふ)"_s << u"ﾌｧ(５:ふ)"_s << 0 << 1 << u"５番の穴の「ふ」にﾌｧはありません"_s;
    QTest::newRow("blank cell of the over chart") << u" ド#(３:ふO)"_s << u"ド#(３:ふO)"_s << 0 << 1
                                                  << u"３番の穴の「ふO」にド#はありません"_s;
    QTest::newRow("blank cell of the bend chart") << u" ドb(１:ふB)"_s << u"ドb(１:ふB)"_s << 0 << 1
                                                  << u"１番の穴の「ふB」にドbはありません"_s;
    QTest::newRow("bent note without its label")
        << u" シb(３:す)"_s << u"シb(３:す)"_s << 0 << 1 << u"３番の穴の「す」にシbはありません"_s;
    QTest::newRow("plain note with the bend label")
        << u" シ(３:すB)"_s << u"シ(３:すB)"_s << 0 << 1 << u"３番の穴の「すB」にシはありません"_s;
    // The hole must actually give the named note in that row: ド is rejected on hole 1's draw.
    QTest::newRow("note an octave away is the same note")
        << u" ド(１:す)"_s << u"ド(１:す)"_s << 0 << 1 << u"１番の穴の「す」にドはありません"_s;
    // ")" is at 6 and the space at 7, so the lone dashes start at column 8.
    QTest::newRow("mark without a note")
        << u" ド(４:ふ) --"_s << u"--"_s << 0 << 8 << u"音符のない長さ記号です"_s;
    QTest::newRow("problem on a later line")
        << u" ド(４:ふ)\r\n\r\nメモ ミ(５:すO)"_s << u"ミ(５:すO)"_s << 2 << 3
        << u"５番の穴の「すO」にミはありません"_s;
}

// The span's last column is first + word length - 1, because spans are inclusive.
void TestScoreReader::problems()
{
    QFETCH(QString, text);
    QFETCH(QString, word);
    QFETCH(int, line);
    QFETCH(int, first);
    QFETCH(QString, reason);
    const notation::ScoreReading reading = notation::parseScore(text);
    QCOMPARE(problemWords(reading.problems), QStringList { word });
    const ReadProblem &problem = reading.problems.first();
    QCOMPARE(problem.span, (notation::TextSpan { line, first, first + int(word.size()) - 1 }));
    QCOMPARE(problem.reason, reason);
    // No note on the problem's line may reach the problem's first column, so a rejected word
    // leaves no note behind.
    for (const NoteEvent &note : reading.notes)
        QVERIFY2(note.span.line != line || note.span.last < first, qPrintable(describe(note)));
}

// A mode line switches the key mode only when it starts its line. Text like it later in a line is
// ignored.
void TestScoreReader::keyModeFollowsModeLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("modes");
    QTest::newRow("major at the start") << u" ド(４:ふ)\r\n=== Minor ==="_s << u"Major"_s;
    // The note on the mode line's own line already takes the new mode, Minor, and it holds until
    // "=== Major ===".
    QTest::newRow("from the mode line's own line on")
        << u" ド(４:ふ)\r\n=== Minor === ﾐb(２:ふ)\r\n ド(４:ふ)\r\n=== Major ===\r\n ド(４:ふ)"_s
        << u"Major Minor Minor Major"_s;
    QTest::newRow("mode line text inside a line switches nothing")
        << u" ド(４:ふ) === Minor ===\r\n ド(４:ふ)"_s << u"Major Major"_s;
}

void TestScoreReader::keyModeFollowsModeLines()
{
    QFETCH(QString, text);
    QFETCH(QString, modes);
    QStringList read;
    for (const NoteEvent &note : notation::parseScore(text).notes)
        read << (note.keyMode == KeyMode::Major ? u"Major"_s : u"Minor"_s);
    QCOMPARE(read.join(u' '), modes);
}

void TestScoreReader::lineBreaks()
{
    const notation::ScoreReading reading
        = notation::parseScore(u"a\r\nド(４:ふ)\nb\rミ(５:ふ)\r\n\r\n ソ(６:ふ)\r\n"_s);
    QCOMPARE(describeAll(reading.notes),
        u"1:0-5 hole 4 blow pitch 72 eighths 2 tab 4 Major | "
        u"3:0-5 hole 5 blow pitch 76 eighths 2 tab 5 Major | "
        u"5:1-6 hole 6 blow pitch 79 eighths 2 tab 6 Major"_s);
}

// What the token says as written, beside the pitch it stands for: the lyric of an export shows
// the hole and the label as the score writes them, and a notation program spells the note as the
// token names it.
void TestScoreReader::tokenAsWritten_data()
{
    // holeAndLabel keeps the hole digits and label exactly as typed (ASCII or full-width) but
    // drops the spaces around them. alter is 1 for a sharp spelling, -1 for a flat one and 0 for
    // none.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written"); // hole and label, then alter, for each note
    QTest::newRow("as note entry writes it") << u" ド(４:ふ)"_s << u"４ふ 0"_s;
    QTest::newRow("ASCII digit") << u" ド(4:ふ)"_s << u"4ふ 0"_s;
    QTest::newRow("hole 10 in ASCII and full-width digits")
        << u" ド(10:ふ) ラ(１０:す)"_s << u"10ふ 0 | １０す 0"_s;
    QTest::newRow("spaces around hole and label") << u" ド( 4 : ふ )"_s << u"4ふ 0"_s;
    QTest::newRow("full-width spaces and other spaces")
        << u" ド(　４\u00A0：\u3000ふ\u202F)"_s << u"４ふ 0"_s;
    QTest::newRow("full-width parentheses and colon") << u" ド（４：ふ）"_s << u"４ふ 0"_s;
    QTest::newRow("technique label, ASCII and full-width")
        << u" シb(３:すB) ラ#(６:すＯ)"_s << u"３すB -1 | ６すＯ 1"_s;
    // One blow note on hole 2 keeps the alter of its spelling: レ# and レ＃ give 1, while ﾐb and ミ♭
    // give -1.
    QTest::newRow("one pitch spelt sharp and flat")
        << u" レ#(２:ふ) ﾐb(２:ふ) ミ♭(２:ふ) レ＃(２:ふ)"_s
        << u"２ふ 1 | ２ふ -1 | ２ふ -1 | ２ふ 1"_s;
    // Length dashes are not part of holeAndLabel.
    QTest::newRow("half-width note name") << u" ﾄﾞ(４:ふ)--"_s << u"４ふ 0"_s;
}

// Tokens must read without problems. Each note is then shown as its holeAndLabel, a space and its
// alter.
void TestScoreReader::tokenAsWritten()
{
    QFETCH(QString, text);
    QFETCH(QString, written);
    const notation::ScoreReading reading = notation::parseScore(text);
    QCOMPARE(problemWords(reading.problems), QStringList());
    QStringList read;
    for (const NoteEvent &note : reading.notes)
        read << note.holeAndLabel + u' ' + QString::number(note.alter);
    QCOMPARE(read.join(u" | "), written);
}

// Each change records the line its mode line stands on. The first row expects an empty string,
// because no mode line means no change.
void TestScoreReader::modeChangesWhereModeLinesStand_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("changes"); // line:mode for each
    QTest::newRow("no mode line") << u" ド(４:ふ)\r\nメモ"_s << QString();
    QTest::newRow("both modes, CR LF")
        << u" ド(４:ふ)\r\n=== Minor ===\r\n ﾐb(２:ふ)\r\n=== Major ===\r\n ド(４:ふ)"_s
        << u"1:Minor 3:Major"_s;
    QTest::newRow("both modes, LF")
        << u"=== Minor ===\n ﾐb(２:ふ)\n=== Major ==="_s << u"0:Minor 2:Major"_s;
    QTest::newRow("both modes, lone CR")
        << u"=== Minor ===\r ﾐb(２:ふ)\r=== Major ==="_s << u"0:Minor 2:Major"_s;
    QTest::newRow("notes after the mode line on its line")
        << u"\r\n=== Minor === ﾐb(２:ふ)"_s << u"1:Minor"_s;
    // A mode line is recorded even when it names the mode already in force.
    QTest::newRow("the mode already in force") << u"=== Major ===\r\n ド(４:ふ)"_s << u"0:Major"_s;
    QTest::newRow("mode line text inside a line") << u" ド(４:ふ) === Minor ==="_s << QString();
    // A leading space means the line does not start with the mode line, so nothing is recorded.
    QTest::newRow("after a space") << u" === Minor ==="_s << QString();
}

void TestScoreReader::modeChangesWhereModeLinesStand()
{
    QFETCH(QString, text);
    QFETCH(QString, changes);
    QStringList read;
    for (const notation::ModeChange &change : notation::parseScore(text).modeChanges)
        read << QString::number(change.line)
                + (change.mode == KeyMode::Major ? u":Major"_s : u":Minor"_s);
    QCOMPARE(read.join(u' '), changes);
}

// Only counts are checked. Empty, malformed or very long text must give the listed numbers of
// notes and problems.
void TestScoreReader::hostileInput_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("notes");
    QTest::addColumn<int>("problems");
    QTest::newRow("empty text") << QString() << 0 << 0;
    QTest::newRow("line breaks only") << u"\r\n\n\r\r"_s << 0 << 0;
    // Unpaired surrogates around a token do not stop it from being read as a note.
    QTest::newRow("unpaired surrogates") << QString::fromUtf16(u"\xD800ド(４:ふ)\xDC00") << 1 << 0;
    QTest::newRow("reserved code point for a stray byte")
        << QString::fromUcs4(U"\U0010FF82") + u"ド(４:ふ)" << 1 << 0;
    QTest::newRow("many openings") << QString(100'000, u'(') << 0 << 0;
    QTest::newRow("many unclosed tokens") << u"ド(４:"_s.repeated(20'000) << 0 << 0;
    // The whole text is one word of dashes with no note, so it gives exactly one problem.
    QTest::newRow("many dashes") << QString(100'000, u'-') << 0 << 1;
    // The "(" and ")" enclose only colons, so the whole token is one word and one problem.
    QTest::newRow("many colons in a token") << u"ド(" + QString(100'000, u':') + u')' << 0 << 1;
}

void TestScoreReader::hostileInput()
{
    QFETCH(QString, text);
    QFETCH(int, notes);
    QFETCH(int, problems);
    const notation::ScoreReading reading = notation::parseScore(text);
    QCOMPARE(reading.notes.size(), notes);
    QCOMPARE(reading.problems.size(), problems);
}

// QTEST_GUILESS_MAIN builds a main that runs the tests under a QCoreApplication. The moc include
// is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestScoreReader)
#include "tst_scorereader.moc"
