#include "imagecontrol.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

ImageControl::ImageControl(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    m_canvas.setChangedCallback([this] { update(); });
    // Drawn at the screen's ratio from the start, so that a dense screen does
    // not draw the board twice.
    m_canvas.setDevicePixelRatio(devicePixelRatioF());
}

void ImageControl::setOverlay(const overlay::Shapes& shapes)
{
    if (shapes == m_overlay)
        return;
    m_overlay = shapes;
    update();
}

void ImageControl::paintEvent(QPaintEvent*)
{
    // A window moved to a screen of another ratio is painted anew: the canvas
    // then draws everything again at that ratio.
    m_canvas.setDevicePixelRatio(devicePixelRatioF());
    if (m_canvas.image().isNull())
        return;
    QPainter p(this);
    p.drawImage(QPoint(0, 0), m_canvas.image());
    overlay::paint(p, m_overlay);
}

void ImageControl::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    Q_EMIT mouseDown(event->button(), event->modifiers(), pos.x(), pos.y());
    event->accept();
}

void ImageControl::keyPressEvent(QKeyEvent* event)
{
    Q_EMIT keyDown(event->key(), event->modifiers());
    event->accept();
}

void ImageControl::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    Q_EMIT focusChanged(true);
}

void ImageControl::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    Q_EMIT focusChanged(false);
}
