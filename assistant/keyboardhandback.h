#pragma once

class QWidget;

// A window that never takes the keyboard (the character's, a hint balloon) is
// given it all the same where the window system activates every window it maps
// and offers no way to refuse, as a Wayland compositor does: the child's arrow
// keys then went to the character and did nothing. Such a window hands the
// keyboard back at once: the window the child was typing in becomes Qt's active
// window again (its focus frame shows), and the keys the compositor still sends
// to this window go on to that window's focused widget.
namespace keyboardhandback
{

enum class When {
    // Where the platform is Wayland; on X11 these windows never get the keyboard.
    OnWayland,
    // On any platform: for tests on a platform that activates windows on request.
    Always,
};

// Installs the hand-back on `window` for as long as the window lives.
void install(QWidget* window, When when = When::OnWayland);

// The window the child types in, if one is shown: the modal one, else the last
// window that had the keyboard and takes it, else any shown window that takes it.
QWidget* typingWindow(const QWidget* except);

}
