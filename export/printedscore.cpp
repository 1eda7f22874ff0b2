#include "export/printedscore.h"

#include "controls/progress.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>
#include <QTextLayout>
#include <cmath>

namespace exports {

namespace {

constexpr int bodyPointSize = 11;
constexpr int marginMillimetres = 20;

QFont pageFont()
{
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPointSize(bodyPointSize);
    return font;
}

// The score's lines as printed lines of at most `width`: a long line is broken between words
// where it can be, anywhere where it cannot.
std::optional<QStringList> printedLines(
    QStringView scoreText, const QFont &font, QPaintDevice &device, qreal width, Progress &progress)
{
    QStringList printed;
    for (QStringView line : QStringTokenizer(scoreText, u'\n', Qt::KeepEmptyParts)) {
        if (!progress.advance(line.data() - scoreText.data()))
            return std::nullopt;
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty()) {
            printed << QString();
            continue;
        }
        const QString text = line.toString();
        QTextLayout layout(text, font, &device);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine piece = layout.createLine(); piece.isValid(); piece = layout.createLine()) {
            piece.setLineWidth(width);
            printed << text.mid(piece.textStart(), piece.textLength());
        }
        layout.endLayout();
    }
    // A text ending in a line break has no line after it.
    if (!printed.isEmpty() && scoreText.endsWith(u'\n'))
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

void paintScore(QPagedPaintDevice &device, QStringView scoreText, const QString &title)
{
    NoProgress progress;
    paintScore(device, scoreText, title, progress);
}

bool paintScore(
    QPagedPaintDevice &device, QStringView scoreText, const QString &title, Progress &progress)
{
    const QFont font = pageFont();
    const QFontMetricsF metrics(font, &device);
    const qreal lineHeight = metrics.lineSpacing();
    const qreal width = device.width();
    const qreal height = device.height();
    // Two lines each for the head and the foot: the text and a line of space.
    const int linesPerPage = std::max(1, int(std::floor(height / lineHeight)) - 4);
    const std::optional<QStringList> laidOut
        = printedLines(scoreText, font, device, width, progress);
    if (!laidOut)
        return false;
    const QStringList &lines = *laidOut;
    const int pages = std::max<int>(1, int((lines.size() + linesPerPage - 1) / linesPerPage));

    QPainter painter(&device);
    painter.setFont(font);
    for (int page = 0; page < pages; ++page) {
        if (!progress.advance(scoreText.size() + scoreText.size() * page / pages))
            return false;
        if (page > 0)
            device.newPage();
        painter.drawText(QPointF(0, metrics.ascent()), title);
        qreal y = 2 * lineHeight + metrics.ascent();
        for (int i = page * linesPerPage;
             i < std::min<int>(lines.size(), (page + 1) * linesPerPage); ++i, y += lineHeight)
            painter.drawText(QPointF(0, y), lines.at(i));
        const QString footer = QString::number(page + 1) + u" / " + QString::number(pages);
        painter.drawText(QPointF((width - metrics.horizontalAdvance(footer)) / 2,
                             height - lineHeight + metrics.ascent()),
            footer);
    }
    return true;
}

QByteArray scoreAsPdf(QStringView scoreText, const QString &title)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    NoProgress progress;
    writeScoreAsPdf(buffer, scoreText, title, progress);
    return bytes;
}

bool writeScoreAsPdf(
    QIODevice &device, QStringView scoreText, const QString &title, Progress &progress)
{
    QPdfWriter writer(&device);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Vintrope"));
    writer.setResolution(300);
    setUpScorePage(writer);
    return paintScore(writer, scoreText, title, progress);
}

} // namespace exports
