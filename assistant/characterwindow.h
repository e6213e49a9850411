#pragma once

#include <QImage>
#include <QWidget>

// The character's own top-level window: no frame, always on top, never
// taking the keyboard focus. Only the opaque pixels of the current frame are
// drawn and take the mouse; the rest of the window is cut away.
class CharacterWindow : public QWidget
{
    Q_OBJECT

public:
    CharacterWindow();

    // Shows a frame; `mask` is the part of it that stays visible, in the
    // picture's own pixels. A picture whose devicePixelRatio is above 1 (drawn
    // for a dense screen) covers the window's logical size, and its mask is
    // given to the window system at the device's resolution where it takes
    // one (X11), not in logical pixels.
    void setFrame(const QImage& image, const QRegion& mask);
    const QImage& frame() const { return m_image; }
    // The part of the window the window system shows and hands the mouse to, in
    // the pixels of the frame's picture (device pixels).
    const QRegion& shape() const { return m_shape; }

Q_SIGNALS:
    // The character was right-clicked (or its menu key pressed) at a screen point.
    void menuRequested(const QPoint& globalPos);
    // The window came onto a screen of another device pixel ratio.
    void devicePixelRatioChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;

private:
    void applyShape(const QRegion& shape, qreal ratio);
    // Hands a new shape to the window system, once.
    void applyDueShape();

    QImage m_image;
    QRegion m_shape;
    qreal m_shapeRatio = 1;
    qreal m_knownRatio = 0;
    bool m_nativeShape = false;
    bool m_shapeDue = false;
};
