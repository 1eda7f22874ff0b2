// An icon from an XPM file among the program's resources, made from the file's strings directly.
// Reading it by name would first load Qt's image format plugins to ask which of them reads XPM,
// about 0.2 MiB of pages at start-up for icons Qt itself can read.
#pragma once

#include <QIcon>
#include <QString>

// An empty icon when the resource cannot be read.
QIcon xpmIcon(const QString &resource);
