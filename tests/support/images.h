#pragma once

#include <QByteArray>
#include <QImage>

// The bytes of an image file in one of Qt's formats ("BMP", "PNG"), as Qt writes it.
QByteArray encodedImage(const QImage& image, const char* format);

inline QByteArray bmpOf(const QImage& image)
{
    return encodedImage(image, "BMP");
}

inline QByteArray pngOf(const QImage& image)
{
    return encodedImage(image, "PNG");
}

// A menu background of one colour at the menu's size (399 x 300), for tests that
// start the menu in a folder of their own.
inline QImage plainMenuBackground()
{
    QImage background(399, 300, QImage::Format_RGB32);
    background.fill(qRgb(60, 140, 90));
    return background;
}
