#include "app/tuneimport.h"

#include "controls/commanderror.h"
#include "controls/filedialog.h"
#include "controls/memo.h"
#include "controls/userprompts.h"
#include "files/abcconversion.h"
#include "files/textfilename.h"
#include "files/tunefile.h"
#include "import/abctunes.h"
#include "import/importchoices.h"
#include "import/importmessages.h"
#include "import/keyplacement.h"
#include "import/lengthlimit.h"
#include "import/melodyline.h"
#include "import/midireader.h"
#include "import/tunekind.h"
#include "score/entryplan.h"
#include "session/session.h"

#include <QFileInfo>

namespace {

using namespace Qt::Literals::StringLiterals;

const QString readingLabel = u"読み込んでいます…"_s;

[[noreturn]] void fail(const QString &path, const QString &reason)
{
    throw CommandError(files::unreadableTuneMessage(path, reason));
}

// The MIDI bytes abc2midi makes of the tune the user picks, read, with that tune's title and what
// abc2midi said of it; nothing when the list or the conversion was called off.
std::optional<imports::ImportReading> readAbc(
    const QString &path, QByteArrayView bytes, const TuneImport &target, QStringList *notes)
{
    const QList<imports::AbcTune> tunes = imports::abcTunes(bytes);
    if (tunes.isEmpty())
        fail(path, u"ABC の曲がありません (X: の行がありません)。"_s);
    int chosen = 0;
    if (tunes.size() > 1) {
        const std::optional<int> row = target.prompts.chooseFromList(
            target.caption, imports::abcTuneLabel(tunes.size()), abcTuneRows(tunes), 0);
        if (!row || *row < 0 || *row >= tunes.size())
            return std::nullopt;
        chosen = *row;
    }
    const imports::AbcTune &tune = tunes.at(chosen);
    const std::unique_ptr<Progress> progress = target.prompts.showProgress(
        u"ABC を MIDI に変換しています…"_s, files::abcConversionTimeLimit.count());
    const std::optional<files::AbcConversion> conversion = files::convertAbcTune(
        path, imports::abcTuneCopy(bytes, tune), imports::abcCopyNumber, *progress);
    if (!conversion)
        return std::nullopt;
    imports::ImportReading reading = imports::readMidi(conversion->midi);
    if (!reading.error.isEmpty())
        reading.error = u"abc2midi の書いた MIDI を読めません: "_s + reading.error;
    reading.tune.title = tune.title;
    for (const QString &message : conversion->messages)
        *notes << u"abc2midi: "_s + message;
    return reading;
}

// The tune of the file at path, holding at least one melody with notes outside the drum
// channel; nothing when the reading, the ABC tune list or its conversion was called off. Raises
// CommandError, naming the file, for each fault of it.
std::optional<imports::ImportedTune> readTuneFile(
    const QString &path, const TuneImport &target, QStringList *notes)
{
    const QByteArray bytes = files::readTuneBytes(path, imports::maximumFileSize);
    if (bytes.size() > imports::maximumFileSize)
        fail(path, imports::fileTooLargeMessage());
    if (bytes.isEmpty())
        fail(path, imports::emptyFileMessage());
    const imports::TuneKind kind = imports::tuneKindOf(path, bytes);
    imports::ImportReading reading;
    if (kind == imports::TuneKind::Abc) {
        std::optional<imports::ImportReading> abc = readAbc(path, bytes, target, notes);
        if (!abc)
            return std::nullopt;
        reading = std::move(*abc);
    } else {
        const std::unique_ptr<Progress> progress
            = target.prompts.showProgress(readingLabel, bytes.size());
        reading = imports::readTune(kind, bytes, *progress);
        if (reading.cancelled)
            return std::nullopt;
    }
    if (!reading.error.isEmpty())
        fail(path, reading.error);
    if (const QString nothing = imports::nothingToPlay(reading.tune); !nothing.isEmpty())
        fail(path, nothing);
    return reading.tune;
}

// The melody the user takes; nothing when the list was called off. A tune of one melody asks
// nothing.
std::optional<int> chooseMelody(const imports::ImportedTune &tune, const TuneImport &target)
{
    const imports::MelodyChoice choice = imports::melodyChoice(tune);
    if (choice.melodies.size() == 1)
        return choice.melodies.constFirst();
    const std::optional<int> row = target.prompts.chooseFromList(
        target.caption, choice.label, melodyRows(tune, choice), choice.preselected);
    if (!row || *row < 0 || *row >= choice.melodies.size())
        return std::nullopt;
    return choice.melodies.at(*row);
}

std::optional<imports::KeyCandidate> chooseKey(
    const imports::MelodyLine &line, const TuneImport &target)
{
    const QList<imports::KeyCandidate> candidates = imports::rankKeys(line.steps);
    if (candidates.isEmpty())
        return std::nullopt;
    const std::optional<int> row = target.prompts.chooseFromList(target.caption,
        u"C調のハーモニカで吹くキー (吹きやすい順)"_s,
        ChoiceRows::of(imports::keyColumns(), imports::keyRows(candidates)), 0);
    if (!row || *row < 0 || *row >= candidates.size())
        return std::nullopt;
    return candidates.at(*row);
}

notation::EntryPlan planOf(const imports::Placement &placement)
{
    notation::EntryPlan plan;
    // The title's line ends before the first note, as a click on 改行 would end it.
    plan.addLineBreak();
    plan.append(placement.steps);
    return plan;
}

// A line longer than this is no title: the score keeps the start of it.
constexpr qsizetype longestTitle = 200;

// The title as one line of plain text: a title, like a file's name, may hold line breaks and tabs.
QString titleLine(const imports::ImportedTune &tune, const QString &path)
{
    // Cut before it is made one line, so that a title of megabytes costs no more than a short one;
    // never between the two halves of a character.
    const auto cut = [](const QString &text) {
        qsizetype size = std::min(text.size(), 4 * longestTitle);
        if (size < text.size() && text.at(size).isLowSurrogate())
            --size;
        QString line = text.first(size).simplified();
        if (line.size() > longestTitle)
            line.truncate(line.at(longestTitle).isLowSurrogate() ? longestTitle - 1 : longestTitle);
        return line.trimmed();
    };
    const QString title = cut(tune.title);
    return title.isEmpty() ? cut(QFileInfo(path).completeBaseName()) : title;
}

} // namespace

ChoiceRows abcTuneRows(const QList<imports::AbcTune> &tunes)
{
    return { imports::abcTuneColumns(), tunes.size(),
        [&tunes](qsizetype row, int column) { return imports::abcTuneText(tunes.at(row), column); },
        imports::abcTitleColumn };
}

ChoiceRows melodyRows(const imports::ImportedTune &tune, const imports::MelodyChoice &choice)
{
    return { imports::melodyColumns(), choice.melodies.size(),
        [&tune, &choice](
            qsizetype row, int column) { return imports::melodyText(tune, choice, row, column); },
        0 };
}

std::optional<ImportedTuneFacts> importTune(const TuneImport &target)
{
    if (!target.importDialog.Execute())
        return std::nullopt;
    const QString path = target.importDialog.FileName();
    QStringList notes; // what the import says it changed, besides what the melody and key tell
    const std::optional<imports::ImportedTune> tune = readTuneFile(path, target, &notes);
    if (!tune)
        return std::nullopt;
    const std::optional<int> melody = chooseMelody(*tune, target);
    if (!melody)
        return std::nullopt;
    const imports::LimitedMelody limited = imports::limitedMelody(*tune, *melody);
    const imports::MelodyLine line
        = imports::melodyLine(limited.tune, limited.tune.melodies.constFirst());
    if (imports::largestScoreBytes(line) > imports::largestImportedScore)
        fail(path, imports::scoreTooLargeMessage());
    if (const QString cut = imports::lengthsCutMessage(limited.lengthsCut); !cut.isEmpty())
        notes.prepend(cut);
    const std::optional<imports::KeyCandidate> key = chooseKey(line, target);
    if (!key)
        return std::nullopt;
    const imports::Placement placement = imports::placeMelody(line.steps, key->shift, key->mode);

    // The notes go into a score of their own first, by the rules of the clicks; a long plan can
    // be called off there and the score shown stays as it was.
    Memo entered;
    QString head = titleLine(*tune, path);
    if (!placement.modeLine.isEmpty())
        head += u'\n' + placement.modeLine;
    entered.loadText(head);
    if (!score::enterPlan(entered, planOf(placement), target.prompts, readingLabel))
        return std::nullopt;

    target.session.aboutToEditScore();
    target.score.loadText(entered.text().replace(u"\r\n"_s, u"\n"_s));
    target.score.setModified(true);
    target.saveDialog.setFileName(TextFileName(path));
    target.session.takeTempo(tune->quarterNotesPerMinute);

    if (const QString changes = imports::importChangesMessage(line, *key); !changes.isEmpty())
        notes.prepend(changes);
    if (!notes.isEmpty())
        target.prompts.inform(target.caption, notes.join(u'\r'));
    return ImportedTuneFacts { titleLine(*tune, path), { line.meter.beats, line.meter.beatType } };
}
