// Every question, message and file dialog the program puts to the user goes through this one
// interface, so tests answer in place of a person and the window code never blocks on a dialog.
#pragma once

#include "controls/choicerows.h"
#include "controls/progress.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QPrinter;
class QWidget;

class UserPrompts {
public:
    enum class Answer { Yes, No, Cancel };
    enum class FileMode { Open, Save };

    virtual ~UserPrompts() = default;

    // The full path accepted in a file dialog, or an empty string when it was cancelled. The
    // dialog offers initialName, or starts in it when it is a folder; a name without a folder
    // (or none) is offered in the home folder, never in the process's working folder.
    virtual QString chooseFile(FileMode mode, const QString &filter, const QString &initialName)
        = 0;
    // A Yes/No/Cancel question captioned "確認"; Esc and the close box answer Cancel.
    virtual Answer confirm(const QString &question) = 0;
    // A Yes/No question captioned "確認", No the default; Esc and the close box answer No.
    virtual bool confirmYesNo(const QString &question) = 0;
    virtual void inform(const QString &caption, const QString &message) = 0;
    virtual void showError(const QString &caption, const QString &message) = 0;
    // The desktop's print dialog for printer; false when it was cancelled.
    virtual bool choosePrinter(QPrinter &printer) = 0;
    // A whole number from `minimum` to `maximum`, offered as `value`; nothing when cancelled.
    virtual std::optional<int> askNumber(
        const QString &caption, const QString &label, int value, int minimum, int maximum)
        = 0;
    // The progress of work that may take long, `total` being all of it in the work's own unit;
    // the work ends it by dropping it.
    virtual std::unique_ptr<Progress> showProgress(const QString &label, qint64 total) = 0;
    // One of rows, with `preselected` picked at first; the row taken, counted from 0, or nothing
    // when the list was called off.
    virtual std::optional<int> chooseFromList(
        const QString &caption, const QString &label, const ChoiceRows &rows, int preselected)
        = 0;
};

// The real dialogs, modal to parent. Their own state stays in this process
// (controls/dialogstate.h).
class DialogPrompts : public UserPrompts {
public:
    explicit DialogPrompts(QWidget *parent);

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

private:
    QWidget *m_parent;
};
