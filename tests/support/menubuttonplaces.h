#pragma once

#include <QRect>

#include <array>

// Where the main menu's four buttons stand, top to bottom: the menu's background
// picture keeps these places calm and never white for them.
inline const std::array<QRect, 4> menuButtonPlaces
    = { QRect(96, 72, 209, 33), QRect(96, 112, 209, 33), QRect(96, 168, 209, 33), QRect(96, 208, 209, 33) };
