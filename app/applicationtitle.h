// The application's title, used as the caption of plain message boxes and of the error box: the
// program file's name without its folder and without everything from its first ".", every
// character after the first in lower case.
#pragma once

#include <QString>

QString applicationTitle(const QString &programPath);
