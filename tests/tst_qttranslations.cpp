// Qt's own words in the dialogs follow the desktop's language: a Japanese desktop gets Japanese
// file dialogs, while the program's own captions are Japanese on every desktop.
#include "app/qttranslations.h"
#include "controls/userprompts.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTranslator>

using namespace Qt::Literals::StringLiterals;

class TestQtTranslations : public QObject {
    Q_OBJECT
private slots:
    void fileDialogSpeaksTheDesktopsLanguage_data();
    void fileDialogSpeaksTheDesktopsLanguage();
    void cleanup();
};

// Two rows: ja_JP, for which installQtTranslations must report true and the dialog must show
// Japanese words, and haw_US, for which it must report false and Qt's English words stay.
void TestQtTranslations::fileDialogSpeaksTheDesktopsLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("cancel");
    QTest::newRow("Japanese desktop")
        << "ja_JP" << true << u"名前を付けて保存"_s << u"キャンセル"_s;
    QTest::newRow("a language Qt has no words for")
        << "haw_US" << false << u"Save As"_s << u"Cancel"_s;
}

void TestQtTranslations::fileDialogSpeaksTheDesktopsLanguage()
{
    QFETCH(QString, locale);
    QFETCH(bool, installed);
    QFETCH(QString, title);
    QFETCH(QString, cancel);
    // The translators are installed before DialogPrompts and its dialog exist, so the dialog's
    // strings are looked up through whatever this call installed.
    QCOMPARE(installQtTranslations(*qApp, QLocale(locale)), installed);

    QWidget parent;
    DialogPrompts prompts(&parent);
    QString shownTitle;
    QStringList buttons;
    // chooseFile runs a modal dialog and does not return until it closes, so this zero-delay timer
    // fires inside that dialog's event loop. It waits for a QFileDialog to become the active modal
    // widget, records its title and button texts, then rejects the dialog so chooseFile returns.
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(qobject_cast<QFileDialog *>(QApplication::activeModalWidget()));
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        shownTitle = dialog->windowTitle();
        for (QAbstractButton *button : dialog->findChild<QDialogButtonBox *>()->buttons())
            buttons << button->text();
        dialog->reject();
    });
    prompts.chooseFile(UserPrompts::FileMode::Save, u"*.txt (*)"_s, QString());
    QCOMPARE(shownTitle, title);
    QVERIFY2(buttons.contains(cancel), qPrintable(buttons.join(u", ")));
}

void TestQtTranslations::cleanup()
{
    // Removes and deletes the translators parented to qApp after each row, so words installed for
    // the Japanese row do not carry into the next row.
    for (QTranslator *translator : qApp->findChildren<QTranslator *>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

QTEST_MAIN(TestQtTranslations)
#include "tst_qttranslations.moc"
