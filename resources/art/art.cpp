/*
 * Maps valid picture numbers to resource paths, 9 to :/pictures/9.png.
 */
#include "art.h"

namespace art
{

QString picturePath(int number)
{
    if (number < 1 || number > pictureCount)
        return {};
    return QStringLiteral(":/pictures/%1.png").arg(number);
}

}
