#include "characterwindow.h"

#include "keyboardhandback.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <cmath>
#include <vector>

#include <xcb/shape.h>
#include <xcb/xcb.h>

namespace
{

// A region in device pixels brought to logical pixels, each rectangle grown to
// whole logical pixels, for window systems that take a shape only in those.
QRegion logicalRegion(const QRegion& device, qreal ratio)
{
    QRegion logical;
    for (const QRect& r : device) {
        const int left = int(std::floor(r.left() / ratio));
        const int top = int(std::floor(r.top() / ratio));
        const int right = int(std::ceil((r.right() + 1) / ratio));
        const int bottom = int(std::ceil((r.bottom() + 1) / ratio));
        logical += QRect(left, top, right - left, bottom - top);
    }
    return logical;
}

}

// The window manager is left out on X11: a managing window manager puts the
// window into a frame of its own and copies each new shape to that frame only
// when told of it, so for a moment the frame's old outline shows black round
// the new picture. Stacked by the window system, the window stays above the
// managed ones.
CharacterWindow::CharacterWindow()
    : QWidget(nullptr,
        Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
            | Qt::NoDropShadowWindowHint | Qt::X11BypassWindowManagerHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    setFocusPolicy(Qt::NoFocus);
    keyboardhandback::install(this);
}

void CharacterWindow::setFrame(const QImage& image, const QRegion& mask)
{
    // In the format of the window's own buffer the picture is copied as it is;
    // in any other it would be converted on every paint.
    m_image = image.format() == QImage::Format_ARGB32_Premultiplied
        ? image
        : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QSize logical = (QSizeF(m_image.size()) / m_image.devicePixelRatio()).toSize();
    if (size() != logical)
        setFixedSize(logical);
    // Without a compositing window manager per-pixel alpha is not honoured;
    // the shape keeps the window to the silhouette either way.
    // An empty region would lift the mask altogether, so a wholly clear frame
    // keeps a single corner pixel.
    const QRegion shape = mask.isEmpty() ? QRegion(0, 0, 1, 1) : mask;
    // The shape is given to the window system only, not to the widget: a
    // widget mask would clip every paint to a region of many rectangles, which
    // Qt fills span by span on its thread pool instead of copying the picture.
    // Most frames of a resting character share their outline, so the window
    // system is only asked again when it changes.
    if (!windowHandle())
        create();
    const qreal ratio = m_image.devicePixelRatio();
    if (shape == m_shape && ratio == m_shapeRatio) {
        update();
        return;
    }
    m_shape = shape;
    m_shapeRatio = ratio;
    m_shapeDue = true;
    // A new outline goes out with the picture it belongs to: it is handed on
    // while that picture is painted, after Qt has waited for the window
    // system to take the previous one and before the new one is sent, so
    // the window system gets both at once and never shows one without the
    // other.
    if (isVisible())
        repaint();
    // Not painted (hidden, or not on the screen yet): nothing shows meanwhile.
    applyDueShape();
}

void CharacterWindow::applyDueShape()
{
    if (!m_shapeDue)
        return;
    m_shapeDue = false;
    applyShape(m_shape, m_shapeRatio);
}

void CharacterWindow::applyShape(const QRegion& shape, qreal ratio)
{
    m_shape = shape;
    m_shapeRatio = ratio;
    if (ratio == 1) {
        if (m_nativeShape)
            windowHandle()->setMask(QRegion());
        m_nativeShape = false;
        windowHandle()->setMask(shape);
        return;
    }
    // Qt takes a window's shape in logical pixels and enlarges it, a staircase
    // of ratio-sized steps; X11 takes it in device pixels, as the frame has it.
    auto* x11 = QGuiApplication::platformName() == QLatin1String("xcb")
        ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
        : nullptr;
    if (x11 && x11->connection()) {
        if (!m_nativeShape)
            windowHandle()->setMask(QRegion());
        std::vector<xcb_rectangle_t> rects;
        rects.reserve(std::size_t(shape.rectCount()));
        for (const QRect& r : shape)
            rects.push_back(
                { qint16(r.x()), qint16(r.y()), quint16(std::max(0, r.width())), quint16(std::max(0, r.height())) });
        xcb_shape_rectangles(x11->connection(), XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_UNSORTED,
            xcb_window_t(winId()), 0, 0, quint32(rects.size()), rects.data());
        // Not flushed here: it goes out with the picture painted now, or with
        // whatever Qt sends next when nothing is painted.
        m_nativeShape = true;
        return;
    }
    windowHandle()->setMask(logicalRegion(shape, ratio));
}

bool CharacterWindow::event(QEvent* event)
{
    // Moved to another screen: a new ratio asks for other pictures.
    if (event->type() == QEvent::ScreenChangeInternal || event->type() == QEvent::Show) {
        const qreal ratio = devicePixelRatioF();
        if (m_knownRatio != 0 && ratio != m_knownRatio) {
            m_knownRatio = ratio;
            Q_EMIT devicePixelRatioChanged();
        }
        m_knownRatio = ratio;
    }
    return QWidget::event(event);
}

void CharacterWindow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (!QRect(QPoint(0, 0), m_image.size()).contains(event->rect()))
        painter.fillRect(rect(), Qt::transparent);
    painter.drawImage(0, 0, m_image);
    applyDueShape();
}

void CharacterWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    Q_EMIT menuRequested(event->globalPosition().toPoint());
}

// The right button is taken on its press above; the menu key comes here.
void CharacterWindow::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    if (event->reason() != QContextMenuEvent::Mouse)
        Q_EMIT menuRequested(event->globalPos());
}
