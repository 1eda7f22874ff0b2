// The score inside a compressed MusicXML file (.mxl): a zip archive whose
// META-INF/container.xml names the score as its first rootfile. The score may unpack to no more
// than maximumFileSize bytes, however small the archive.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace imports {

struct MxlScore {
    QByteArray score;
    QString error; // for the user; empty when the score was found
};

bool looksLikeZip(QByteArrayView bytes);
MxlScore scoreOfMxl(QByteArrayView bytes);

} // namespace imports
