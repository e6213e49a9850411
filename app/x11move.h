#pragma once

class QPoint;
class QWidget;

// Moves a frameless top-level window so that its top-left corner lands on
// device pixel `device` of the X screen, through the connection Qt itself
// uses. Qt places windows in logical pixels, which at a ratio such as 1.5 reach
// only two device pixels of every three. Returns false where the platform is
// not X11 or the window has no native window yet; nothing is changed then.
bool moveOnX11(QWidget& window, const QPoint& device);

// Where the pointer is now in device pixels, on the X screen and from the
// window's top-left corner: Qt gives pointer positions in whole logical
// pixels. False where the platform is not X11 or the server does not answer.
bool pointerOnX11(QWidget& window, QPoint* onScreen, QPoint* inWindow);

// The pointer's input events as the X server sent them, in device pixels: Qt's
// mouse events carry the server's time stamp but only whole logical pixels, and
// asking the server where the pointer is now answers for now, not for an event
// that waited in the queue (on a busy machine the button can be up and the
// pointer gone on by the time its moves are handled).
namespace x11pointer
{

enum class Kind { Press, Release, Motion };

// Starts keeping the events, where the platform is X11; harmless again.
void watch();

// Where the pointer was on the X screen, in device pixels, at the event of the
// given kind and time stamp (QInputEvent::timestamp()). Events are asked for in
// the order Qt delivers them: the answer and every event before it are dropped.
// False when no such event was kept (not X11, or not watched yet).
bool at(Kind kind, unsigned long long timestamp, QPoint* onScreen);

}
