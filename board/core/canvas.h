#pragma once

#include "tcolor.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>

// Pen styles of the classic canvas. Dot paints the gaps between its dots in the
// brush colour; InsideFrame at width 1 draws as Solid; Clear draws no outline.
enum class PenStyle { Solid, Dot, InsideFrame, Clear };

struct CanvasPen {
    TColor Color = colors::clBlack;
    PenStyle Style = PenStyle::Solid;
};

struct CanvasBrush {
    TColor Color = colors::clWhite;
};

struct CanvasFont {
    QString Name = QStringLiteral("MS Sans Serif");
    // Character height in pixels. Size (points at 96 dpi) is kept in step with it.
    int Height = 11;
    TColor Color = colors::clBlack;
    bool Bold = false;
    bool Italic = false;

    int size() const;
    void setSize(int points);
};

// A picture the canvas can draw at any device pixel ratio. It is made from one
// image, drawn as it is at every ratio, or from a source that gives the image
// fitting a ratio (its devicePixelRatio set to what it was made for), asked
// only when the canvas draws at a ratio other than 1.
class CanvasPicture
{
public:
    CanvasPicture() = default;
    CanvasPicture(const QImage& image) // NOLINT: a plain image is a picture of one size
        : m_base(image)
    {
    }
    CanvasPicture(const QImage& base, std::function<QImage(qreal)> source)
        : m_base(base)
        , m_source(std::move(source))
    {
    }

    bool isNull() const { return m_base.isNull(); }
    // The image at ratio 1.
    const QImage& base() const { return m_base; }
    // The image that fits `ratio`.
    QImage forRatio(qreal ratio) const;

private:
    QImage m_base;
    std::function<QImage(qreal)> m_source;
};

// A drawing surface with the classic pen, brush and font settings, which stay from
// one drawing to the next. Lines and rectangles are written pixel by pixel, without
// antialiasing; whatever falls outside the surface is cut off.
//
// Coordinates are logical pixels. At a device pixel ratio above 1 the surface
// has that many more pixels: a logical pixel x covers the device pixels from
// round(x * ratio) to round((x + 1) * ratio), which are one more in some places
// than in others at a ratio such as 1.25. Areas cover their logical pixels
// whole; a line or an outline covers its logical pixels along its length and
// one line width across (devicepixels::lineWidth), so that every line has one
// width wherever it lies and stays sharp in its two colours. The surface ends
// where a line on its last logical column and row ends. Text and pictures are
// drawn at the device's own resolution. At ratio 1 the surface is one pixel for
// each logical pixel. The canvas keeps no record of what it drew: whoever shows
// it paints it again from their own state, at whatever ratio they need.
class Canvas
{
public:
    CanvasPen Pen;
    CanvasBrush Brush;
    CanvasFont Font;

    // The size of the control the canvas belongs to. The surface takes this size when
    // it is first drawn on and keeps it afterwards.
    void setControlSize(QSize size) { m_controlSize = size; }

    // The surface (null before the first drawing); its devicePixelRatio is the canvas's.
    const QImage& image() const { return m_image; }
    // The colour at a logical pixel (the first device pixel it covers).
    QRgb pixel(int x, int y) const;

    // The device pixel ratio the surface is drawn at; 1 unless set. Set it before
    // drawing: a new ratio drops what was drawn, and the next drawing starts on a
    // white surface.
    void setDevicePixelRatio(qreal ratio);
    qreal devicePixelRatio() const { return m_ratio; }

    // Outlines (x1, y1) .. (x2 - 1, y2 - 1) with the pen and fills the inside with the
    // brush. With a clear pen, (x1, y1) .. (x2 - 2, y2 - 2) is filled instead.
    void Rectangle(int x1, int y1, int x2, int y2);
    void MoveTo(int x, int y);
    // A line from the current position towards (x, y), the end point left undrawn.
    void LineTo(int x, int y);
    QPoint penPos() const { return m_penPos; }
    // Writes s with its text box's top-left corner at (x, y); the box is filled with
    // the brush colour.
    void TextOut(int x, int y, const QString& s);
    QSize textExtent(const QString& s) const;
    // Draws img with its top-left corner at (x, y), blending its transparent parts.
    void drawImage(int x, int y, const CanvasPicture& img);
    // Copies img opaque, transparent parts included, to (x, y).
    void copyImage(int x, int y, const CanvasPicture& img);

    // The Qt font that the canvas font resolves to. Classic face names map to faces
    // installed with the game, so the drawing is the same on every machine.
    static QFont resolveFont(const CanvasFont& font);
    static QString resolveFamily(const QString& name);

private:
    struct FontCache {
        QString name;
        int height;
        bool bold;
        bool italic;
        QFont font;
        QFontMetrics metrics;
        int lineHeight;
        int ascent;
        mutable QHash<QString, int> advances;
    };

    bool ensureSurface();
    const QFont& currentFont() const;
    int advance(const QString& s) const;
    // The device pixel where logical coordinate v begins.
    long long device(long long v) const;
    // Device pixels left .. right - 1, top .. bottom - 1.
    struct DeviceBox {
        long long left;
        long long top;
        long long right;
        long long bottom;
    };
    // Sets the device pixels of logical pixel (x, y) of a line, which lies on the
    // surface: the whole logical pixel along the line (along x or y), one line
    // width across it, no more than `span`.
    void putPixel(
        uchar* bits, qsizetype stride, long long x, long long y, QRgb rgb, bool alongX, const DeviceBox& span) const;
    void fillRect(long long x1, long long y1, long long x2, long long y2, TColor color);
    void fillDevice(long long left, long long top, long long right, long long bottom, TColor color);
    void rectangleNow(long long x1, long long y1, long long x2, long long y2);
    void lineNow(QPoint from, QPoint to, int dotPhase);
    void imageNow(int x, int y, const CanvasPicture& img, bool opaque);

    QImage m_image;
    // The logical size of the surface.
    QSize m_surfaceSize;
    qreal m_ratio = 1;
    // The device width of a line at m_ratio.
    int m_lineWidth = 1;
    QSize m_controlSize;
    QPoint m_penPos;
    // Position in the dot pattern; restarts at every MoveTo, runs on over LineTo.
    int m_dotPhase = 0;
    // Shared between copies of a canvas; a changed font makes a new one.
    mutable std::shared_ptr<const FontCache> m_fontCache;
};
