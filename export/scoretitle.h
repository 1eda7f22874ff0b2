// The title an exported score goes by: the name of its score file, without folder and extension.
#pragma once

#include <QString>

namespace exports {

// "my/song.txt" gives "song", "my.song.txt" "my" as the ".txt" name rule would; a score without a
// file name is "無題" (untitled).
QString scoreTitle(const QString &scoreFileName);

} // namespace exports
