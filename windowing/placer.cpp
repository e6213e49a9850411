#include "placer.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace windowing
{

QMargins reportedFrame(const QWidget& window)
{
    if (!window.isVisible() || !window.windowHandle())
        return {};
    return knownFrame(window.windowHandle()->frameMargins());
}

QRect outerRect(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    return frame.contains(window.geometry()) ? frame : window.geometry();
}

QList<Monitor> monitors()
{
    QList<Monitor> list;
    for (const QScreen* screen : QGuiApplication::screens())
        list.append({ screen->geometry(), screen->availableGeometry(), screen->devicePixelRatio() });
    return list;
}

Placer::Placer(QWidget& window, QMargins* lastFrame)
    : QObject(&window)
    , m_window(window)
    , m_lastFrame(lastFrame)
{
    if (m_lastFrame)
        m_placement.setFrame(*m_lastFrame);
    window.installEventFilter(this);
}

void Placer::place(FramePlacement::Rule rule)
{
    watchHandle();
    if (const QMargins known = reportedFrame(m_window); !known.isNull())
        m_placement.setFrame(known);
    // Always by the client area: a window put by its outer corner before it is framed
    // is where the window manager says only once Qt hears of it, which can come after
    // the frame is known.
    m_window.setGeometry(
        QRect(m_placement.begin(std::move(rule), m_window.size(), m_placement.frame()), m_window.size()));
    checkFrame();
}

void Placer::standAt(QPoint topLeft)
{
    place([topLeft](QSize) { return topLeft; });
}

void Placer::checkFrame()
{
    std::optional<QPoint> client = m_placement.report(m_window.size(), reportedFrame(m_window));
    if (!client)
        client = m_placement.found(m_window.geometry().topLeft());
    if (m_lastFrame && !m_placement.frame().isNull())
        *m_lastFrame = m_placement.frame();
    // Qt's own idea of the frame can lag behind the platform's, so the window is
    // placed by its client area: the outer rectangle less the frame.
    if (client && m_window.geometry().topLeft() != *client)
        m_window.setGeometry(QRect(*client, m_window.size()));
}

// The platform can learn the frame with no event of the widget to say so: KDE's window
// manager leaves a dialog placed by its client area where it is, and the frame is
// known by the time the window is exposed.
void Placer::watchHandle()
{
    QWindow* handle = m_window.windowHandle();
    if (handle && handle != m_handle) {
        m_handle = handle;
        handle->installEventFilter(this);
    }
}

bool Placer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_handle && event->type() == QEvent::Expose)
        checkFrame();
    if (watched == &m_window) {
        switch (event->type()) {
        case QEvent::Show:
            watchHandle();
            checkFrame();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowActivate:
            checkFrame();
            break;
        case QEvent::Hide:
            // Minimised, the window keeps its placement; hidden, it stands where it is.
            if (!event->spontaneous())
                m_placement.end();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

}
