#pragma once

#include "accessibleitems.h"
#include "canvas.h"
#include "overlay.h"

#include <QWidget>

// An image control: shows what is drawn on its canvas, unscaled from the top-left
// corner, with an overlay of frames and marks painted over it (the canvas itself
// never sees them), and reports mouse presses in its own (logical) pixels. When it
// takes the keyboard it reports the keys too. A screen reader sees it as a list of
// the items its painter describes. The canvas draws at the device pixel
// ratio of the screen the control is shown on.
class ImageControl : public QWidget
{
    Q_OBJECT

public:
    explicit ImageControl(QWidget* parent = nullptr);

    Canvas& canvas() { return m_canvas; }
    const Canvas& canvas() const { return m_canvas; }

    // Shapes in the image's logical pixels, painted after the image.
    void setOverlay(const overlay::Shapes& shapes);
    const overlay::Shapes& overlayShapes() const { return m_overlay; }

    // What a screen reader finds in the picture: the control is a list of these items,
    // kept up to date by whoever paints it (the items say what the picture and its
    // overlay show). The control's own name is its accessibleName.
    void setAccessibleItems(const AccessibleItems& items);
    const AccessibleItems& accessibleItems() const { return m_items; }

Q_SIGNALS:
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void keyDown(int key, Qt::KeyboardModifiers modifiers);
    void focusChanged(bool hasFocus);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    Canvas m_canvas;
    void announceCurrent();

    overlay::Shapes m_overlay;
    AccessibleItems m_items;
};
