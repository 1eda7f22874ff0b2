/*
 * Pulls the score out of a compressed MusicXML (.mxl) held in memory, using the functions of a
 * ZipLibrary loaded at run time. It reads META-INF/container.xml to find the score's path, then
 * returns that entry's bytes, or a message for the user when any step fails. Archive and file
 * handles are held in unique_ptrs whose deleters call the library, so every return path closes
 * them. Entries are read in chunks and stopped at maximumFileSize, whatever size the zip headers
 * claim.
 */
#include "import/mxlarchive.h"

#include "import/importedtune.h"
#include "import/ziplibrary.h"

#include <QXmlStreamReader>
#include <memory>

namespace imports {

namespace {

using namespace Qt::Literals::StringLiterals;

struct ArchiveCloser {
    const ZipLibrary *zip;
    // Discards the archive, which closes it without writing anything back; it is opened read-only.
    void operator()(zip_t *archive) const { zip->zip_discard(archive); }
};
struct FileCloser {
    const ZipLibrary *zip;
    void operator()(zip_file_t *file) const { zip->zip_fclose(file); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

QString notAnMxl()
{
    return u"圧縮された MusicXML ファイル (.mxl) として開けません。"_s;
}

struct Entry {
    QByteArray bytes;
    bool found = false;
    bool tooLarge = false;
};

// Reads an entry of the archive, but never more than maximumFileSize bytes of it, whatever its
// header says it holds.
Entry readEntry(const ZipLibrary &zip, zip_t *archive, const QByteArray &name)
{
    Entry entry;
    std::unique_ptr<zip_file_t, FileCloser> file(
        zip.zip_fopen(archive, name.constData(), 0), FileCloser { &zip });
    if (!file)
        return entry;
    // The entry is read in 64 KiB chunks until the library reports its end.
    char buffer[65536];
    for (;;) {
        const zip_int64_t read = zip.zip_fread(file.get(), buffer, sizeof buffer);
        // A read error leaves found false, which the caller reports as a missing entry.
        if (read < 0)
            return entry;
        if (read == 0)
            break;
        // Checked before appending, so the bytes kept never exceed the cap.
        if (entry.bytes.size() + read > maximumFileSize) {
            entry.tooLarge = true;
            return entry;
        }
        entry.bytes.append(buffer, qsizetype(read));
    }
    entry.found = true;
    return entry;
}

// The path of the first rootfile that META-INF/container.xml names.
QByteArray rootFilePath(const QByteArray &container)
{
    QXmlStreamReader xml(container);
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // A container with a DTD yields no path, and the caller then reports that the score's
        // location is not given.
        if (token == QXmlStreamReader::DTD)
            return {}; // a container has no business with entities either
        if (token == QXmlStreamReader::StartElement && xml.name() == u"rootfile")
            return xml.attributes().value(u"full-path"_s).toUtf8();
    }
    return {};
}

} // namespace

bool looksLikeZip(QByteArrayView bytes)
{
    // The zip local file header signature.
    return bytes.startsWith("PK\x03\x04");
}

MxlScore scoreOfMxl(QByteArrayView bytes)
{
    const ZipLibrary::Loaded loaded = ZipLibrary::load();
    if (!loaded.library)
        return { {}, loaded.reason };
    const ZipLibrary &zip = *loaded.library;
    zip_error_t error;
    zip.zip_error_init(&error);
    zip_source_t *source
        = zip.zip_source_buffer_create(bytes.data(), zip_uint64_t(bytes.size()), 0, &error);
    if (!source) {
        zip.zip_error_fini(&error);
        return { {}, notAnMxl() };
    }
    Archive archive(zip.zip_open_from_source(source, ZIP_RDONLY, &error), ArchiveCloser { &zip });
    zip.zip_error_fini(&error);
    if (!archive) {
        // When opening fails, the source is still the caller's to free; on success, the archive
        // owns it.
        zip.zip_source_free(source);
        return { {}, notAnMxl() };
    }
    const Entry container
        = readEntry(zip, archive.get(), QByteArrayLiteral("META-INF/container.xml"));
    // A container that is missing or unreadable gives an empty path, and both cases get the same
    // message.
    const QByteArray path = container.found ? rootFilePath(container.bytes) : QByteArray();
    if (path.isEmpty())
        return { {}, u"圧縮された MusicXML ファイルの中に、楽譜の場所が書かれていません。"_s };
    const Entry score = readEntry(zip, archive.get(), path);
    if (score.tooLarge)
        return { {},
            u"圧縮された楽譜が大きすぎます。展開して 32 MiB までのものを読み込めます。"_s };
    if (!score.found)
        return { {}, u"圧縮された MusicXML ファイルの中に、書かれた場所の楽譜がありません。"_s };
    return { score.bytes, {} };
}

} // namespace imports
