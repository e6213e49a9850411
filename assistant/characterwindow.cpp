#include "characterwindow.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>

CharacterWindow::CharacterWindow()
    : QWidget(nullptr,
        Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
            | Qt::NoDropShadowWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    setFocusPolicy(Qt::NoFocus);
}

void CharacterWindow::setFrame(const QImage& image, const QRegion& mask)
{
    // In the format of the window's own buffer the picture is copied as it is;
    // in any other it would be converted on every paint.
    m_image = image.format() == QImage::Format_ARGB32_Premultiplied
        ? image
        : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (size() != m_image.size())
        setFixedSize(m_image.size());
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
    const bool reshaped = shape != m_shape;
    if (reshaped) {
        m_shape = shape;
        windowHandle()->setMask(shape);
    }
    // The new outline and the new picture reach the window system one right
    // after the other: were the picture painted at the next update instead,
    // the new outline would show the old picture for a moment.
    if (reshaped && isVisible())
        repaint();
    else
        update();
}

void CharacterWindow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (!QRect(QPoint(0, 0), m_image.size()).contains(event->rect()))
        painter.fillRect(rect(), Qt::transparent);
    painter.drawImage(0, 0, m_image);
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
