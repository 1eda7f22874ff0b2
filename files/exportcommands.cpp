/*
 * Chains the save dialog, the name rule, the replace question and the streaming atomic writer into
 * one export, stopping at the first step the user declines.
 */
#include "files/exportcommands.h"

#include "controls/userprompts.h"
#include "files/atomicfile.h"
#include "files/replacequestion.h"
#include "files/textfilename.h"

namespace files {

bool exportScore(UserPrompts &prompts, const ExportKind &kind, const QString &scoreFileName,
    const std::function<bool(QIODevice &)> &write)
{
    const QString offered
        = scoreFileName.isEmpty() ? QString() : nameWithExtension(scoreFileName, kind.extension);
    const QString chosen = prompts.chooseFile(UserPrompts::FileMode::Save, kind.filter, offered);
    if (chosen.isEmpty())
        return false;
    // The name is recomputed after the dialog: "tune.v2" with ".mid" becomes "tune.mid", which may
    // be another existing file.
    const QString written = nameWithExtension(chosen, kind.extension);
    if (!mayReplace(written, prompts))
        return false;
    return writeFileThrough(written, write);
}

} // namespace files
