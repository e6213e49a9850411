#pragma once

#include "accessibleitems.h"
#include "canvas.h"
#include "overlay.h"

#include <QWidget>

#include <functional>

// An image control: shows a picture painted from its owner's state, unscaled from
// the top-left corner, with an overlay of frames and marks painted over it (the
// picture itself never sees them), and reports mouse presses in its own (logical)
// pixels. When it takes the keyboard it reports the keys too. A screen reader sees
// it as a list of the items its painter describes. The picture is painted at the
// device pixel ratio of the screen the control is shown on, when it is shown
// after the state or the ratio changed.
class ImageControl : public QWidget
{
    Q_OBJECT

public:
    // Paints the whole picture from the owner's state on a new canvas at the
    // control's ratio.
    using Painter = std::function<void(Canvas&)>;

    explicit ImageControl(QWidget* parent = nullptr);

    // From now on the control shows what `painter` paints.
    void setPainter(Painter painter);
    // The state the picture is painted from has changed: it is painted again
    // before it is next shown.
    void stateChanged();
    // The picture as the control shows it now: painted first if the state or the
    // ratio has changed since it was last painted. Empty before there is a painter.
    const Canvas& canvas() const;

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
    void announceCurrent();

    Painter m_painter;
    // The last painting; stale once the state changed.
    mutable Canvas m_canvas;
    mutable bool m_stale = false;

    overlay::Shapes m_overlay;
    AccessibleItems m_items;
};
