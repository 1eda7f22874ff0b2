/*
 * Derives the window caption from the program's path: "/bin/ABC.tar.gz" becomes "Abc".
 */
#include "app/applicationtitle.h"

#include <QFileInfo>

QString applicationTitle(const QString &programPath)
{
    const QString name = QFileInfo(programPath).fileName().section(u'.', 0, 0);
    return name.left(1) + name.mid(1).toLower();
}
