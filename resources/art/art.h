#pragma once

#include <QString>

// The game's built-in pictures live in the Qt resources of the kletomir_art library:
// ":/pictures/1.png" ... ":/pictures/9.png" (32 x 32 with transparency),
// ":/glyphs/restart.png", ":/glyphs/check.png" and ":/icons/kletomir.png".
namespace art
{

inline constexpr int pictureCount = 9;

// The resource path of picture `number` (1 ... pictureCount); empty for any other number.
QString picturePath(int number);

}
