// The score on paper: the same page layout for the PDF export and for printing.
//
// A4 portrait with 20 mm margins; the score's text line for line in the window's Japanese font
// (IPA P Gothic, embedded in a PDF); the title at the head of every page and "page / pages" at its
// foot. A line too long for the page wraps onto the next printed line; no character is cut.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

class Progress;
class QIODevice;
class QPagedPaintDevice;

namespace exports {

// Sets the device to the page every printed score uses.
void setUpScorePage(QPagedPaintDevice &device);
// Paints the score onto the device's pages, from the page it is on.
void paintScore(QPagedPaintDevice &device, QStringView scoreText, const QString &title);
// The same, telling progress how far it has come (in characters of the score laid out, then in
// pages painted, all counted as twice the score's length); false when progress was cancelled,
// with the pages unfinished.
bool paintScore(
    QPagedPaintDevice &device, QStringView scoreText, const QString &title, Progress &progress);
// The score as the bytes of a PDF file.
QByteArray scoreAsPdf(QStringView scoreText, const QString &title);
// The PDF file written into device as its pages are made; false when progress was cancelled.
bool writeScoreAsPdf(
    QIODevice &device, QStringView scoreText, const QString &title, Progress &progress);

} // namespace exports
