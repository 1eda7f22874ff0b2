#include "files/replacequestion.h"

#include "controls/userprompts.h"

#include <QFileInfo>

namespace files {

bool mayWriteUnder(const QString &written, const QString &chosen, UserPrompts &prompts)
{
    return written == chosen || !QFileInfo::exists(written)
        || prompts.confirmYesNo(
            u"「" + QFileInfo(written).fileName() + u"」は既にあります。置き換えますか？");
}

} // namespace files
