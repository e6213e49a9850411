#include "x11activation.h"

#include "singleinstance.h"

#include <QGuiApplication>
#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace
{

// The 0 has the server create a missing atom, so a valid result does not show that a window
// manager supports it.
xcb_atom_t internAtom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* reply
        = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// A connection of the game's own to the X server Qt uses, made at the first
// request and kept for the run: the server's time is read from its events,
// which on Qt's connection Qt's own reader would take.
class Activation
{
public:
    ~Activation()
    {
        if (m_c)
            xcb_disconnect(m_c);
    }

    bool activate(xcb_window_t window)
    {
        if (!connected() || !prepare(window))
            return false;
        xcb_client_message_event_t message {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = m_activeWindow;
        message.data.data32[0] = 1; // asked for by the application itself
        message.data.data32[1] = serverTime();
        message.data.data32[2] = XCB_NONE;
        // Checked, so that the request has been handled when this returns.
        xcb_generic_error_t* error = xcb_request_check(m_c,
            xcb_send_event_checked(m_c, 0, m_root,
                XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                reinterpret_cast<const char*>(&message)));
        const bool refused = error != nullptr;
        std::free(error);
        return !refused && !xcb_connection_has_error(m_c);
    }

private:
    bool connected()
    {
        if (m_c && !xcb_connection_has_error(m_c))
            return true;
        // A connection that failed is not tried again: the server Qt uses is gone too.
        if (m_tried)
            return false;
        m_tried = true;
        const QByteArray display = SingleInstance::connectedX11Display();
        m_c = xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
        return !xcb_connection_has_error(m_c);
    }

    // The root window of the window's screen, with the probe window on it.
    bool prepare(xcb_window_t window)
    {
        xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, window), nullptr);
        const xcb_window_t root = geometry ? geometry->root : xcb_window_t(XCB_NONE);
        std::free(geometry);
        if (root == XCB_NONE)
            return false;
        if (root == m_root)
            return true;
        if (m_probe != XCB_NONE)
            xcb_destroy_window(m_c, m_probe);
        m_root = root;
        m_activeWindow = internAtom(m_c, "_NET_ACTIVE_WINDOW");
        if (m_activeWindow == XCB_ATOM_NONE) {
            m_root = XCB_NONE;
            return false;
        }
        // A window of our own whose property changes tell the server's time.
        m_probe = xcb_generate_id(m_c);
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(m_c, 0, m_probe, m_root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
            XCB_CW_EVENT_MASK, &mask);
        return !xcb_connection_has_error(m_c);
    }

    // The server's time of now: the time stamp of a property change on the
    // probe window. The connection is ours alone, so no other reader takes the event.
    // Only the change made here counts: a window manager may set properties of its
    // own on the new window (kwin records its creation time), and the notice of
    // that change tells a time long past.
    xcb_timestamp_t serverTime()
    {
        xcb_change_property(m_c, XCB_PROP_MODE_APPEND, m_probe, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
        xcb_flush(m_c);
        xcb_timestamp_t time = XCB_CURRENT_TIME;
        while (xcb_generic_event_t* event = xcb_wait_for_event(m_c)) {
            const auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event);
            const bool found = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && notify->window == m_probe
                && notify->atom == XCB_ATOM_WM_NAME;
            if (found)
                time = notify->time;
            std::free(event);
            if (found)
                break;
        }
        return time;
    }

    xcb_connection_t* m_c = nullptr;
    bool m_tried = false;
    xcb_window_t m_root = XCB_NONE;
    xcb_window_t m_probe = XCB_NONE;
    xcb_atom_t m_activeWindow = XCB_ATOM_NONE;
};

}

bool activateOnX11(QWidget& window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window.isVisible())
        return false;
    static Activation activation;
    return activation.activate(static_cast<xcb_window_t>(window.winId()));
}
