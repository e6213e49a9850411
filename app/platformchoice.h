#pragma once

#include <QByteArray>

// The game places its windows at absolute positions, keeps the frog on top and
// shapes the menu: Wayland gives clients none of that, X11 (XWayland on a Wayland
// session) does. So on a Wayland session the X11 platform is asked for first, with
// native Wayland as the fallback when no X server is reachable.
namespace platformchoice
{

// What the choice looks at, read from the environment and the command line.
struct Session {
    QByteArray qpaPlatform; // QT_QPA_PLATFORM
    QByteArray waylandDisplay; // WAYLAND_DISPLAY
    QByteArray sessionType; // XDG_SESSION_TYPE
    bool platformArgument = false; // -platform on the command line, which wins over the environment
};

// The value to set QT_QPA_PLATFORM to, or an empty array to leave it as it is.
// Only a Wayland session (WAYLAND_DISPLAY set or XDG_SESSION_TYPE=wayland) is
// changed, and there only a platform nobody chose or one that starts with Wayland:
// X11 is put first ("xcb;wayland" when nothing was chosen). Offscreen, an explicit
// xcb and any other choice stay as they are.
QByteArray platformToAskFor(const Session& session);

// Whether argv names a platform (-platform or --platform followed by a name).
bool hasPlatformArgument(int argc, const char* const* argv);

// Reads the session from the environment and argv and sets QT_QPA_PLATFORM when
// platformToAskFor says so. Call before the QApplication is made.
void choosePlatform(int argc, const char* const* argv);

}
