#include "files/tunefile.h"

#include "controls/commanderror.h"
#include "controls/userprompts.h"
#include "files/abcconversion.h"
#include "import/abctunes.h"
#include "import/importmessages.h"
#include "import/melodyline.h"
#include "import/midireader.h"
#include "import/musicxmlreader.h"
#include "import/mxlarchive.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace files {

namespace {

using namespace Qt::Literals::StringLiterals;

enum class TuneKind { Midi, MusicXml, Abc, Unknown };

[[noreturn]] void fail(const QString &path, const QString &reason)
{
    throw CommandError(u"「" + path + u"」を読み込めません。\n" + reason);
}

bool looksLikeXml(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    const auto first = std::find_if_not(
        bytes.begin(), bytes.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
    return first != bytes.end() && *first == '<';
}

TuneKind kindOf(const QString &path, QByteArrayView bytes)
{
    if (bytes.startsWith("MThd"))
        return TuneKind::Midi;
    if (imports::looksLikeZip(bytes) || looksLikeXml(bytes))
        return TuneKind::MusicXml;
    if (!imports::abcTunes(bytes).isEmpty())
        return TuneKind::Abc;
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == u"mid" || extension == u"midi")
        return TuneKind::Midi;
    if (extension == u"musicxml" || extension == u"xml" || extension == u"mxl")
        return TuneKind::MusicXml;
    if (extension == u"abc")
        return TuneKind::Abc;
    return TuneKind::Unknown;
}

QByteArray readBytes(const QString &path)
{
    // A folder or a device is never a tune; reading a pipe would also block the window.
    const QFileInfo info(path);
    if (!info.exists())
        fail(path, u"ファイルがありません。"_s);
    if (info.isDir())
        fail(path, u"フォルダーです。"_s);
    if (!info.isFile())
        fail(path, u"通常のファイルではありません。"_s);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(path, file.errorString());
    // Reading one byte past the limit tells a file that is too large without reading all of it.
    const QByteArray bytes = file.read(imports::maximumFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        fail(path, file.errorString());
    if (bytes.size() > imports::maximumFileSize)
        fail(path, imports::fileTooLargeMessage());
    if (bytes.isEmpty())
        fail(path, imports::emptyFileMessage());
    return bytes;
}

// The MIDI bytes abc2midi makes of the tune the user picks, and its title; nothing when the list
// or the conversion was called off.
std::optional<imports::ImportReading> readAbc(
    const QString &path, QByteArrayView bytes, UserPrompts &prompts, const QString &caption)
{
    const QList<imports::AbcTune> tunes = imports::abcTunes(bytes);
    if (tunes.isEmpty())
        fail(path, u"ABC の曲がありません (X: の行がありません)。"_s);
    int chosen = 0;
    if (tunes.size() > 1) {
        QList<QStringList> rows;
        for (const imports::AbcTune &tune : tunes)
            rows << QStringList { QString::number(tune.number), tune.title };
        const std::optional<int> row
            = prompts.chooseFromList(caption, u"読み込む曲"_s, { u"X:"_s, u"曲名"_s }, rows, 0);
        if (!row || *row < 0 || *row >= tunes.size())
            return std::nullopt;
        chosen = *row;
    }
    const imports::AbcTune &tune = tunes.at(chosen);
    const std::unique_ptr<Progress> progress
        = prompts.showProgress(u"ABC を MIDI に変換しています…"_s, abcConversionTimeLimit.count());
    const std::optional<QByteArray> midi = convertAbcTune(path, tune.number, *progress);
    if (!midi)
        return std::nullopt;
    imports::ImportReading reading = imports::readMidi(*midi);
    if (!reading.error.isEmpty())
        reading.error = u"abc2midi の書いた MIDI を読めません: "_s + reading.error;
    reading.tune.title = tune.title;
    return reading;
}

// A tune that offers nothing to play is refused here, so that every caller has a melody.
void requireMelody(const QString &path, const imports::ImportedTune &tune)
{
    if (imports::likeliestMelody(tune.melodies) >= 0)
        return;
    const bool drumsOnly = std::any_of(tune.melodies.begin(), tune.melodies.end(),
        [](const imports::ImportedMelody &melody) { return !melody.notes.isEmpty(); });
    fail(path, drumsOnly ? u"ドラムの音しかありません。"_s : u"音符がありません。"_s);
}

} // namespace

std::optional<imports::ImportedTune> readTuneFile(
    const QString &path, UserPrompts &prompts, const QString &caption)
{
    const QByteArray bytes = readBytes(path);
    imports::ImportReading reading;
    switch (kindOf(path, bytes)) {
    case TuneKind::Midi:
        reading = imports::readMidi(bytes);
        break;
    case TuneKind::MusicXml:
        reading = imports::readMusicXml(bytes);
        break;
    case TuneKind::Abc: {
        std::optional<imports::ImportReading> abc = readAbc(path, bytes, prompts, caption);
        if (!abc)
            return std::nullopt;
        reading = std::move(*abc);
        break;
    }
    case TuneKind::Unknown:
        fail(path, u"MIDI、MusicXML、ABC のどのファイルでもありません。"_s);
    }
    if (!reading.error.isEmpty())
        fail(path, reading.error);
    requireMelody(path, reading.tune);
    return reading.tune;
}

} // namespace files
