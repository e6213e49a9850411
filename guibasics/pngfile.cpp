/*
 * Reads PNG pictures from a path or from memory through one shared routine, which fixes the format
 * and checks the size before and after decoding.
 */
#include "pngfile.h"

#include <QBuffer>
#include <QImageReader>

#include <cstring>

namespace
{

QImage readWith(QImageReader& reader, const QSize& size, QString* error)
{
    // Nor ask the image plugins: probing would load every one installed.
    reader.setAutoDetectImageFormat(false);
    // An invalid size, as readPng() passes, turns both size checks off.
    if (size.isValid() && reader.size() != size) {
        if (error)
            *error = reader.errorString();
        return {};
    }
    QImage image;
    if (!reader.read(&image) || (size.isValid() && image.size() != size)) {
        if (error)
            *error = reader.errorString();
        return {};
    }
    return image;
}

}

QImage readPng(const QString& path, QString* error)
{
    QImageReader reader(path, "png");
    return readWith(reader, QSize(), error);
}

QImage decodePng(const QByteArray& png, QSize size)
{
    static const char Signature[8] = { '\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n' };
    // The length test comes first so that memcmp() stays inside a short array.
    if (png.size() < 8 || std::memcmp(png.constData(), Signature, 8) != 0)
        return {};
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    // The reader only borrows the buffer, which must outlive it.
    QImageReader reader(&buffer, "png");
    return readWith(reader, size, nullptr);
}
