// A panel framed by a raised outer bevel around a lowered inner bevel, each one pixel wide: the
// classic groove that sets the button block apart from the chart.
#pragma once

#include <QFrame>

class BevelPanel : public QFrame {
    Q_OBJECT
public:
    explicit BevelPanel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
