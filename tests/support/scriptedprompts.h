// Answers the program's dialogs from a script, and logs every dialog it was shown, so window tests
// can drive commands that ask questions without a person.
#pragma once

#include "controls/userprompts.h"

#include <QList>
#include <QStringList>

class ScriptedPrompts : public UserPrompts {
public:
    // Names accepted by the next file dialogs, in order; an empty name cancels that dialog.
    QStringList fileNames;
    // Answers to the next questions, in order; Yes/No questions take Yes as yes, anything else as
    // no.
    QList<Answer> answers;
    // Answers to the next number questions, in order; nothing cancels.
    QList<std::optional<int>> numbers;
    // The rows the next lists take, in order, each named by how its texts joined by " / " start
    // ("0 / メジャー"); an empty entry calls that list off, as Escape does. With none left, a list
    // takes the row it offers, as Enter does.
    QStringList listPicks;
    // The rows of every list shown, in order, each row's texts joined by " / ".
    QList<QStringList> listRows;
    // One entry per dialog shown: "open <initial name>", "save <initial name>",
    // "confirm <question>", "yesno <question>", "inform <caption>|<text>", "error
    // <caption>|<text>", "print", "number <label> <offered value>",
    // "list <label> <row offered>".
    QStringList log;
    // The filter of every file dialog shown, in order.
    QStringList filters;
    // The file an accepted print dialog sends the printer's pages to, as PDF; the print dialog
    // takes its answer from answers, Yes accepting it.
    QString printFile;
    // The pages asked for in an accepted print dialog, as its "from" and "to"; 0 for all pages.
    int printFrom = 0;
    int printTo = 0;
    // The label of every progress shown, in order, and the steps each was told of.
    QStringList progressLabels;
    QList<qint64> progressSteps;
    // How many steps a progress takes before the user cancels it; -1 never cancels.
    int cancelAfterSteps = -1;

    QString chooseFile(FileMode mode, const QString &filter, const QString &initialName) override;
    Answer confirm(const QString &question) override;
    bool confirmYesNo(const QString &question) override;
    void inform(const QString &caption, const QString &message) override;
    void showError(const QString &caption, const QString &message) override;
    bool choosePrinter(QPrinter &printer) override;
    std::optional<int> askNumber(
        const QString &caption, const QString &label, int value, int minimum, int maximum) override;
    std::unique_ptr<Progress> showProgress(const QString &label, qint64 total) override;
    std::optional<int> chooseFromList(const QString &caption, const QString &label,
        const ChoiceRows &rows, int preselected) override;
};
