/*
 * Activates a window by sending a _NET_ACTIVE_WINDOW client message to the X root window over a
 * short-lived xcb connection of its own. The atom is looked up first, then a throwaway window
 * yields the server's current time, and the message stamped with it is sent and checked before the
 * connection closes.
 */
#include "x11activation.h"

#include <QGuiApplication>
#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace
{

// xcb_connect returns an object even when connecting fails, and that one has to be released with
// xcb_disconnect too.
struct ConnectionCloser {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};
using Connection = std::unique_ptr<xcb_connection_t, ConnectionCloser>;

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

// The server's time of now: the time stamp of a property change on a window
// of our own. The connection is ours alone, so no other reader takes the event.
xcb_timestamp_t serverTime(xcb_connection_t* c, xcb_window_t root)
{
    const xcb_window_t probe = xcb_generate_id(c);
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, 0, probe, root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
        XCB_CW_EVENT_MASK, &mask);
    // Appending zero bytes changes nothing but still makes the server send a PropertyNotify event.
    xcb_change_property(c, XCB_PROP_MODE_APPEND, probe, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
    // Without the flush the requests could stay in the client's buffer and the wait below would
    // never end.
    xcb_flush(c);
    xcb_timestamp_t time = XCB_CURRENT_TIME;
    // Other events are freed and passed over; a broken connection gives null, and the time stays
    // XCB_CURRENT_TIME.
    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        const bool found = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY;
        if (found)
            time = reinterpret_cast<xcb_property_notify_event_t*>(event)->time;
        std::free(event);
        if (found)
            break;
    }
    xcb_destroy_window(c, probe);
    return time;
}

}

bool activateOnX11(QWidget& window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window.isVisible())
        return false;
    int screenNumber = 0;
    const Connection c(xcb_connect(nullptr, &screenNumber));
    if (!c || xcb_connection_has_error(c.get()))
        return false;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c.get()));
    // A display of ":0.1" gives screenNumber 1, so the iterator moves one step, to the second
    // screen.
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem)
        return false;
    const xcb_window_t root = screens.data->root;
    const xcb_atom_t activeWindow = internAtom(c.get(), "_NET_ACTIVE_WINDOW");
    if (activeWindow == XCB_ATOM_NONE)
        return false;

    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(window.winId());
    message.type = activeWindow;
    message.data.data32[0] = 1; // asked for by the application itself
    message.data.data32[1] = serverTime(c.get(), root);
    message.data.data32[2] = XCB_NONE;
    // Checked, so that the request has been handled before the connection closes.
    xcb_generic_error_t* error = xcb_request_check(c.get(),
        xcb_send_event_checked(c.get(), 0, root,
            XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
            reinterpret_cast<const char*>(&message)));
    // No error means the server took the request, not that the window manager activated the
    // window.
    const bool refused = error != nullptr;
    std::free(error);
    return !refused && !xcb_connection_has_error(c.get());
}
