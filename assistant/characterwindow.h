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

    // Shows a frame; `mask` is the part of it that stays visible.
    void setFrame(const QImage& image, const QRegion& mask);
    const QImage& frame() const { return m_image; }
    // The part of the window the window system shows and hands the mouse to.
    const QRegion& shape() const { return m_shape; }

Q_SIGNALS:
    // The character was right-clicked (or its menu key pressed) at a screen point.
    void menuRequested(const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QImage m_image;
    QRegion m_shape;
};
