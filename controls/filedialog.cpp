/*
 * Asks UserPrompts for a file and keeps the accepted name, so the next run offers it again; an
 * empty answer counts as cancelled and leaves the old name.
 */
#include "controls/filedialog.h"

#include <QDir>
#include <QFileInfo>

FileDialog::FileDialog(
    UserPrompts &prompts, UserPrompts::FileMode mode, QString filter, QString fileName)
    : m_prompts(prompts), m_mode(mode), m_filter(std::move(filter)), m_fileName(std::move(fileName))
{
}

bool FileDialog::Execute()
{
    const QString chosen = m_prompts.chooseFile(m_mode, m_filter, initialName());
    if (chosen.isEmpty())
        return false;
    m_fileName = chosen;
    return true;
}

QString FileDialog::initialName() const
{
    // The other dialog's folder is used only while this one has no name and the other's is
    // absolute: /a/b.txt starts it in /a.
    if (!m_fileName.isEmpty() || !m_beside || QDir::isRelativePath(m_beside->FileName()))
        return m_fileName;
    return QFileInfo(m_beside->FileName()).absolutePath();
}
