/*
 * Runs one save of bytes that are already made, returning quietly when a dialog is declined.
 */
#include "files/savedbytes.h"

#include "controls/filedialog.h"
#include "files/atomicfile.h"
#include "files/replacequestion.h"
#include "files/textfilename.h"

namespace files {

bool saveBytes(
    FileDialog &dialog, const QString &extension, const QByteArray &bytes, UserPrompts &prompts)
{
    if (!dialog.Execute())
        return false;
    const QString written = nameWithExtension(dialog.FileName(), extension);
    // The dialog gets back the name really written before the question, so even a declined replace
    // leaves that name in it.
    dialog.setFileName(written);
    if (!mayReplace(written, prompts))
        return false;
    writeFileAtomically(written, bytes);
    return true;
}

} // namespace files
