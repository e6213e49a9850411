/*
 * Works on Qt's own X connection: it reads the pointer's position, moves a window in the server's
 * pixels, and logs raw pointer events so that the exact root position behind a mouse event can be
 * looked up later. The log begins with watch(), which installs a filter on the application; at()
 * then finds an entry by kind and time stamp and discards it with the older ones. Lookups
 * therefore have to follow the order of the events. Without a log or an X connection the functions
 * return false.
 */
#include "x11move.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPoint>
#include <QWidget>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

namespace
{
// Qt's own connection to the X server, when the window is on one.
xcb_connection_t* connectionFor(QWidget& window)
{
    // A widget without a native window of its own has no handle. It is turned away here because
    // winId() in the callers would create one.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window.windowHandle())
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    return c && !xcb_connection_has_error(c) ? c : nullptr;
}
}

// Waits for the server's answer. Either output may be null. With the pointer on another screen the
// result is false, yet the outputs have been written.
bool pointerOnX11(QWidget& window, QPoint* onScreen, QPoint* inWindow)
{
    xcb_connection_t* c = connectionFor(window);
    if (!c)
        return false;
    xcb_query_pointer_reply_t* reply
        = xcb_query_pointer_reply(c, xcb_query_pointer(c, static_cast<xcb_window_t>(window.winId())), nullptr);
    if (!reply)
        return false;
    const bool sameScreen = reply->same_screen != 0;
    if (onScreen)
        *onScreen = QPoint(reply->root_x, reply->root_y);
    if (inWindow)
        *inWindow = QPoint(reply->win_x, reply->win_y);
    std::free(reply);
    return sameScreen;
}

bool moveOnX11(QWidget& window, const QPoint& device)
{
    xcb_connection_t* c = connectionFor(window);
    if (!c)
        return false;
    // The values follow the order of the mask bits, X before Y. Going through int32_t keeps
    // negative positions: -5 is sent as 0xFFFFFFFB, which the server reads as signed.
    const uint32_t values[] = { static_cast<uint32_t>(static_cast<int32_t>(device.x())),
        static_cast<uint32_t>(static_cast<int32_t>(device.y())) };
    xcb_configure_window(
        c, static_cast<xcb_window_t>(window.winId()), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    // Without the flush the request could stay in xcb's buffer. True means that it was sent, not
    // that the window has moved.
    xcb_flush(c);
    return true;
}

namespace x11pointer
{
namespace
{

struct Logged {
    Kind kind;
    xcb_timestamp_t time;
    QPoint onScreen;
};

// Keeps the pointer events of Qt's connection as they come from the server, before
// Qt turns them into mouse events. The game takes them back in the same order.
class Log final : public QAbstractNativeEventFilter
{
public:
    explicit Log(xcb_connection_t* c)
    {
        // This reply belongs to xcb's cache and must not be freed. Opcode 0 marks the extension as
        // absent.
        const xcb_query_extension_reply_t* input = xcb_get_extension_data(c, &xcb_input_id);
        m_inputOpcode = input && input->present ? input->major_opcode : 0;
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit only marks events sent by another client: 0x84 becomes 4, a button press.
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_GE_GENERIC) {
            const auto* generic = static_cast<const xcb_ge_generic_event_t*>(message);
            if (m_inputOpcode == 0 || generic->extension != m_inputOpcode)
                return false;
            // Presses, releases and moves share one layout; positions are 16.16 fixed point.
            const auto* device = static_cast<const xcb_input_button_press_event_t*>(message);
            // For example, 0x00648000 is 100.5 and gives 100.
            const QPoint onScreen(device->root_x >> 16, device->root_y >> 16);
            switch (generic->event_type) {
            case XCB_INPUT_BUTTON_PRESS:
                keep({ Kind::Press, device->time, onScreen });
                break;
            case XCB_INPUT_BUTTON_RELEASE:
                keep({ Kind::Release, device->time, onScreen });
                break;
            case XCB_INPUT_MOTION:
                keep({ Kind::Motion, device->time, onScreen });
                break;
            default:
                break;
            }
        } else if (type == XCB_BUTTON_PRESS || type == XCB_BUTTON_RELEASE || type == XCB_MOTION_NOTIFY) {
            // Without the input extension Qt reads the core events (one layout for the three).
            const auto* core = static_cast<const xcb_button_press_event_t*>(message);
            const Kind kind
                = type == XCB_BUTTON_PRESS ? Kind::Press : (type == XCB_BUTTON_RELEASE ? Kind::Release : Kind::Motion);
            keep({ kind, core->time, QPoint(core->root_x, core->root_y) });
        }
        // False lets Qt handle the event as usual.
        return false;
    }

    // With Press 10, Motion 12 and Motion 15 logged, taking Motion 15 empties the log, so Motion
    // 12 can't be found afterwards. A failed search removes nothing.
    bool take(Kind kind, xcb_timestamp_t time, QPoint* onScreen)
    {
        for (auto it = m_events.begin(); it != m_events.end(); ++it) {
            if (it->kind == kind && it->time == time) {
                *onScreen = it->onScreen;
                m_events.erase(m_events.begin(), it + 1);
                return true;
            }
        }
        return false;
    }

private:
    // Far more than a drag leaves waiting; the oldest go first.
    static constexpr std::size_t Kept = 512;

    void keep(const Logged& event)
    {
        m_events.push_back(event);
        if (m_events.size() > Kept)
            m_events.pop_front();
    }

    uint8_t m_inputOpcode = 0;
    std::deque<Logged> m_events;
};

Log* theLog = nullptr;

}

void watch()
{
    if (theLog || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || xcb_connection_has_error(c))
        return;
    QCoreApplication* app = QCoreApplication::instance();
    theLog = new Log(c);
    app->installNativeEventFilter(theLog);
    // Gone with the application whose events it sees; a new application gets a new one.
    QObject::connect(app, &QObject::destroyed, [] {
        delete theLog;
        theLog = nullptr;
    });
}

bool at(Kind kind, unsigned long long timestamp, QPoint* onScreen)
{
    // X time stamps have 32 bits, so the wider value is cut to match: 4294967301 becomes 5.
    return theLog && theLog->take(kind, static_cast<xcb_timestamp_t>(timestamp), onScreen);
}

}
