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
