#include "densebackground.h"

#include <algorithm>
#include <vector>

namespace densebackground
{

QImage opaque(const QImage& picture)
{
    if (!picture.hasAlphaChannel())
        return picture;
    return picture.convertToFormat(QImage::Format_ARGB32).convertToFormat(QImage::Format_RGB32);
}

QImage forRatio(const QImage& background, qreal ratio)
{
    if (ratio == 1 || background.isNull() || !(ratio > 0))
        return background;
    const int width = background.width();
    const int height = background.height();
    // The key pixels become fully clear, so smoothing weighs only the shape's colours.
    // Without alpha (as the menu's picture is) each pixel is then opaque or
    // clear, the same bytes premultiplied or not.
    QImage keyed = background.convertToFormat(
        background.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < width; ++x)
            if ((line[x] & 0xffffff) == 0xffffff)
                line[x] = 0;
    }
    const QSize device(qRound(width * ratio), qRound(height * ratio));
    // Each step after the keying works in place: no second picture at the device's size.
    QImage premultiplied;
    if (keyed.format() != QImage::Format_ARGB32_Premultiplied)
        premultiplied = keyed.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage out = (premultiplied.isNull() ? keyed : premultiplied)
                     .scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    premultiplied = QImage();
    out.convertTo(QImage::Format_ARGB32);
    // Which picture pixel each device pixel lies on: the key decides by it alone.
    std::vector<int> column(std::size_t(device.width()));
    for (int x = 0; x < device.width(); ++x)
        column[std::size_t(x)] = std::min(int(x / ratio), width - 1);
    for (int y = 0; y < device.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        const auto* source = reinterpret_cast<const QRgb*>(keyed.constScanLine(std::min(int(y / ratio), height - 1)));
        for (int x = 0; x < device.width(); ++x) {
            const QRgb c = line[x];
            if (qAlpha(c) == 0) {
                line[x] = 0xffffffff;
                continue;
            }
            QRgb opaque = c | 0xff000000;
            // Inside the shape nothing is the key colour; beside it the shape's colour goes on.
            if ((opaque & 0xffffff) == 0xffffff && source[column[std::size_t(x)]] != 0)
                opaque = qRgb(0xfe, 0xfe, 0xfe);
            line[x] = opaque;
        }
    }
    // Every pixel is opaque now: the same bytes are the picture without alpha.
    out.reinterpretAsFormat(QImage::Format_RGB32);
    out.setDevicePixelRatio(ratio);
    return out;
}

QImage seeThrough(const QImage& shown)
{
    if (shown.isNull())
        return shown;
    const QImage source = shown.convertToFormat(QImage::Format_RGB32);
    QImage out = shown.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = source.width();
    const int height = source.height();
    const int reach = shown.devicePixelRatio() == 1 ? 0 : 1;
    auto key = [&](int x, int y) {
        return (reinterpret_cast<const QRgb*>(source.constScanLine(y))[x] & 0xffffff) == 0xffffff;
    };
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            bool clear = key(x, y);
            for (int ny = std::max(0, y - reach); clear && ny <= std::min(height - 1, y + reach); ++ny)
                for (int nx = std::max(0, x - reach); clear && nx <= std::min(width - 1, x + reach); ++nx)
                    clear = key(nx, ny);
            if (clear)
                line[x] = 0;
        }
    }
    out.setDevicePixelRatio(shown.devicePixelRatio());
    return out;
}

}
