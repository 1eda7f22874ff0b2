// Where the bench's sound server has got to in its log. bench/run starts the server with -vvvv,
// so that it logs each time a stream runs dry ("Implicit underrun of '<stream>'"); a probe gives
// the log's size when it starts and when it ends what it measures, and figures.py counts the
// underruns logged between the two.
#pragma once

#include <QFileInfo>
#include <QString>

namespace bench {

// The size of the log at `path` now, in bytes.
inline qint64 serverLogSize(const QString &path)
{
    return QFileInfo(path).size();
}

} // namespace bench
