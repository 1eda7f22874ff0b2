/*
 * Both questions come down to one existence check and a yes-or-no prompt that shows only the
 * file's name, not its folder.
 */
#include "files/replacequestion.h"

#include "controls/userprompts.h"

#include <QFileInfo>

namespace files {

bool mayReplace(const QString &written, UserPrompts &prompts)
{
    return !QFileInfo::exists(written)
        || prompts.confirmYesNo(
            u"「" + QFileInfo(written).fileName() + u"」は既にあります。置き換えますか？");
}

bool mayWriteUnder(const QString &written, const QString &chosen, UserPrompts &prompts)
{
    return written == chosen || mayReplace(written, prompts);
}

} // namespace files
