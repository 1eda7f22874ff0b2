// The score on paper: the same pages for the PDF export and for printing.
//
// A4 portrait with 20 mm margins, unless a print dialog chose other paper. At the head of every
// page the title in a larger size, and under it the tempo and harmonica key the score sounds at;
// then the score's text line for line, as written, in the window's Japanese font (IPA P Gothic,
// embedded in a PDF); "page / pages" at the foot. A line too long for the page wraps at its spaces
// (export/linewrap.h), its continuation indented; no character is cut.
//
// The pages are laid out in units of the paper, not of the device: a PDF at 300 dpi and a printer
// at any resolution break the same lines onto the same pages for the same paper.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

class Progress;
class QIODevice;
class QPagedPaintDevice;

namespace exports {

// What the head of every page shows.
struct ScoreHeading {
    QString title;
    int quarterNotesPerMinute = 100;
    QString harmonicaKey; // as the 再生 menu names it: "C", "G", "F#"
};

// Sets the device to the page every printed score uses.
void setUpScorePage(QPagedPaintDevice &device);
// Paints the score onto the device's pages; when the device was given page ranges (a print
// dialog's "from 2 to 3"), only the pages in them, numbered as in the whole score.
void paintScore(QPagedPaintDevice &device, QStringView scoreText, const ScoreHeading &heading);
// The same, telling progress how far it has come (in characters of the score laid out, then in
// pages painted, all counted as twice the score's length); false when progress was cancelled,
// with the pages unfinished.
bool paintScore(QPagedPaintDevice &device, QStringView scoreText, const ScoreHeading &heading,
    Progress &progress);
// The score as the bytes of a PDF file.
QByteArray scoreAsPdf(QStringView scoreText, const ScoreHeading &heading);
// The PDF file written into device as its pages are made; false when progress was cancelled.
bool writeScoreAsPdf(
    QIODevice &device, QStringView scoreText, const ScoreHeading &heading, Progress &progress);

} // namespace exports
