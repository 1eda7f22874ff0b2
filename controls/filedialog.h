// A file dialog that remembers the last name accepted in it and offers it the next time.
#pragma once

#include "controls/userprompts.h"

class FileDialog {
public:
    FileDialog(
        UserPrompts &prompts, UserPrompts::FileMode mode, QString filter, QString fileName = {});

    // Runs the dialog; true when a name was accepted, which then becomes FileName().
    bool Execute();
    QString FileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }

    // Until a name is accepted in it, the dialog starts in the folder of other's name, where the
    // user last went with it; other must outlive this dialog.
    void startBeside(const FileDialog &other) { m_beside = &other; }

private:
    QString initialName() const;

    UserPrompts &m_prompts;
    UserPrompts::FileMode m_mode;
    QString m_filter;
    QString m_fileName;
    const FileDialog *m_beside = nullptr;
};
