/*
 * Holds the score commands the window runs: settleUnsavedChanges guards opening or closing, and
 * openScore and saveScore share saveDialog, whose name openScore sets. Each command stops at the
 * first dialog the user declines, and the modified mark is cleared only once the score has been
 * loaded, emptied or written.
 */
#include "files/scorecommands.h"

#include "controls/filedialog.h"
#include "controls/memo.h"
#include "controls/userprompts.h"
#include "files/replacequestion.h"
#include "files/scorefile.h"
#include "files/textfilename.h"

#include <QFileInfo>

namespace files {

bool settleUnsavedChanges(Memo &score, UserPrompts &prompts, const std::function<bool()> &save)
{
    if (!score.isModified())
        return true;
    // Cancel falls out of the switch to the return false below, as any answer the switch does not
    // name would.
    switch (prompts.confirm(QStringLiteral("変更を保存しますか？"))) {
    case UserPrompts::Answer::Yes:
        return save();
    case UserPrompts::Answer::No:
        return true;
    case UserPrompts::Answer::Cancel:
        break;
    }
    return false;
}

bool openScore(Memo &score, FileDialog &openDialog, FileDialog &saveDialog, UserPrompts &prompts,
    const QString &messageCaption)
{
    if (!openDialog.Execute())
        return false;
    const QString name = openDialog.FileName();
    // Anything already under the name is read: a folder there is an error, not a new score.
    if (QFileInfo::exists(name)) {
        // readScoreFile raises CommandError on failure, so the score and both dialogs then stay as
        // they were.
        score.loadText(readScoreFile(name));
    } else {
        prompts.inform(messageCaption, QStringLiteral("新しくファイルを作成します!"));
        score.clearLines();
    }
    // A save after opening then proposes the file just opened.
    saveDialog.setFileName(name);
    score.setModified(false);
    return true;
}

bool saveScore(Memo &score, FileDialog &saveDialog, UserPrompts &prompts)
{
    if (!saveDialog.Execute())
        return false;
    const QString chosen = saveDialog.FileName();
    // A chosen "song.mus" is written as "song.txt", and only then can mayWriteUnder ask, when
    // song.txt exists.
    const QString written = TextFileName(chosen);
    if (!mayWriteUnder(written, chosen, prompts))
        return false;
    writeScoreFile(written, score.text());
    // Cleared only after writeScoreFile returned: it raises on failure, and the changes must then
    // stay marked.
    score.setModified(false);
    return true;
}

} // namespace files
