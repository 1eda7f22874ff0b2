// Dialog answers for the benchmarks: every file dialog accepts one set name, the unsaved-changes
// question is answered No, a Yes/No question Yes, a list with the row it offers and a print dialog
// cancelled, so no command waits for a person; an error stops the run, as it would make the figure
// meaningless.
#pragma once

#include "controls/progressdialog.h"
#include "controls/userprompts.h"

namespace bench {

class BenchPrompts : public UserPrompts {
public:
    QString fileName;

    QString chooseFile(FileMode, const QString &, const QString &) override { return fileName; }
    Answer confirm(const QString &) override { return Answer::No; }
    bool confirmYesNo(const QString &) override { return true; }
    void inform(const QString &, const QString &) override { }
    std::optional<int> askNumber(const QString &, const QString &, int, int, int) override
    {
        return std::nullopt;
    }
    // The real dialog, so that its cost is in the figures.
    std::unique_ptr<Progress> showProgress(const QString &label, qint64 total) override
    {
        return std::make_unique<ProgressDialog>(nullptr, label, total);
    }
    void showError(const QString &, const QString &message) override
    {
        qFatal("%s", qPrintable(message));
    }
    bool choosePrinter(QPrinter &) override { return false; }
    // Takes the row offered first, as Enter does.
    std::optional<int> chooseFromList(
        const QString &, const QString &, const ChoiceRows &, int preselected) override
    {
        return preselected;
    }
};

} // namespace bench
