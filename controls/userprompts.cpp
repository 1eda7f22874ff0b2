#include "controls/userprompts.h"

#include "controls/dialogstate.h"
#include "controls/listchoicedialog.h"
#include "controls/progressdialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>

namespace {

// Messages break lines with CR, as the score does; a message box label breaks only at LF.
QString shownText(QString message)
{
    return message.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

} // namespace

DialogPrompts::DialogPrompts(QWidget *parent) : m_parent(parent)
{
    keepDialogStateInThisProcess();
}

QString DialogPrompts::chooseFile(FileMode mode, const QString &filter, const QString &initialName)
{
    QFileDialog dialog(m_parent);
    dialog.setNameFilter(filter);
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (mode == FileMode::Open) {
        // A name that does not exist yet starts a new score, so any name is accepted.
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // The callers ask about replacing a file themselves, about the file they will write,
        // which the name rule can make another one than the name chosen here.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    }
    // Started from a desktop menu, the working folder is "/" or some other folder the user never
    // chose.
    if (QDir::isRelativePath(initialName))
        dialog.setDirectory(QDir::homePath());
    if (QDir::isAbsolutePath(initialName) && QFileInfo(initialName).isDir())
        dialog.setDirectory(initialName);
    else if (!initialName.isEmpty())
        dialog.selectFile(initialName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

UserPrompts::Answer DialogPrompts::confirm(const QString &question)
{
    QMessageBox box(
        QMessageBox::Question, QStringLiteral("確認"), question, QMessageBox::NoButton, m_parent);
    QPushButton *yes = box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
    QPushButton *cancel = box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == yes)
        return Answer::Yes;
    if (box.clickedButton() == no)
        return Answer::No;
    return Answer::Cancel;
}

bool DialogPrompts::confirmYesNo(const QString &question)
{
    QMessageBox box(
        QMessageBox::Question, QStringLiteral("確認"), question, QMessageBox::NoButton, m_parent);
    QPushButton *yes = box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void DialogPrompts::inform(const QString &caption, const QString &message)
{
    QMessageBox::information(m_parent, caption, shownText(message));
}

void DialogPrompts::showError(const QString &caption, const QString &message)
{
    QMessageBox::critical(m_parent, caption, shownText(message));
}

bool DialogPrompts::choosePrinter(QPrinter &printer)
{
    QPrintDialog dialog(&printer, m_parent);
    return dialog.exec() == QDialog::Accepted;
}

std::optional<int> DialogPrompts::askNumber(
    const QString &caption, const QString &label, int value, int minimum, int maximum)
{
    bool accepted = false;
    const int number
        = QInputDialog::getInt(m_parent, caption, label, value, minimum, maximum, 1, &accepted);
    return accepted ? std::optional<int>(number) : std::nullopt;
}

std::unique_ptr<Progress> DialogPrompts::showProgress(const QString &label, qint64 total)
{
    return std::make_unique<ProgressDialog>(m_parent, label, total);
}

std::optional<int> DialogPrompts::chooseFromList(
    const QString &caption, const QString &label, const ChoiceRows &rows, int preselected)
{
    ListChoiceDialog dialog(m_parent, caption, label, rows, preselected);
    if (dialog.exec() != QDialog::Accepted || dialog.chosenRow() < 0)
        return std::nullopt;
    return dialog.chosenRow();
}
