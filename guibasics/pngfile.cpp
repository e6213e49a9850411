#include "pngfile.h"

#include <QImageReader>

QImage readPng(const QString& path, QString* error)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    if (image.isNull() && error)
        *error = reader.errorString();
    return image;
}
