#include "x11move.h"

#include <QGuiApplication>
#include <QPoint>
#include <QWidget>

#include <cstdint>
#include <cstdlib>
#include <xcb/xcb.h>

namespace
{
// Qt's own connection to the X server, when the window is on one.
xcb_connection_t* connectionFor(QWidget& window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window.windowHandle())
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    return c && !xcb_connection_has_error(c) ? c : nullptr;
}
}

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
    const uint32_t values[] = { static_cast<uint32_t>(static_cast<int32_t>(device.x())),
        static_cast<uint32_t>(static_cast<int32_t>(device.y())) };
    xcb_configure_window(
        c, static_cast<xcb_window_t>(window.winId()), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    xcb_flush(c);
    return true;
}
