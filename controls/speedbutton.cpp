/*
 * Sets up a tool button showing the glyph at 16×16 pixels, with no focus and no auto-raise.
 */
#include "controls/speedbutton.h"

SpeedButton::SpeedButton(const QIcon &glyph, QWidget *parent) : QToolButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(false);
    setIcon(glyph);
    setIconSize(QSize(16, 16));
}
