// Removing the temporary folders that copies of the program left behind when they were killed.
//
// Each running copy holds its folders with a lock file inside (controls/heldtemporarydir.h); the
// lock of a copy that has gone names a process that no longer runs, which QLockFile recognises.
// Only folders of the current user are looked at, and never through a symbolic link.
#pragma once

#include <QString>
#include <QStringList>
#include <chrono>

namespace files {

// A folder without a lock file is taken for one that is being made, unless it has not changed
// for this long: such a folder was left by a copy older than the locks.
inline constexpr std::chrono::seconds unlockedFolderAge { 60 };

// Removes, from tempPath, the folders named `prefix-` and six letters or digits (QTemporaryDir's
// names) that are owned by this user and that no running copy holds; returns the paths removed.
QStringList removeStaleTemporaryFolders(const QString &tempPath, const QString &prefix);

} // namespace files
