#pragma once

#include "imagelist.h"

#include <QColor>
#include <QImage>

// Test pictures of 32 x 32: a transparent ground with an opaque square of the
// picture's own colour from (4, 0) to (27, 27), so that a picture's top pixel row
// lies on its cell's top grid line and its transparent corner shows what is below.
inline QColor testPictureColor(int k)
{
    return QColor::fromHsv((k * 40) % 360, 255, 200);
}

// Pictures 1 .. count of that kind.
inline ImageList makeTestImageList(int count = ImageList::kPictureCount)
{
    ImageList list;
    for (int k = 0; k < count; ++k) {
        QImage img(32, 32, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        for (int y = 0; y < 28; ++y)
            for (int x = 4; x < 28; ++x)
                img.setPixelColor(x, y, testPictureColor(k));
        list.add(img);
    }
    return list;
}
