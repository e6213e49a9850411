#pragma once

class QWidget;

// Asks an X11 window manager to make `window` the active window, on behalf of
// a user who has just asked for it (the game started a second time). Qt's own
// request carries the time of the last input this game received, which a
// window manager that prevents focus stealing (GNOME's) takes as old and
// refuses while another program has been used since. This request carries the
// X server's time of now instead. Returns false where the platform is not X11
// or the server cannot be reached; nothing is changed then.
bool activateOnX11(QWidget& window);
