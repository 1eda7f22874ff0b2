/*
 * Turns a score's file name into its title, or 無題 when the name gives none.
 */
#include "export/scoretitle.h"

#include <QFileInfo>

namespace exports {

QString scoreTitle(const QString &scoreFileName)
{
    const QString title = QFileInfo(scoreFileName).baseName();
    return title.isEmpty() ? QStringLiteral("無題") : title;
}

} // namespace exports
