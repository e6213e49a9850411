#include "canvas.h"

#include "devicepixels.h"
#include "fontfaces.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
constexpr int kScreenDpi = 96;

// Rounds a * b / c to the nearest integer, halves away from zero.
int mulDiv(int a, int b, int c)
{
    const long long p = static_cast<long long>(a) * b;
    const long long q = (std::llabs(p) + c / 2) / c;
    return static_cast<int>(p < 0 ? -q : q);
}

// Rounds n / d to the nearest integer, halves upwards; d > 0.
long long roundDiv(long long n, long long d)
{
    const long long twice = 2 * n + d;
    const long long q = twice / (2 * d);
    return (twice % (2 * d) != 0 && twice < 0) ? q - 1 : q;
}

// Rounds d * i / steps to the nearest integer: the minor coordinate's offset at step i
// of a line. Lines of more than 2^30 steps are rounded in floating point; only a few
// of their pixels can lie on a surface.
long long minorOffset(long long d, long long i, long long steps)
{
    constexpr long long kExact = 1LL << 30;
    if (d == 0)
        return 0;
    if (std::llabs(d) < kExact && i < kExact)
        return roundDiv(d * i, steps);
    return std::llround(static_cast<long double>(d) * i / steps);
}
}

int CanvasFont::size() const
{
    return mulDiv(Height, 72, kScreenDpi);
}

void CanvasFont::setSize(int points)
{
    Height = mulDiv(points, kScreenDpi, 72);
}

QImage CanvasPicture::forRatio(qreal ratio) const
{
    if (ratio == 1 || !m_source)
        return m_base;
    const QImage image = m_source(ratio);
    return image.isNull() ? m_base : image;
}

QRgb Canvas::pixel(int x, int y) const
{
    if (m_ratio == 1)
        return m_image.valid(x, y) ? m_image.pixel(x, y) : 0;
    if (m_image.isNull() || x < 0 || y < 0 || x >= m_surfaceSize.width() || y >= m_surfaceSize.height())
        return 0;
    const QPoint at(int(device(x)), int(device(y)));
    return m_image.valid(at) ? m_image.pixel(at) : 0;
}

long long Canvas::device(long long v) const
{
    return devicepixels::edge(v, m_ratio);
}

// The surface is always RGB32 (opaque alpha byte): the pixels go straight into the
// scan lines `bits`, as QImage::setPixel costs a hundred instructions a pixel.
//
// At a ratio above 1 a pixel of a line covers its logical pixel's device pixels
// along the line and one line width across it; `span` cuts that further (the
// ring of a rectangle's outline).
inline void Canvas::putPixel(
    uchar* bits, qsizetype stride, long long x, long long y, QRgb rgb, bool alongX, const DeviceBox& span) const
{
    if (m_ratio == 1) {
        reinterpret_cast<QRgb*>(bits + y * stride)[x] = rgb;
        return;
    }
    const long long left = std::max<long long>(device(x), span.left);
    const long long top = std::max<long long>(device(y), span.top);
    const long long right = std::min<long long>(
        { alongX ? device(x + 1) : device(x) + m_lineWidth, span.right, (long long)m_image.width() });
    const long long bottom = std::min<long long>(
        { alongX ? device(y) + m_lineWidth : device(y + 1), span.bottom, (long long)m_image.height() });
    for (long long dy = top; dy < bottom; ++dy)
        std::fill(reinterpret_cast<QRgb*>(bits + dy * stride) + left,
            reinterpret_cast<QRgb*>(bits + dy * stride) + right, rgb);
}

bool Canvas::ensureSurface()
{
    if (m_image.isNull()) {
        if (m_controlSize.width() <= 0 || m_controlSize.height() <= 0)
            return false;
        m_surfaceSize = m_controlSize;
        m_lineWidth = devicepixels::lineWidth(1, m_ratio);
        // The last logical column and row carry the closing lines: the surface
        // ends where a line on them ends.
        m_image = QImage(int(device(m_surfaceSize.width() - 1) + m_lineWidth),
            int(device(m_surfaceSize.height() - 1) + m_lineWidth), QImage::Format_RGB32);
        m_image.setDevicePixelRatio(m_ratio);
        m_image.fill(Qt::white);
    }
    return true;
}

void Canvas::setDevicePixelRatio(qreal ratio)
{
    if (!(ratio > 0) || ratio == m_ratio)
        return;
    m_ratio = ratio;
    m_image = QImage();
}

void Canvas::fillRect(long long x1, long long y1, long long x2, long long y2, TColor color)
{
    // Fills logical x1 .. x2 - 1, y1 .. y2 - 1.
    fillDevice(device(x1), device(y1), device(x2), device(y2), color);
}

void Canvas::fillDevice(long long left, long long top, long long right, long long bottom, TColor color)
{
    // Device left .. right - 1, top .. bottom - 1, cut to the surface.
    const int l = int(std::clamp<long long>(left, 0, m_image.width()));
    const int t = int(std::clamp<long long>(top, 0, m_image.height()));
    const int r = int(std::clamp<long long>(right, l, m_image.width()));
    const int b = int(std::clamp<long long>(bottom, t, m_image.height()));
    const QRgb rgb = toQRgb(color);
    for (int y = t; y < b; ++y) {
        auto* line = reinterpret_cast<QRgb*>(m_image.scanLine(y));
        std::fill(line + l, line + r, rgb);
    }
}

void Canvas::Rectangle(int x1Arg, int y1Arg, int x2Arg, int y2Arg)
{
    if (!ensureSurface())
        return;
    long long x1 = x1Arg;
    long long y1 = y1Arg;
    long long x2 = x2Arg;
    long long y2 = y2Arg;
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    const bool clear = Pen.Style == PenStyle::Clear;
    if (!clear && (x2 - x1 < 1 || y2 - y1 < 1))
        return;
    rectangleNow(x1, y1, x2, y2);
}

void Canvas::rectangleNow(long long x1, long long y1, long long x2, long long y2)
{
    if (Pen.Style == PenStyle::Clear) {
        fillRect(x1, y1, x2 - 1, y2 - 1, Brush.Color);
        return;
    }
    // The outline runs clockwise from the top-left corner with an unbroken dot
    // pattern; each side is walked only where it lies on the surface.
    const long long right = x2 - 1;
    const long long bottom = y2 - 1;
    const long long w = m_surfaceSize.width();
    const long long h = m_surfaceSize.height();
    const bool dotted = Pen.Style == PenStyle::Dot;
    const QRgb penRgb = toQRgb(Pen.Color);
    const QRgb gapRgb = dotted ? toQRgb(Brush.Color) : penRgb;
    // The outline's device pixels: each side one line width, the right and
    // bottom ones ending where a line on the last logical pixel ends.
    const DeviceBox outer { device(x1), device(y1), device(right) + m_lineWidth, device(bottom) + m_lineWidth };
    // put is only called with points on the surface.
    uchar* const bits = m_image.bits();
    const qsizetype stride = m_image.bytesPerLine();
    auto put = [&](long long x, long long y, long long phase, bool alongX) {
        putPixel(bits, stride, x, y, phase % 2 == 0 ? penRgb : gapRgb, alongX, outer);
    };
    if (right == x1 || bottom == y1) {
        const long long width = right - x1 + 1;
        const bool alongX = bottom == y1;
        for (long long y = std::max(y1, 0LL); y <= std::min(bottom, h - 1); ++y)
            for (long long x = std::max(x1, 0LL); x <= std::min(right, w - 1); ++x)
                put(x, y, (y - y1) * width + (x - x1), alongX);
        return;
    }
    const long long top = right - x1;
    const long long side = bottom - y1;
    if (y1 >= 0 && y1 < h)
        for (long long x = std::max(x1, 0LL); x <= std::min(right - 1, w - 1); ++x)
            put(x, y1, x - x1, true);
    if (right >= 0 && right < w)
        for (long long y = std::max(y1, 0LL); y <= std::min(bottom - 1, h - 1); ++y)
            put(right, y, top + (y - y1), false);
    if (bottom >= 0 && bottom < h)
        for (long long x = std::min(right, w - 1); x >= std::max(x1 + 1, 0LL); --x)
            put(x, bottom, top + side + (right - x), true);
    if (x1 >= 0 && x1 < w)
        for (long long y = std::min(bottom, h - 1); y >= std::max(y1 + 1, 0LL); --y)
            put(x1, y, 2 * top + side + (bottom - y), false);
    // The inside last: at a ratio above 1 it also takes back what the corners'
    // and the left and top sides' logical pixels cover beyond one line width.
    fillDevice(outer.left + m_lineWidth, outer.top + m_lineWidth, outer.right - m_lineWidth, outer.bottom - m_lineWidth,
        Brush.Color);
}

void Canvas::MoveTo(int x, int y)
{
    m_penPos = QPoint(x, y);
    m_dotPhase = 0;
}

void Canvas::LineTo(int x, int y)
{
    const QPoint from = m_penPos;
    m_penPos = QPoint(x, y);
    if (!ensureSurface() || Pen.Style == PenStyle::Clear)
        return;
    const long long dx = static_cast<long long>(x) - from.x();
    const long long dy = static_cast<long long>(y) - from.y();
    const long long steps = std::max(std::llabs(dx), std::llabs(dy));
    if (steps == 0)
        return;
    lineNow(from, QPoint(x, y), m_dotPhase);
    m_dotPhase = int((m_dotPhase + steps) % 2);
}

void Canvas::lineNow(QPoint from, QPoint to, int dotPhase)
{
    const long long dx = static_cast<long long>(to.x()) - from.x();
    const long long dy = static_cast<long long>(to.y()) - from.y();
    const long long steps = std::max(std::llabs(dx), std::llabs(dy));
    // Only the steps whose major coordinate lies on the surface are visited, so a line
    // from far outside costs no more than one across the surface.
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const long long start = xMajor ? from.x() : from.y();
    const long long dir = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const long long limit = xMajor ? m_surfaceSize.width() : m_surfaceSize.height();
    long long first = 0;
    long long last = steps - 1;
    if (dir > 0) {
        first = std::max(first, -start);
        last = std::min(last, limit - 1 - start);
    } else {
        first = std::max(first, start - (limit - 1));
        last = std::min(last, start);
    }
    const bool dotted = Pen.Style == PenStyle::Dot;
    const QRgb penRgb = toQRgb(Pen.Color);
    const QRgb gapRgb = dotted ? toQRgb(Brush.Color) : penRgb;
    const long long width = m_surfaceSize.width();
    const long long height = m_surfaceSize.height();
    const DeviceBox surface { 0, 0, m_image.width(), m_image.height() };
    uchar* const bits = m_image.bits();
    const qsizetype stride = m_image.bytesPerLine();
    for (long long i = first; i <= last; ++i) {
        const long long px = xMajor ? from.x() + dir * i : from.x() + minorOffset(dx, i, steps);
        const long long py = xMajor ? from.y() + minorOffset(dy, i, steps) : from.y() + dir * i;
        if (px < 0 || py < 0 || px >= width || py >= height)
            continue;
        putPixel(bits, stride, px, py, (dotPhase + i) % 2 == 0 ? penRgb : gapRgb, xMajor, surface);
    }
}

QString Canvas::resolveFamily(const QString& name)
{
    return installedFace(name);
}

QFont Canvas::resolveFont(const CanvasFont& font)
{
    QFont f;
    f.setFamilies({ resolveFamily(font.Name), font.Name });
    f.setPixelSize(std::max(1, font.Height));
    f.setBold(font.Bold);
    f.setItalic(font.Italic);
    // Plain pixels in the font colour, as the rest of the canvas draws.
    f.setStyleStrategy(QFont::NoAntialias);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

// The board writes a dozen numbers in one font: the font is resolved once and kept
// until a setting that shapes the letters changes.
const QFont& Canvas::currentFont() const
{
    if (!m_fontCache || m_fontCache->name != Font.Name || m_fontCache->height != Font.Height
        || m_fontCache->bold != Font.Bold || m_fontCache->italic != Font.Italic) {
        const QFont font = resolveFont(Font);
        const QFontMetrics metrics(font);
        m_fontCache = std::make_shared<FontCache>(FontCache {
            Font.Name, Font.Height, Font.Bold, Font.Italic, font, metrics, metrics.height(), metrics.ascent(), {} });
    }
    return m_fontCache->font;
}

// Measuring shapes the text as drawing it does; the board's few numbers are measured once.
int Canvas::advance(const QString& s) const
{
    currentFont();
    const FontCache& cache = *m_fontCache;
    auto found = cache.advances.constFind(s);
    if (found != cache.advances.constEnd())
        return *found;
    // Any text may be written; the table of widths stays small.
    if (cache.advances.size() >= 64)
        cache.advances.clear();
    return *cache.advances.insert(s, cache.metrics.horizontalAdvance(s));
}

QSize Canvas::textExtent(const QString& s) const
{
    currentFont();
    return QSize(advance(s), m_fontCache->lineHeight);
}

void Canvas::TextOut(int x, int y, const QString& s)
{
    if (!ensureSurface())
        return;
    const QFont& f = currentFont();
    const FontCache& cache = *m_fontCache;
    fillRect(x, y, static_cast<long long>(x) + advance(s), static_cast<long long>(y) + cache.lineHeight, Brush.Color);
    // The painter works in logical pixels; at a ratio above 1 the letters are
    // drawn at the device's resolution.
    QPainter p(&m_image);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setFont(f);
    p.setPen(toQColor(Font.Color));
    p.drawText(QPoint(x, y + cache.ascent), s);
    p.end();
}

void Canvas::drawImage(int x, int y, const CanvasPicture& img)
{
    if (!ensureSurface() || img.isNull())
        return;
    imageNow(x, y, img, false);
}

void Canvas::copyImage(int x, int y, const CanvasPicture& img)
{
    if (!ensureSurface() || img.isNull())
        return;
    imageNow(x, y, img, true);
}

void Canvas::imageNow(int x, int y, const CanvasPicture& picture, bool opaque)
{
    QPainter p(&m_image);
    p.setCompositionMode(opaque ? QPainter::CompositionMode_Source : QPainter::CompositionMode_SourceOver);
    if (m_ratio == 1) {
        const QImage& img = picture.base();
        p.drawImage(QPoint(x, y), opaque ? img.convertToFormat(QImage::Format_RGB32) : img);
        return;
    }
    // The picture made for this ratio goes on whole device pixels, one to one;
    // one made for another ratio is scaled smoothly.
    const QImage img = picture.forRatio(m_ratio);
    p.setRenderHint(QPainter::SmoothPixmapTransform, img.devicePixelRatio() != m_ratio);
    const QPointF at(device(x) / m_ratio, device(y) / m_ratio);
    p.drawImage(at, opaque ? img.convertToFormat(QImage::Format_RGB32) : img);
}
