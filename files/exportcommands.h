// Writing an export of the score: a save dialog of the export's own kind, the name rule with the
// export's extension, and the atomic writer that scores use. The score, its changed mark and its
// file are never touched.
#pragma once

#include <QString>
#include <functional>

class QIODevice;
class UserPrompts;

namespace files {

struct ExportKind {
    QString filter; // for the save dialog: "MusicXML (*.musicxml)"
    QString extension; // ".musicxml"
};

// Asks for a name, offering scoreFileName with the export's extension when the score has a name,
// and has `write` write the export into a device over the file of the name by the name rule
// (files/atomicfile.h). When that name is an existing file, asks before replacing it, whether or
// not it is the name chosen: the name offered is often an earlier export of another version of the
// score. Returns false when the user called the export off, in a dialog or by `write` returning
// false; nothing is made or written then.
bool exportScore(UserPrompts &prompts, const ExportKind &kind, const QString &scoreFileName,
    const std::function<bool(QIODevice &)> &write);

} // namespace files
