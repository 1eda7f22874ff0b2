#include "controls/filedialog.h"

FileDialog::FileDialog(
    UserPrompts &prompts, UserPrompts::FileMode mode, QString filter, QString fileName)
    : m_prompts(prompts), m_mode(mode), m_filter(std::move(filter)), m_fileName(std::move(fileName))
{
}

bool FileDialog::Execute()
{
    const QString chosen = m_prompts.chooseFile(m_mode, m_filter, m_fileName);
    if (chosen.isEmpty())
        return false;
    m_fileName = chosen;
    return true;
}
