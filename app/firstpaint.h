#pragma once

class QWidget;

// Start-up measurement. When the environment variable KLETOMIR_FIRST_PAINT is
// set, the first paint of the window prints "first-paint <ns>" (the monotonic
// clock) on standard error and the application quits, so a script can time
// the way from exec to the first picture on screen. Without it nothing happens.
void watchFirstPaint(QWidget* window);
