#include "imagecontrol.h"

#include <QMouseEvent>
#include <QPainter>

ImageControl::ImageControl(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    m_canvas.setChangedCallback([this] { update(); });
}

void ImageControl::paintEvent(QPaintEvent*)
{
    if (m_canvas.image().isNull())
        return;
    QPainter p(this);
    p.drawImage(QPoint(0, 0), m_canvas.image());
}

void ImageControl::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    Q_EMIT mouseDown(event->button(), event->modifiers(), pos.x(), pos.y());
    event->accept();
}
