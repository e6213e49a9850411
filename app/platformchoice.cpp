#include "platformchoice.h"

#include <QList>
#include <QtGlobal>

namespace platformchoice
{
namespace
{

// A platform entry is a plugin name with optional ":options".
QByteArray pluginName(const QByteArray& entry)
{
    const int colon = entry.indexOf(':');
    return colon < 0 ? entry : entry.left(colon);
}

bool isWaylandPlugin(const QByteArray& entry)
{
    const QByteArray name = pluginName(entry);
    return name == "wayland" || name.startsWith("wayland-");
}

bool isWaylandSession(const Session& s)
{
    return !s.waylandDisplay.isEmpty() || s.sessionType.compare("wayland", Qt::CaseInsensitive) == 0;
}

}

QByteArray platformToAskFor(const Session& session)
{
    if (session.platformArgument || !isWaylandSession(session))
        return {};
    if (session.qpaPlatform.isEmpty())
        return QByteArrayLiteral("xcb;wayland");

    // A list of plugins is tried in order; only a list that starts with Wayland is reordered.
    const QList<QByteArray> entries = session.qpaPlatform.split(';');
    if (!isWaylandPlugin(entries.first()))
        return {};
    QByteArray x11;
    QList<QByteArray> rest;
    for (const QByteArray& entry : entries) {
        if (x11.isEmpty() && pluginName(entry) == "xcb")
            x11 = entry;
        else if (!entry.isEmpty())
            rest.append(entry);
    }
    if (x11.isEmpty())
        x11 = QByteArrayLiteral("xcb");
    rest.prepend(x11);
    return rest.join(';');
}

bool hasPlatformArgument(int argc, const char* const* argv)
{
    // Qt reads "-platform name" and "--platform name"; the name is the next argument.
    for (int i = 1; i + 1 < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "-platform" || arg == "--platform")
            return true;
    }
    return false;
}

void choosePlatform(int argc, const char* const* argv)
{
    Session s;
    s.qpaPlatform = qgetenv("QT_QPA_PLATFORM");
    s.waylandDisplay = qgetenv("WAYLAND_DISPLAY");
    s.sessionType = qgetenv("XDG_SESSION_TYPE");
    s.platformArgument = hasPlatformArgument(argc, argv);
    const QByteArray wanted = platformToAskFor(s);
    if (!wanted.isEmpty())
        qputenv("QT_QPA_PLATFORM", wanted);
}

}
