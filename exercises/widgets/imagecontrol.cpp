/*
 * Shows a picture with an overlay on top, passes presses, keys and focus changes on as signals,
 * and presents the picture to screen readers as a list. The owner supplies a painter, which runs
 * lazily inside canvas() when the state is stale or the screen's ratio differs; a new overlay
 * needs a repaint but no new picture. The accessible side keeps no copy of the items: its
 * interfaces read the control's current list on each question. Replacing that list sends the
 * events that tell a reader what differs, and focus events follow the current item while the
 * control has the keyboard.
 */
#include "imagecontrol.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace
{

// One item of an image control, by its index: it reads the control's item of that
// index whenever asked, so it follows the control's changes and is invalid once the
// control has fewer items.
class ImageItemInterface : public QAccessibleInterface
{
public:
    ImageItemInterface(ImageControl* control, int index)
        : m_control(control)
        , m_index(index)
    {
    }

    // The guarded pointer turns null when the control is destroyed, so an interface a reader still
    // holds turns invalid instead of touching a dead widget.
    bool isValid() const override { return m_control && m_index < m_control->accessibleItems().size(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_control ? m_control->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_control.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        // Only the name is answered; other kinds of text, and an item that no longer exists, give
        // an empty string.
        return t == QAccessible::Name && isValid() ? item().name : QString();
    }
    void setText(QAccessible::Text, const QString&) override { }

    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        // Items keep their rectangles in the control's own pixels, while accessibility asks for
        // screen positions. Only the corner is mapped, as the size is the same in both.
        const QRect local = item().rect;
        return QRect(m_control->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QAccessible::State state() const override
    {
        QAccessible::State st;
        // This check must come before item(), which indexes the list without a bounds check of its
        // own.
        if (!isValid()) {
            st.invalid = true;
            return st;
        }
        const AccessibleItem& it = item();
        st.invisible = !m_control->isVisible();
        st.focusable = m_control->focusPolicy() != Qt::NoFocus;
        // An item counts as focused only while the control itself has the keyboard, so a current
        // item in an unfocused control is not reported as focused.
        st.focused = it.current && m_control->hasFocus();
        st.selectable = true;
        st.selected = it.chosen;
        return st;
    }

private:
    const AccessibleItem& item() const { return m_control->accessibleItems()[m_index]; }

    QPointer<ImageControl> m_control;
    int m_index;
};

// An image control as a list of the items its painter describes.
class ImageControlInterface : public QAccessibleWidget
{
public:
    explicit ImageControlInterface(ImageControl* control)
        : QAccessibleWidget(control, QAccessible::List)
    {
    }

    ~ImageControlInterface() override
    {
        // The item interfaces have no QObject behind them whose destruction would remove them from
        // Qt's registry, so the list that registered them deletes them by id.
        for (const QAccessible::Id id : std::as_const(m_children))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return int(control()->accessibleItems().size()); }

    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // Each index gets one interface, made on first request and registered with Qt, which owns
        // it from then on; just the id is kept here. An entry stays when the list shrinks: its
        // interface turns invalid, and serves again if the list grows back past that index.
        auto found = m_children.constFind(index);
        if (found != m_children.cend())
            return QAccessible::accessibleInterface(*found);
        QAccessibleInterface* item = new ImageItemInterface(control(), index);
        m_children.insert(index, QAccessible::registerAccessibleInterface(item));
        return item;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Searches the interfaces handed out so far. One whose index now lies past the end of the
        // list is no longer a child, so it gives -1 like a stranger.
        for (auto it = m_children.cbegin(); it != m_children.cend(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key() < childCount() ? it.key() : -1;
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QPoint local = control()->mapFromGlobal(QPoint(x, y));
        const AccessibleItems& items = control()->accessibleItems();
        // Where rectangles overlap, the item earliest in the list wins.
        for (int i = 0; i < items.size(); ++i)
            if (items[i].rect.contains(local))
                return child(i);
        return nullptr;
    }

    QAccessibleInterface* focusChild() const override
    {
        if (control()->hasFocus()) {
            const AccessibleItems& items = control()->accessibleItems();
            for (int i = 0; i < items.size(); ++i)
                if (items[i].current)
                    return child(i);
        }
        // Without keyboard focus or a current item, the usual widget answer applies.
        return QAccessibleWidget::focusChild();
    }

private:
    ImageControl* control() const { return static_cast<ImageControl*>(widget()); }

    mutable QHash<int, QAccessible::Id> m_children;
};

QAccessibleInterface* imageControlInterface(const QString& className, QObject* object)
{
    // Qt offers a class name with the object; the name match is what makes the static_cast valid.
    // Null leaves other objects to other factories.
    if (className == QLatin1String("ImageControl") && object && object->isWidgetType())
        return new ImageControlInterface(static_cast<ImageControl*>(object));
    return nullptr;
}

// Index of the first item marked current, or -1 when there is none.
int currentIndex(const AccessibleItems& items)
{
    for (int i = 0; i < items.size(); ++i)
        if (items[i].current)
            return i;
    return -1;
}

}

ImageControl::ImageControl(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // The static initialiser runs once, with the first control built, and that one factory serves
    // all later ones.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(imageControlInterface);
        return true;
    }();
    Q_UNUSED(factoryInstalled)
}

void ImageControl::setPainter(Painter painter)
{
    m_painter = std::move(painter);
    stateChanged();
}

void ImageControl::stateChanged()
{
    // Nothing is painted here: several changes in a row cost one painting, done when canvas() is
    // next asked.
    m_stale = true;
    update();
}

const Canvas& ImageControl::canvas() const
{
    // A window moved to a screen of another ratio paints its picture anew at that ratio.
    const qreal ratio = devicePixelRatioF();
    if (m_stale || ratio != m_canvas.devicePixelRatio()) {
        // The painter works on a new canvas with the ratio already set, so nothing of the previous
        // picture shows through. The result is then kept, and repaints at the same ratio reuse it
        // until the state changes.
        Canvas fresh;
        fresh.setDevicePixelRatio(ratio);
        if (m_painter)
            m_painter(fresh);
        m_canvas = std::move(fresh);
        m_stale = false;
    }
    return m_canvas;
}

void ImageControl::setAccessibleItems(const AccessibleItems& items)
{
    if (items == m_items)
        return;
    // The new list is in place before any event goes out, because a reader may query the items
    // while handling one. It is also stored when accessibility is inactive, so a reader started
    // later finds it up to date.
    const AccessibleItems before = std::exchange(m_items, items);
    if (!QAccessible::isActive())
        return;
    if (before.size() != m_items.size()) {
        QAccessibleEvent reorder(this, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&reorder);
    }
    // Only indexes present in both lists are compared; added or removed items are covered by the
    // reorder event above.
    for (int i = 0; i < std::min(before.size(), m_items.size()); ++i) {
        if (before[i].name != m_items[i].name) {
            QAccessibleEvent named(this, QAccessible::NameChanged);
            named.setChild(i);
            QAccessible::updateAccessibility(&named);
        }
        // These flags say which states changed, not their new values. If the current mark moves
        // from item 2 to item 5, both get a focused change, and the reader asks state() for the
        // rest.
        QAccessible::State changed;
        changed.selected = before[i].chosen != m_items[i].chosen;
        changed.focused = before[i].current != m_items[i].current;
        if (changed.selected || changed.focused) {
            QAccessibleStateChangeEvent stated(this, changed);
            stated.setChild(i);
            QAccessible::updateAccessibility(&stated);
        }
    }
    // The current item is announced when it moved or when its name changed in place. The order of
    // the tests keeps before[current] in range: it is read only if the old list had its current
    // item at the same index.
    const int current = currentIndex(m_items);
    if (hasFocus() && current >= 0
        && (current != currentIndex(before) || before[current].name != m_items[current].name))
        announceCurrent();
}

// The reader follows the keyboard's place in the picture, as it follows a table's
// current cell.
void ImageControl::announceCurrent()
{
    const int current = currentIndex(m_items);
    // Checked again here because the call from focusInEvent arrives through a timer, by which time
    // the keyboard may have left or the items may have changed.
    if (!QAccessible::isActive() || !hasFocus() || current < 0)
        return;
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(current);
    QAccessible::updateAccessibility(&focus);
}

void ImageControl::setOverlay(const overlay::Shapes& shapes)
{
    if (shapes == m_overlay)
        return;
    // The picture is not marked stale, so moving a frame or a mark repaints the stored picture
    // without running the painter.
    m_overlay = shapes;
    update();
}

void ImageControl::paintEvent(QPaintEvent*)
{
    // Asking for the canvas may run the painter first, so the picture is brought up to date before
    // this widget's own QPainter is opened.
    const QImage& picture = canvas().image();
    if (picture.isNull())
        return;
    QPainter p(this);
    p.drawImage(QPoint(0, 0), picture);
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
    // Whatever the key, the event is accepted and does not travel on to the parent widget;
    // listeners of keyDown pick out the keys they want.
    event->accept();
}

void ImageControl::focusInEvent(QFocusEvent* event)
{
    // The base class handles the event first, then listeners are told, so they can refresh overlay
    // and items before the delayed announcement below.
    QWidget::focusInEvent(event);
    Q_EMIT focusChanged(true);
    // The control's own focus is announced after this handler; its current item
    // follows it, once the event loop is back.
    QTimer::singleShot(0, this, &ImageControl::announceCurrent);
}

void ImageControl::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    Q_EMIT focusChanged(false);
}
