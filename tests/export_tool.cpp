// Writes an export of a small score the way the File menu does, so tests can run it as another
// user: export_tool <musicxml|midi|pdf|csv> <path> answers the save dialog with path. The CSV is
// saved as the practice record's is, through a file dialog of its own.
// On failure it prints the program's message and exits 1.
#include "controls/commanderror.h"
#include "controls/filedialog.h"
#include "controls/userprompts.h"
#include "export/midifile.h"
#include "export/musicxml.h"
#include "export/printedscore.h"
#include "files/exportcommands.h"
#include "files/savedbytes.h"

#include <QGuiApplication>
#include <QIODevice>
#include <QTextStream>

namespace {

// Accepts the one name in every file dialog, says yes to every question and cancels the rest.
class NamePrompts : public UserPrompts {
public:
    explicit NamePrompts(QString name) : m_name(std::move(name)) { }
    QString chooseFile(FileMode, const QString &, const QString &) override { return m_name; }
    Answer confirm(const QString &) override { return Answer::Yes; }
    bool confirmYesNo(const QString &) override { return true; }
    void inform(const QString &, const QString &) override { }
    void showError(const QString &, const QString &) override { }
    bool choosePrinter(QPrinter &) override { return false; }
    std::optional<int> askNumber(const QString &, const QString &, int, int, int) override
    {
        return std::nullopt;
    }
    std::unique_ptr<Progress> showProgress(const QString &, qint64) override
    {
        return std::make_unique<NoProgress>();
    }
    std::optional<int> chooseFromList(
        const QString &, const QString &, const ChoiceRows &, int) override
    {
        return std::nullopt;
    }

private:
    QString m_name;
};

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    const QStringList args = application.arguments();
    QTextStream err(stderr);
    if (args.size() != 3) {
        err << "usage: export_tool <musicxml|midi|pdf|csv> <path>" << Qt::endl;
        return 2;
    }
    const QString score = QStringLiteral(" ド(４:ふ) レ(４:す)--");
    const QString &kind = args.at(1);
    NamePrompts prompts(args.at(2));
    NoProgress progress;
    try {
        if (kind == u"musicxml")
            files::exportScore(
                prompts, { QString(), QStringLiteral(".musicxml") }, {}, [&](QIODevice &device) {
                    return exports::writeScoreAsMusicXml(
                        device, score, QStringLiteral("曲"), 100, 0, progress);
                });
        else if (kind == u"midi")
            files::exportScore(
                prompts, { QString(), QStringLiteral(".mid") }, {}, [&](QIODevice &device) {
                    device.write(exports::scoreAsMidi(score, 100, 0));
                    return true;
                });
        else if (kind == u"csv") {
            FileDialog dialog(prompts, UserPrompts::FileMode::Save, QStringLiteral("CSV (*.csv)"));
            files::saveBytes(dialog, QStringLiteral(".csv"),
                "\xEF\xBB\xBF"
                "a,b\r\n",
                prompts);
        } else
            files::exportScore(
                prompts, { QString(), QStringLiteral(".pdf") }, {}, [&](QIODevice &device) {
                    return exports::writeScoreAsPdf(device, score,
                        { QStringLiteral("曲"), 100, QStringLiteral("C") }, progress);
                });
    } catch (const CommandError &error) {
        err << error.message() << Qt::endl;
        return 1;
    }
    return 0;
}
