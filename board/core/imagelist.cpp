#include "imagelist.h"

#include "canvas.h"

#include <QImageReader>
#include <QPainter>

ImageList ImageList::fromResources()
{
    ImageList list;
    for (int i = 1; i <= kPictureCount; ++i) {
        const QString path = QStringLiteral(":/pictures/%1.png").arg(i);
        // Only Qt's own PNG reader: probing the content would load every image plugin
        // installed, a few milliseconds of the start-up.
        QImageReader reader(path, "png");
        reader.setAutoDetectImageFormat(false);
        const QImage img = reader.read();
        if (img.isNull()) {
            // A blank keeps the numbering of the pictures after it.
            list.m_errors.append(QStringLiteral("%1: %2").arg(path, reader.errorString()));
            QImage blank(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
            blank.fill(Qt::transparent);
            list.add(blank);
            continue;
        }
        list.add(img);
    }
    return list;
}

void ImageList::add(const QImage& image)
{
    QImage img = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (img.size() != QSize(kWidth, kHeight))
        img = img.scaled(kWidth, kHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_images.append(img);
}

QImage ImageList::image(int k) const
{
    if (k < 0 || k >= count())
        return QImage();
    return m_images.at(k);
}

void ImageList::Draw(Canvas& canvas, int x, int y, int k) const
{
    if (k < 0 || k >= count())
        return;
    canvas.drawImage(x, y, m_images.at(k));
}

QImage ImageList::bitmap(int k) const
{
    if (k < 0 || k >= count())
        return QImage();
    QImage out(kWidth, kHeight, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, m_images.at(k));
    return out;
}
