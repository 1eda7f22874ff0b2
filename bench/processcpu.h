// The processor time a process has had, for the probe of the idle program: user and system time
// of all its threads, from /proc.
#pragma once

#include <QFile>
#include <QList>
#include <QString>
#include <unistd.h>

namespace bench {

// Seconds of processor time process `pid` ("self" for this one) has had; stops the program if
// it cannot be read.
inline double cpuSeconds(const QString &pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(stat.fileName()));
    // The command's name, in parentheses, may hold spaces: the fields are counted after it, from
    // the state, the third, so utime and stime, the 14th and 15th, are the 11th and 12th there.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        qFatal("cannot read %s", qPrintable(stat.fileName()));
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

} // namespace bench
