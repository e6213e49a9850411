/*
 * Encodes an image in memory by saving it through a QBuffer.
 */
#include "images.h"

#include <QBuffer>

QByteArray encodedImage(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}
