#pragma once

class QWidget;

// Start-up measurement for tests and benchmarks: the first paint of the window
// prints "first-paint <ns>" (the monotonic clock) on standard error and the
// application quits (quitAfterMs later), so a script can time the way from exec
// to the first picture on screen.
void watchFirstPaint(QWidget* window, int quitAfterMs = 0);
