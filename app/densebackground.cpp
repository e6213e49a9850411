#include "densebackground.h"

#include <algorithm>

namespace densebackground
{

QImage forRatio(const QImage& background, qreal ratio)
{
    if (ratio == 1 || background.isNull() || !(ratio > 0))
        return background;
    // The key pixels become fully clear, so smoothing weighs only the shape's colours.
    QImage keyed = background.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < keyed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x)
            if ((line[x] & 0xffffff) == 0xffffff)
                line[x] = 0;
    }
    const QSize device(qRound(background.width() * ratio), qRound(background.height() * ratio));
    const QImage smooth = keyed.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                              .scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_ARGB32);
    QImage out(device, QImage::Format_RGB32);
    for (int y = 0; y < device.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(smooth.constScanLine(y));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        // Which picture pixel this device pixel lies on: the key decides by it alone.
        const int sy = std::min(int(y / ratio), background.height() - 1);
        const auto* source = reinterpret_cast<const QRgb*>(keyed.constScanLine(sy));
        for (int x = 0; x < device.width(); ++x) {
            const int sx = std::min(int(x / ratio), background.width() - 1);
            const bool key = source[sx] == 0;
            const QRgb c = in[x];
            if (qAlpha(c) == 0) {
                line[x] = 0xffffffff;
                continue;
            }
            QRgb opaque = qRgb(qRed(c), qGreen(c), qBlue(c));
            // Inside the shape nothing is the key colour; beside it the shape's colour goes on.
            if (!key && (opaque & 0xffffff) == 0xffffff)
                opaque = qRgb(0xfe, 0xfe, 0xfe);
            line[x] = opaque;
        }
    }
    out.setDevicePixelRatio(ratio);
    return out;
}

}
