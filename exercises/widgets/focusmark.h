#pragma once

#include <QRgb>

#include <initializer_list>

class QPainter;
class QPushButton;
class QRect;
class QWidget;

// The keyboard's place on a game window, drawn so that a child sees it from
// afar: a thick orange frame just inside the focused button's edge, in place of
// the style's faint line.
namespace focusmark
{

constexpr QRgb Colour = qRgb(255, 128, 0);
constexpr int Width = 3;
// Pixels between the button's edge and the frame.
constexpr int Inset = 2;

// Paints the mark with its outer edge on `outer`.
void paint(QPainter& painter, const QRect& outer);

// Paints the mark around `around`, the inset's distance outside it: for a control
// too low for the mark inside (a radio button's row is as high as its caption), on
// the window beneath it.
void paintAround(QPainter& painter, const QRect& around);

// Gives the buttons of `window` the mark; the style that draws it lives as
// long as the window.
void wear(QWidget* window, std::initializer_list<QPushButton*> buttons);

}
