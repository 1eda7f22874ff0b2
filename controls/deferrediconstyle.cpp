/*
 * Installs a proxy of the application's style whose toolbar extension arrows are icons that take
 * the real standard icon from the base style only when first painted or measured.
 * StandardIconOnUse forwards each drawing and sizing call to icon(), which loads once and caches.
 */
#include "controls/deferrediconstyle.h"

#include <QApplication>
#include <QIconEngine>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>

namespace {

// A standard icon of the style, taken from it when it is first drawn or measured.
class StandardIconOnUse : public QIconEngine {
public:
    // const_cast because QPointer holds a non-const QStyle; the pointer turns null if the style is
    // destroyed, and icon() then gives an empty QIcon.
    StandardIconOnUse(const QStyle *style, QStyle::StandardPixmap which)
        : m_style(const_cast<QStyle *>(style)), m_which(which)
    {
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(
        const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    // A clone copies the cached icon and the loaded flag, so one made after first use does not
    // load again.
    QIconEngine *clone() const override { return new StandardIconOnUse(*this); }

private:
    const QIcon &icon()
    {
        if (!m_loaded && m_style) {
            m_icon = m_style->standardIcon(m_which);
            m_loaded = true;
        }
        return m_icon;
    }

    QPointer<QStyle> m_style;
    QStyle::StandardPixmap m_which;
    QIcon m_icon;
    bool m_loaded = false;
};

// The same style as the application's, giving the extension arrows as StandardIconOnUse.
class DeferredIconStyle : public QProxyStyle {
public:
    // The same style as the application's, of its own.
    explicit DeferredIconStyle(const QStyle &like) : QProxyStyle(QStyleFactory::create(like.name()))
    {
    }
    QIcon standardIcon(QStyle::StandardPixmap which, const QStyleOption *option,
        const QWidget *widget) const override
    {
        // Only the two extension-button icons are deferred; every other one comes straight from
        // the proxy.
        if (which == SP_ToolBarHorizontalExtensionButton
            || which == SP_ToolBarVerticalExtensionButton)
            return QIcon(new StandardIconOnUse(baseStyle(), which));
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

} // namespace

void useDeferredIconStyle()
{
    // The check keeps repeated calls from wrapping the proxy in another proxy.
    if (!dynamic_cast<DeferredIconStyle *>(QApplication::style()))
        QApplication::setStyle(new DeferredIconStyle(*QApplication::style()));
}
