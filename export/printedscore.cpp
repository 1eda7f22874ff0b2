#include "export/printedscore.h"

#include "controls/japanesefont.h"
#include "controls/progress.h"
#include "export/linewrap.h"
#include "notation/words.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QList>
#include <QPageLayout>
#include <QPageRanges>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>
#include <optional>

namespace exports {

namespace {

// Lengths on the page are tenths of a point, whatever the device's resolution; the painter scales
// them to the device's dots.
constexpr qreal unitsPerPoint = 10;
constexpr qreal unitsPerInch = 72 * unitsPerPoint;
constexpr int bodyPointSize = 11;
constexpr int titlePointSize = 16;
constexpr int marginMillimetres = 20;

// The font at a size in points, given in page units so that its metrics are those of the paper and
// not of the device; unhinted, so that they do not follow the desktop's hinting either.
QFont pageFont(int pointSize)
{
    QFont font(japaneseFont);
    font.setPixelSize(int(pointSize * unitsPerPoint));
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

struct PrintedLine {
    QString text;
    bool continued = false; // the rest of the score line above it
};

// The score's lines as printed lines of at most `width`, each broken between words (see
// export/linewrap.h); nothing when progress was cancelled.
std::optional<QList<PrintedLine>> printedLines(QStringView scoreText, const QFontMetricsF &metrics,
    qreal width, qreal indent, Progress &progress)
{
    const TextAdvance advance
        = [&metrics](QStringView text) { return metrics.horizontalAdvance(text.toString()); };
    QList<PrintedLine> printed;
    const bool laidOut = notation::forEachLine(scoreText, [&](QStringView line, int) {
        if (!progress.advance(line.data() - scoreText.data()))
            return false;
        bool continued = false;
        for (QString &piece : wrapScoreLine(line, width, indent, advance)) {
            printed.append({ std::move(piece), continued });
            continued = true;
        }
        return true;
    });
    if (!laidOut)
        return std::nullopt;
    // A text ending in a line break has no line after it.
    if (!printed.isEmpty() && notation::endsInLineBreak(scoreText))
        printed.removeLast();
    return printed;
}

} // namespace

void setUpScorePage(QPagedPaintDevice &device)
{
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
        QMarginsF(marginMillimetres, marginMillimetres, marginMillimetres, marginMillimetres),
        QPageLayout::Millimeter));
}

void paintScore(QPagedPaintDevice &device, QStringView scoreText, const ScoreHeading &heading)
{
    NoProgress progress;
    paintScore(device, scoreText, heading, progress);
}

bool paintScore(QPagedPaintDevice &device, QStringView scoreText, const ScoreHeading &heading,
    Progress &progress)
{
    const QFont font = pageFont(bodyPointSize);
    const QFont titleFont = pageFont(titlePointSize);
    const QFontMetricsF metrics(font);
    const QFontMetricsF titleMetrics(titleFont);
    const QRectF paper = device.pageLayout().paintRect(QPageLayout::Point);
    const qreal width = paper.width() * unitsPerPoint;
    const qreal height = paper.height() * unitsPerPoint;
    const qreal lineHeight = metrics.lineSpacing();
    const qreal indent = 2 * font.pixelSize();
    // The head is the title, the tempo and key and a line of space; the foot a line of space and
    // the page number.
    const qreal headHeight = titleMetrics.lineSpacing() + 2 * lineHeight;
    const int linesPerPage = std::max(1, int(std::floor((height - headHeight) / lineHeight)) - 2);
    const std::optional<QList<PrintedLine>> laidOut
        = printedLines(scoreText, metrics, width, indent, progress);
    if (!laidOut)
        return false;
    const QList<PrintedLine> &lines = *laidOut;
    const int pages = std::max<int>(1, int((lines.size() + linesPerPage - 1) / linesPerPage));
    const QString title = titleMetrics.elidedText(heading.title, Qt::ElideRight, width);
    const QString sound = u"テンポ " + QString::number(heading.quarterNotesPerMinute)
        + u"　ハーモニカのキー " + heading.harmonicaKey;
    const QTransform toDevice = QTransform::fromScale(
        device.logicalDpiX() / unitsPerInch, device.logicalDpiY() / unitsPerInch);
    const QPageRanges ranges = device.pageRanges();

    QPainter painter;
    for (int page = 1; page <= pages; ++page) {
        if (!progress.advance(scoreText.size() + scoreText.size() * (page - 1) / pages))
            return false;
        if (!ranges.isEmpty() && !ranges.contains(page))
            continue;
        if (!painter.isActive()) {
            if (!painter.begin(&device))
                return true;
        } else {
            device.newPage();
        }
        painter.setTransform(toDevice);
        painter.setFont(titleFont);
        painter.drawText(QPointF(0, titleMetrics.ascent()), title);
        painter.setFont(font);
        painter.drawText(QPointF(0, titleMetrics.lineSpacing() + metrics.ascent()), sound);
        qreal y = headHeight + metrics.ascent();
        const int first = (page - 1) * linesPerPage;
        for (int i = first; i < std::min<int>(lines.size(), first + linesPerPage);
             ++i, y += lineHeight)
            painter.drawText(QPointF(lines.at(i).continued ? indent : 0, y), lines.at(i).text);
        const QString footer = QString::number(page) + u" / " + QString::number(pages);
        painter.drawText(QPointF((width - metrics.horizontalAdvance(footer)) / 2,
                             height - lineHeight + metrics.ascent()),
            footer);
    }
    return true;
}

QByteArray scoreAsPdf(QStringView scoreText, const ScoreHeading &heading)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    NoProgress progress;
    writeScoreAsPdf(buffer, scoreText, heading, progress);
    return bytes;
}

bool writeScoreAsPdf(
    QIODevice &device, QStringView scoreText, const ScoreHeading &heading, Progress &progress)
{
    QPdfWriter writer(&device);
    writer.setTitle(heading.title);
    writer.setCreator(QStringLiteral("Vintrope"));
    writer.setResolution(300);
    setUpScorePage(writer);
    return paintScore(writer, scoreText, heading, progress);
}

} // namespace exports
