#pragma once

class QEvent;
class QWidget;

// Some window managers give every window a minimise button, whatever it asks
// for. A game window minimised while the menu is hidden (or blocked) would
// leave a child with no way back where there is no task bar, so it never stays
// so: called from a window's changeEvent, this undoes a minimising at once
// and gives the window the keyboard back.
void undoMinimising(QWidget* window, const QEvent* event);
