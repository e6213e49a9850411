#include "characterwindow.h"

#include <QPainter>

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
    m_image = image;
    if (size() != image.size())
        setFixedSize(image.size());
    // Without a compositing window manager per-pixel alpha is not honoured;
    // the shape keeps the window to the silhouette either way.
    // An empty region would lift the mask altogether, so a wholly clear frame
    // keeps a single corner pixel.
    const QRegion shape = mask.isEmpty() ? QRegion(0, 0, 1, 1) : mask;
    // Most frames of a resting character share their outline: the window
    // system is only asked again when it changes.
    if (shape != this->mask())
        setMask(shape);
    update();
}

void CharacterWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.drawImage(0, 0, m_image);
}
