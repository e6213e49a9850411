#include "imagelist.h"

#include "canvas.h"
#include "pngfile.h"

#include <QPainter>

#include <cmath>
#include <iterator>

namespace
{

QImage onWhite(const QImage& image)
{
    QImage out(image.size(), QImage::Format_RGB32);
    out.setDevicePixelRatio(image.devicePixelRatio());
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, image);
    return out;
}

}

QImage ImageList::Larger::at(int k, qreal ratio, bool white)
{
    // The smallest drawing that is at least as fine as the screen, or the largest.
    qreal scale = kLargerScales[std::size(kLargerScales) - 1];
    for (qreal s : kLargerScales) {
        if (s >= ratio) {
            scale = s;
            break;
        }
    }
    const int key = (k * 1000 + int(scale * 100)) * 2 + (white ? 1 : 0);
    auto found = images.constFind(key);
    if (found != images.constEnd())
        return *found;
    const QString path = pathPattern.arg(k + 1).arg(scale == 2.0 ? QStringLiteral("2") : QString::number(scale));
    QImage image = readPng(path).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int side = qRound(kWidth * scale);
    if (image.size() != QSize(side, side))
        image = QImage();
    if (!image.isNull()) {
        // A picture keeps its outermost logical pixel empty, as the 32 x 32 ones
        // do: it is drawn from the grid line at the cell's corner, and the
        // smoothed edge of a larger drawing would otherwise tint that line.
        const int ring = int(std::ceil(scale));
        // The reader may have set a ratio from the "@2x" name; the ring is cleared in pixels.
        image.setDevicePixelRatio(1);
        QPainter clear(&image);
        clear.setCompositionMode(QPainter::CompositionMode_Clear);
        clear.fillRect(QRect(0, 0, side, ring), Qt::transparent);
        clear.fillRect(QRect(0, side - ring, side, ring), Qt::transparent);
        clear.fillRect(QRect(0, 0, ring, side), Qt::transparent);
        clear.fillRect(QRect(side - ring, 0, ring, side), Qt::transparent);
        clear.end();
        image.setDevicePixelRatio(scale);
        if (white)
            image = onWhite(image);
    }
    images.insert(key, image);
    return image;
}

ImageList ImageList::fromResources()
{
    ImageList list;
    list.m_larger = std::make_shared<Larger>();
    list.m_larger->pathPattern = QStringLiteral(":/pictures/%1@%2x.png");
    for (int i = 1; i <= kPictureCount; ++i) {
        const QString path = QStringLiteral(":/pictures/%1.png").arg(i);
        QString error;
        const QImage img = readPng(path, &error);
        if (img.isNull()) {
            // A blank keeps the numbering of the pictures after it.
            list.m_errors.append(QStringLiteral("%1: %2").arg(path, error));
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
    canvas.drawImage(x, y, picture(k));
}

QImage ImageList::bitmap(int k) const
{
    if (k < 0 || k >= count())
        return QImage();
    return onWhite(m_images.at(k));
}

CanvasPicture ImageList::picture(int k) const
{
    if (k < 0 || k >= count())
        return {};
    if (!m_larger)
        return CanvasPicture(m_images.at(k));
    return CanvasPicture(m_images.at(k), [larger = m_larger, k](qreal ratio) { return larger->at(k, ratio, false); });
}

CanvasPicture ImageList::bitmapPicture(int k) const
{
    if (k < 0 || k >= count())
        return {};
    if (!m_larger)
        return CanvasPicture(bitmap(k));
    return CanvasPicture(bitmap(k), [larger = m_larger, k](qreal ratio) { return larger->at(k, ratio, true); });
}
