/*
 * Applies the name rule by cutting the file-name part at its first dot and appending the
 * extension.
 */
#include "files/textfilename.h"

QString SplitAtMark(const QString &text, const QString &mark)
{
    const qsizetype at = text.indexOf(mark);
    return at < 0 ? text : text.left(at);
}

QString nameWithExtension(const QString &name, const QString &extension)
{
    // Without a slash lastIndexOf gives -1, so nameStart is 0; "a.b/c.d" splits into "a.b/" and
    // "c.d", giving "a.b/c" plus the extension.
    const qsizetype nameStart = name.lastIndexOf(u'/') + 1;
    const QString folder = name.left(nameStart);
    return folder + SplitAtMark(name.mid(nameStart), QStringLiteral(".")) + extension;
}

QString TextFileName(const QString &name)
{
    return nameWithExtension(name, QStringLiteral(".txt"));
}
