#include "files/scorecommands.h"

#include "controls/filedialog.h"
#include "controls/memo.h"
#include "files/scorefile.h"
#include "files/textfilename.h"

#include <QFileInfo>

namespace files {

bool settleUnsavedChanges(Memo &score, UserPrompts &prompts, const std::function<void()> &save)
{
    if (!score.isModified())
        return true;
    switch (prompts.confirm(QStringLiteral("変更を保存しますか？"))) {
    case UserPrompts::Answer::Yes:
        save();
        return true;
    case UserPrompts::Answer::No:
        return true;
    case UserPrompts::Answer::Cancel:
        break;
    }
    return false;
}

void openScore(Memo &score, FileDialog &openDialog, FileDialog &saveDialog, UserPrompts &prompts,
    const QString &messageCaption)
{
    if (!openDialog.Execute())
        return;
    const QString name = openDialog.FileName();
    // Anything already under the name is read: a folder there is an error, not a new score.
    if (QFileInfo::exists(name)) {
        score.loadText(readScoreFile(name));
    } else {
        prompts.inform(messageCaption, QStringLiteral("新しくファイルを作成します!"));
        score.clearLines();
    }
    saveDialog.setFileName(name);
    score.setModified(false);
}

void saveScore(Memo &score, FileDialog &saveDialog)
{
    if (!saveDialog.Execute())
        return;
    writeScoreFile(TextFileName(saveDialog.FileName()), score.text());
    score.setModified(false);
}

} // namespace files
