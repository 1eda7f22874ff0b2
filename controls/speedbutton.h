// A picture button that never takes the keyboard focus, so clicking a duration mark leaves the
// focus where note entry put it. It is drawn raised, and pressed while the mouse button is held.
#pragma once

#include <QToolButton>

class SpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit SpeedButton(const QIcon &glyph, QWidget *parent = nullptr);
};
