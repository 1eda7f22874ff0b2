/*
 * Paints a raised one-pixel bevel around a lowered one, in the palette's Light and Dark colours,
 * over a QFrame whose own frame is switched off.
 */
#include "controls/bevelpanel.h"

#include <QPainter>

BevelPanel::BevelPanel(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::NoFrame);
    // The two-pixel margins keep child widgets off the two bevel lines.
    setContentsMargins(2, 2, 2, 2);
}

void BevelPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor light = palette().color(QPalette::Light);
    const QColor shadow = palette().color(QPalette::Dark);
    const QRect outer = rect().adjusted(0, 0, -1, -1);
    const QRect inner = outer.adjusted(1, 1, -1, -1);
    // Raised: light on the top and left, shadow on the bottom and right; lowered the other way.
    auto bevel = [&painter](const QRect &r, const QColor &topLeft, const QColor &bottomRight) {
        painter.setPen(topLeft);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(bottomRight);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    };
    bevel(outer, light, shadow);
    // The inner rectangle sits one pixel inside the outer, and its colours are swapped, which
    // makes the groove.
    bevel(inner, shadow, light);
}
