/*
 * Lists the preferred soundfont first when it exists, then every .sf2 and then every .sf3 file of
 * the two folders, skipping the preferred one so it appears once.
 */
#include "sound/soundfont.h"

#include <QDir>
#include <QFileInfo>

namespace sound {

QStringList systemSoundfonts()
{
    const QString preferred = QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2");
    QStringList found;
    if (QFileInfo(preferred).isFile())
        found.append(preferred);
    const QList<QPair<QString, QString>> folders {
        { QStringLiteral("/usr/share/sounds/sf2"), QStringLiteral("*.sf2") },
        { QStringLiteral("/usr/share/sounds/sf3"), QStringLiteral("*.sf3") },
    };
    for (const auto &[folder, pattern] : folders) {
        const QFileInfoList files
            = QDir(folder).entryInfoList({ pattern }, QDir::Files, QDir::Name);
        for (const QFileInfo &file : files) {
            if (file.absoluteFilePath() != preferred)
                found.append(file.absoluteFilePath());
        }
    }
    return found;
}

} // namespace sound
