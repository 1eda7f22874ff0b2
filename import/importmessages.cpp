/*
 * Texts saying that a file is empty or larger than 32 MiB.
 */
#include "import/importmessages.h"

namespace imports {

using namespace Qt::Literals::StringLiterals;

QString emptyFileMessage()
{
    return u"ファイルが空です。"_s;
}

QString fileTooLargeMessage()
{
    return u"ファイルが大きすぎます。読み込めるのは 32 MiB までです。"_s;
}

} // namespace imports
