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
