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

// A drawing surface with the classic pen, brush and font settings, which stay from
// one drawing to the next. Lines and rectangles are written pixel by pixel, without
// antialiasing; whatever falls outside the surface is cut off.
class Canvas
{
public:
    CanvasPen Pen;
    CanvasBrush Brush;
    CanvasFont Font;

    // The size of the control the canvas belongs to. The surface takes this size when
    // it is first drawn on and keeps it afterwards.
    void setControlSize(QSize size) { m_controlSize = size; }
    QSize controlSize() const { return m_controlSize; }

    // The surface (null before the first drawing).
    const QImage& image() const { return m_image; }
    QRgb pixel(int x, int y) const;

    // Called after every drawing operation, so a control can repaint.
    void setChangedCallback(std::function<void()> callback) { m_changed = std::move(callback); }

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
    void drawImage(int x, int y, const QImage& img);
    // Copies img opaque, transparent parts included, to (x, y).
    void copyImage(int x, int y, const QImage& img);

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
    void fillRect(long long x1, long long y1, long long x2, long long y2, TColor color);
    void changed();

    QImage m_image;
    QSize m_controlSize;
    QPoint m_penPos;
    // Position in the dot pattern; restarts at every MoveTo, runs on over LineTo.
    int m_dotPhase = 0;
    std::function<void()> m_changed;
    // Shared between copies of a canvas; a changed font makes a new one.
    mutable std::shared_ptr<const FontCache> m_fontCache;
};
