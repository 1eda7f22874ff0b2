/*
 * Picks a tune's reader from what its bytes hold, and falls back to the file name's extension only
 * when no content check matches. A file whose bytes match nothing but whose name says MIDI or
 * MusicXML still reaches that reader, which then reports what is wrong with it. readTune without a
 * progress argument runs with NoProgress, and any kind other than MIDI or MusicXML gets the same
 * fixed message. nothingToPlay tells why a tune with no likely melody cannot be played.
 */
#include "import/tunekind.h"

#include "controls/progress.h"
#include "import/abctunes.h"
#include "import/melodyguess.h"
#include "import/midireader.h"
#include "import/musicxmlreader.h"
#include "import/mxlarchive.h"

#include <algorithm>

namespace imports {

namespace {

using namespace Qt::Literals::StringLiterals;

bool looksLikeXml(QByteArrayView bytes)
{
    // A UTF-8 byte order mark is skipped, so an XML file saved with one still counts as XML.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    // Whitespace here is space and tab through carriage return; the first other byte must be '<',
    // so empty or all-blank bytes are not XML.
    const auto first = std::find_if_not(
        bytes.begin(), bytes.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
    return first != bytes.end() && *first == '<';
}

// The extension of a file name, lower case: "mid" for "Folk.MID", empty for none.
QString extensionOf(QStringView fileName)
{
    const qsizetype slash = fileName.lastIndexOf(u'/');
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // A dot that starts the last path part, or no dot after the last slash, gives no extension:
    // "dir/.abc" has slash 3 and dot 4, and 4 <= 4 gives empty; "a.b/c" has dot 1 before slash 3.
    if (dot <= slash + 1)
        return {};
    return fileName.sliced(dot + 1).toString().toLower();
}

} // namespace

TuneKind tuneKindOf(QStringView fileName, QByteArrayView bytes)
{
    // The content checks run in this order: the MIDI header, then zip or XML, then an ABC tune.
    if (bytes.startsWith("MThd"))
        return TuneKind::Midi;
    if (looksLikeZip(bytes) || looksLikeXml(bytes))
        return TuneKind::MusicXml;
    if (holdsAbcTune(bytes))
        return TuneKind::Abc;
    const QString extension = extensionOf(fileName);
    if (extension == u"mid" || extension == u"midi")
        return TuneKind::Midi;
    if (extension == u"musicxml" || extension == u"xml" || extension == u"mxl")
        return TuneKind::MusicXml;
    if (extension == u"abc")
        return TuneKind::Abc;
    return TuneKind::Unknown;
}

ImportReading readTune(TuneKind kind, QByteArrayView bytes)
{
    NoProgress progress;
    return readTune(kind, bytes, progress);
}

ImportReading readTune(TuneKind kind, QByteArrayView bytes, Progress &progress)
{
    switch (kind) {
    case TuneKind::Midi:
        return readMidi(bytes, progress);
    case TuneKind::MusicXml:
        return readMusicXml(bytes, progress);
    case TuneKind::Abc:
    case TuneKind::Unknown:
        break;
    }
    return { {}, u"MIDI、MusicXML、ABC のどのファイルでもありません。"_s };
}

QString nothingToPlay(const ImportedTune &tune)
{
    if (likeliestMelody(tune.melodies) >= 0)
        return {};
    // likeliestMelody found nothing, yet some melody has notes, so those notes are taken to be
    // drums.
    const bool drumsOnly = std::any_of(tune.melodies.begin(), tune.melodies.end(),
        [](const ImportedMelody &melody) { return !melody.notes.isEmpty(); });
    return drumsOnly ? u"ドラムの音しかありません。"_s : u"音符がありません。"_s;
}

} // namespace imports
