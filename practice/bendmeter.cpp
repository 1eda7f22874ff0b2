/*
 * A tool window showing the harmonica cell, the cents off it and the bend depth of the pitch the
 * sound input hears. readMeter turns each pitch, with the session's semitones, into a MeterReading
 * kept in m_reading. The labels show that reading, and the Scale widget paints it through a
 * reference. Hops with no pitch do not clear the display at once: the reading is cleared only when
 * the quiet timer, restarted by every heard pitch, runs out after 250 ms.
 */
#include "practice/bendmeter.h"

#include "hearing/soundinput.h"
#include "session/session.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

namespace practice {

namespace {

// How long the meter keeps the last pitch through hops of no pitch.
constexpr int quietMs = 250;
// The cents scale: a quarter tone each way.
constexpr int scaleCents = 50;

QString signedCents(int cents)
{
    // Zero gets its own text with no sign; other values get a plus or a minus character before
    // their absolute value.
    if (cents == 0)
        return QStringLiteral("±0 セント");
    return (cents > 0 ? QStringLiteral("+") : QStringLiteral("−"))
        + QString::number(std::abs(cents)) + QStringLiteral(" セント");
}

QString bendText(const BendPosition &bend)
{
    // This is the target depth in cents minus how far the note is bent now. A target of 2
    // semitones with 150 cents bent leaves 50 short; 250 bent is 50 too deep.
    const int short_ = bend.targetSemitones * 100 - bend.centsDown;
    if (short_ > 0)
        return QStringLiteral("ベンド: 目標まであと %1 セント").arg(short_);
    if (short_ < 0)
        return QStringLiteral("ベンド: 目標より %1 セント深い").arg(-short_);
    return QStringLiteral("ベンド: 目標どおり");
}

} // namespace

// The two scales, painted: the cents against the cell, and the bend bar below it.
class BendMeter::Scale : public QWidget {
public:
    explicit Scale(const MeterReading &reading, QWidget *parent)
        : QWidget(parent), m_reading(reading)
    {
        setMinimumSize(320, 110);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A margin of 12 px at each side and 6 px above and below.
        const QRectF area = QRectF(rect()).adjusted(12, 6, -12, -6);
        const QRectF centsBar(area.left(), area.top(), area.width(), 40);
        paintCents(painter, centsBar);
        // The bend bar is painted only when the reading carries a bend, 20 px below the cents bar.
        if (m_reading.bend)
            paintBend(painter, QRectF(area.left(), centsBar.bottom() + 20, area.width(), 40));
    }

private:
    void paintCents(QPainter &painter, const QRectF &bar)
    {
        const auto x = [&](double cents) {
            // Maps −50 to +50 cents linearly across the bar: 0 cents lands at its middle, −50 at
            // its left edge.
            return bar.left() + (cents + scaleCents) / (2.0 * scaleCents) * bar.width();
        };
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(
            QPointF(bar.left(), bar.center().y()), QPointF(bar.right(), bar.center().y()));
        // There are eleven ticks, one every 10 cents. The centre tick spans the bar's full height
        // and the others two fifths of it.
        for (int cents = -scaleCents; cents <= scaleCents; cents += 10) {
            const double half = cents == 0 ? bar.height() / 2 : bar.height() / 5;
            painter.drawLine(QPointF(x(cents), bar.center().y() - half),
                QPointF(x(cents), bar.center().y() + half));
        }
        // With nothing heard, or a pitch outside any cell, only the scale is drawn and no needle.
        if (!m_reading.heard || m_reading.cell.isEmpty())
            return;
        // Clamped so that a reading beyond a quarter tone sits at the scale's edge.
        const int cents = std::clamp(m_reading.cents, -scaleCents, scaleCents);
        // In tune within 10 cents: green; further off: orange.
        painter.setPen(QPen(std::abs(cents) <= 10 ? QColor(0, 150, 60) : QColor(220, 110, 0), 4));
        painter.drawLine(QPointF(x(cents), bar.top()), QPointF(x(cents), bar.bottom()));
    }

    void paintBend(QPainter &painter, const QRectF &bar)
    {
        const BendPosition &bend = *m_reading.bend;
        // From the unbent note on the left to a little past the deepest bend.
        const double span = bend.deepestSemitones * 100 + 30;
        const auto x = [&](double centsDown) {
            // The bar keeps 30 cents to the left of the unbent note. With a span of 230, 0 cents
            // lands at 30/260 of the width, and any depth past the span is held at the right edge.
            return bar.left()
                + std::clamp(centsDown + 30, 0.0, span + 30) / (span + 30) * bar.width();
        };
        const double y = bar.center().y();
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(QPointF(x(0), y), QPointF(x(span), y));
        // One tick per semitone of depth, from the unbent note down to the deepest bend.
        for (int depth = 0; depth <= bend.deepestSemitones; ++depth) {
            const bool target = depth == bend.targetSemitones;
            painter.setPen(
                QPen(target ? QColor(200, 0, 0) : palette().color(QPalette::Mid), target ? 3 : 1));
            painter.drawLine(QPointF(x(depth * 100), y - 12), QPointF(x(depth * 100), y + 12));
            if (target) {
                // The target's mark: a triangle above its line.
                const QPointF tip(x(depth * 100), y - 13);
                const QPointF corners[] { tip, tip + QPointF(-6, -9), tip + QPointF(6, -9) };
                painter.setBrush(QColor(200, 0, 0));
                painter.drawPolygon(corners, 3);
                painter.setBrush(Qt::NoBrush);
            }
        }
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(
            QRectF(x(0) - 30, y + 12, 60, 16), Qt::AlignCenter, QStringLiteral("ベンドなし"));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 90, 200));
        painter.drawEllipse(QPointF(x(bend.centsDown), y), 7, 7);
    }

    // Reads the owner's m_reading at paint time; showReading calls update after each change.
    const MeterReading &m_reading;
};

BendMeter::BendMeter(hearing::SoundInput &input, const session::Session &session, QWidget *parent)
    : QWidget(parent, Qt::Tool), m_session(session)
{
    setObjectName(QStringLiteral("bendMeterWindow1"));
    setWindowTitle(QStringLiteral("ベンドメーター"));
    setAccessibleName(windowTitle());
    auto *layout = new QVBoxLayout(this);
    m_cell = new QLabel(this);
    m_cell->setObjectName(QStringLiteral("meterCell1"));
    m_cell->setAlignment(Qt::AlignCenter);
    QFont large = m_cell->font();
    large.setPointSizeF(large.pointSizeF() * 2);
    m_cell->setFont(large);
    m_cents = new QLabel(this);
    m_cents->setObjectName(QStringLiteral("meterCents1"));
    m_cents->setAlignment(Qt::AlignCenter);
    m_scale = new Scale(m_reading, this);
    m_scale->setObjectName(QStringLiteral("meterScale1"));
    m_bend = new QLabel(this);
    m_bend->setObjectName(QStringLiteral("meterBend1"));
    m_bend->setAlignment(Qt::AlignCenter);
    for (QLabel *label : { m_cell, m_cents, m_bend })
        label->setAccessibleName(label->objectName());
    layout->addWidget(m_cell);
    layout->addWidget(m_cents);
    layout->addWidget(m_scale);
    layout->addWidget(m_bend);

    m_quiet.setSingleShot(true);
    m_quiet.setInterval(quietMs);
    // When the timer runs out, the empty reading is shown.
    connect(&m_quiet, &QTimer::timeout, this, [this] { showReading({}); });
    connect(&input, &hearing::SoundInput::pitchHeard, this, &BendMeter::showPitch);
    // The labels start out empty, so this first call fills them even though the reading equals the
    // default.
    showReading({});
}

void BendMeter::showPitch(double key)
{
    // A positive key is a heard pitch; anything else means no pitch in this hop.
    if (key > 0) {
        m_quiet.start();
        showReading(readMeter(key, m_session.semitones()));
    } else if (m_reading.heard && !m_quiet.isActive()) {
        m_quiet.start();
    }
}

void BendMeter::showReading(const MeterReading &reading)
{
    // An unchanged reading is skipped, except while the cell label is still empty, which lets the
    // constructor's first call set the texts.
    if (reading == m_reading && !m_cell->text().isEmpty())
        return;
    m_reading = reading;
    if (!reading.heard) {
        m_cell->setText(QStringLiteral("―"));
        m_cents->setText(QStringLiteral("聴いて書く・練習の間、マイクの音の高さを示します"));
    } else if (reading.cell.isEmpty()) {
        m_cell->setText(QStringLiteral("範囲外"));
        m_cents->setText(QStringLiteral("ハーモニカの音から離れています"));
    } else {
        m_cell->setText(reading.cell);
        m_cents->setText(signedCents(reading.cents));
    }
    // The bend label is emptied when the reading has no bend.
    m_bend->setText(reading.bend ? bendText(*reading.bend) : QString());
    m_scale->update();
}

} // namespace practice
