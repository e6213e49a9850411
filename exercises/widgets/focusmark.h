#pragma once

#include <QRgb>

#include <initializer_list>

class QPushButton;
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

// Gives the buttons of `window` the mark; the style that draws it lives as
// long as the window.
void wear(QWidget* window, std::initializer_list<QPushButton*> buttons);

}
