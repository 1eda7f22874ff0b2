/*
 * Answers each dialog from the script and logs it. Each method logs the dialog it stands for, then
 * takes the next answer off the front of its queue: fileNames, answers, numbers or listPicks. When
 * a queue is empty, the method warns and gives the cancel or no answer; a list instead takes the
 * row it offers. confirm(), confirmYesNo() and the print dialog share `answers`, so a test queues
 * those answers in the order the dialogs come up. Each progress object writes its step count back
 * into this object.
 */
#include "tests/support/scriptedprompts.h"

#include <QPrinter>
#include <QTest>
#include <algorithm>

QString ScriptedPrompts::chooseFile(
    FileMode mode, const QString &filter, const QString &initialName)
{
    // The filter and the log entry are kept before the check, so an unanswered dialog is still
    // recorded.
    filters << filter;
    log << (mode == FileMode::Open ? u"open " : u"save ") + initialName;
    if (fileNames.isEmpty()) {
        qWarning("file dialog shown with no scripted answer");
        return {};
    }
    return fileNames.takeFirst();
}

UserPrompts::Answer ScriptedPrompts::confirm(const QString &question)
{
    log << u"confirm " + question;
    if (answers.isEmpty()) {
        qWarning("question asked with no scripted answer");
        // With the script used up, the question is cancelled.
        return Answer::Cancel;
    }
    return answers.takeFirst();
}

bool ScriptedPrompts::confirmYesNo(const QString &question)
{
    log << u"yesno " + question;
    if (answers.isEmpty()) {
        qWarning("question asked with no scripted answer");
        return false;
    }
    // Every answer other than Yes, No and Cancel alike, counts as no.
    return answers.takeFirst() == Answer::Yes;
}

void ScriptedPrompts::inform(const QString &caption, const QString &message)
{
    log << u"inform " + caption + u'|' + message;
}

void ScriptedPrompts::showError(const QString &caption, const QString &message)
{
    log << u"error " + caption + u'|' + message;
}

bool ScriptedPrompts::choosePrinter(QPrinter &printer)
{
    log << QStringLiteral("print");
    if (answers.isEmpty()) {
        qWarning("print dialog shown with no scripted answer");
        return false;
    }
    // The printer is set up before the answer is read, so a refused dialog still changes it.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printFile);
    // A printFrom of 0 leaves the printer's range untouched.
    if (printFrom > 0) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(printFrom, printTo);
    }
    return answers.takeFirst() == Answer::Yes;
}

std::optional<int> ScriptedPrompts::askNumber(
    const QString &, const QString &label, int value, int minimum, int maximum)
{
    log << u"number " + label + u' ' + QString::number(value);
    if (numbers.isEmpty()) {
        qWarning("number asked with no scripted answer");
        return std::nullopt;
    }
    // An empty entry cancels; a number is kept within the bounds, so 150 with bounds 1 to 100
    // returns 100.
    const std::optional<int> answer = numbers.takeFirst();
    // A spin box keeps its value between its bounds.
    return answer ? std::optional<int>(std::clamp(*answer, minimum, maximum)) : std::nullopt;
}

std::unique_ptr<Progress> ScriptedPrompts::showProgress(const QString &label, qint64)
{
    // Counts the steps in this object, so a test reads them after the work has dropped it.
    class ScriptedProgress : public Progress {
    public:
        explicit ScriptedProgress(ScriptedPrompts &prompts) : m_prompts(prompts)
        {
            // Each progress appends its own counter, and advance() increments the last one, so
            // steps go to the most recently shown progress.
            m_prompts.progressSteps << 0;
        }
        bool advance(qint64) override
        {
            const qint64 steps = ++m_prompts.progressSteps.last();
            // Returns true to carry on: with cancelAfterSteps at 3, steps 1 to 3 return true and
            // step 4 returns false.
            return m_prompts.cancelAfterSteps < 0 || steps <= m_prompts.cancelAfterSteps;
        }

    private:
        ScriptedPrompts &m_prompts;
    };
    progressLabels << label;
    return std::make_unique<ScriptedProgress>(*this);
}

std::optional<int> ScriptedPrompts::chooseFromList(
    const QString &, const QString &label, const ChoiceRows &rows, int preselected)
{
    log << u"list " + label + u' ' + QString::number(preselected);
    QStringList shown;
    shown.reserve(rows.count);
    // Each row's column texts are joined with " / ", the form the picks are matched against.
    for (qsizetype row = 0; row < rows.count; ++row) {
        QStringList texts;
        for (int column = 0; column < rows.columns.size(); ++column)
            texts << rows.text(row, column);
        shown << texts.join(QStringLiteral(" / "));
    }
    listRows << shown;
    if (listPicks.isEmpty())
        return preselected;
    const QString pick = listPicks.takeFirst();
    if (pick.isEmpty())
        return std::nullopt;
    for (qsizetype row = 0; row < shown.size(); ++row) {
        // The first row whose text starts with the pick is taken, so a short pick that fits
        // several rows picks the earliest.
        if (shown.at(row).startsWith(pick))
            return int(row);
    }
    // A pick that matches no row is still used up, and the list is called off.
    qWarning("no row of the list starts with %s", qPrintable(pick));
    return std::nullopt;
}
