// The messages every reader gives for the same faults of a file, so that they read alike.
#pragma once

#include <QString>

namespace imports {

QString emptyFileMessage();
QString fileTooLargeMessage();

} // namespace imports
