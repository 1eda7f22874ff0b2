// Listening end to end, offline: the phrases of tests/support/listenedphrases.h, played as a
// player would and heard by the note hearing, must be written as they were scored: the same
// tokens, dashes and rest words.
#include "hearing/aubiolibrary.h"
#include "sound/synth.h"
#include "tests/support/listenedphrases.h"
#include "tests/support/playedsound.h"
#include "tests/support/writtentext.h"

#include <QTest>

using namespace Qt::StringLiterals;

class ListenPhrasesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void phrases_data();
    void phrases();

private:
    std::unique_ptr<sound::Synth> m_synth;
    const hearing::AubioLibrary *m_aubio = nullptr;
};

void ListenPhrasesTest::initTestCase()
{
    m_synth = playedsound::loadSynth();
    QVERIFY2(m_synth, "FluidR3_GM.sf2 of fluid-soundfont-gm must be installed for these tests");
    const hearing::AubioLibrary::Loaded aubio = hearing::AubioLibrary::load();
    QVERIFY2(aubio.library, qPrintable(aubio.reason));
    m_aubio = aubio.library;
}

void ListenPhrasesTest::phrases_data()
{
    QTest::addColumn<listenedphrases::Phrase>("phrase");
    for (const listenedphrases::Phrase &phrase : listenedphrases::phrases())
        QTest::newRow(qPrintable(phrase.name)) << phrase;
}

void ListenPhrasesTest::phrases()
{
    QFETCH(listenedphrases::Phrase, phrase);
    const listenedphrases::Heard heard = listenedphrases::hear(*m_synth, *m_aubio, phrase);
    const QString written = writtenText(heard.steps);
    QVERIFY2(written == phrase.score,
        qPrintable(u"written: %1\nheard: %2"_s.arg(written, heard.notes.join(u", "_s))));
    QCOMPARE(heard.unplayable, 0);
}

QTEST_GUILESS_MAIN(ListenPhrasesTest)
#include "tst_listenphrases.moc"
