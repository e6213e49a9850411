#pragma once

#include "boardstate.h"
#include "geometry.h"
#include "tcolor.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <QVector>
#include <optional>
#include <utility>

class QPainter;

// What a control paints over an image without changing it: frames, marks, veils.
// Everything is in the image's logical pixels, so the same description fits an image
// drawn at any device pixel ratio.
namespace overlay
{

// Relative luminance of a colour as the accessibility guidelines define it (0 black ... 1 white).
double relativeLuminance(const QColor& c);
// (L1 + 0.05) / (L2 + 0.05) with the lighter colour on top: 1 for equal colours, 21 for black on white.
double contrastRatio(const QColor& a, const QColor& b);
// Black or white, whichever stands out more against the background.
QColor inkOn(const QColor& background);

enum class Mark { None, Right, Wrong };
// A table cell in a verdict colour carries its mark besides the colour: a tick on
// green, a cross on red; any other colour none.
Mark verdictMark(TColor cellColor);
// A tick or a cross filling box, drawn with round ends in the given line width.
void paintMark(QPainter& p, Mark mark, const QRectF& box, const QColor& color, qreal lineWidth);

struct Shape {
    enum class Kind {
        // A rectangular ring of `width` pixels just inside rect.
        Frame,
        // rect filled with a (half-transparent) colour.
        Veil,
        // `image` drawn into rect at PaleStrength: its transparent parts leave what
        // lies below, its opaque ones a third of the way from that to the picture.
        PalePicture,
        // A round dot filling rect.
        Dot,
        // `text` centred in rect, in `color` on a white ground that fills rect.
        Label,
    };
    Shape(Kind kind_ = Kind::Frame, QRect rect_ = {}, QColor color_ = {}, int width_ = 1, QImage image_ = {},
        QString text_ = {})
        : kind(kind_)
        , rect(rect_)
        , color(color_)
        , width(width_)
        , image(std::move(image_))
        , text(std::move(text_))
    {
    }
    Kind kind;
    QRect rect;
    QColor color;
    int width;
    QImage image;
    QString text;
    friend bool operator==(const Shape& a, const Shape& b)
    {
        return a.kind == b.kind && a.rect == b.rect && a.color == b.color && a.width == b.width
            && a.image.cacheKey() == b.image.cacheKey() && a.text == b.text;
    }
};
using Shapes = QVector<Shape>;

// The colours and widths the marks are drawn in.
inline const QColor MistakeColor { 230, 0, 0 };
inline const QColor CursorColor { 0, 0, 128 };
inline const QColor PlacedVeil { 255, 255, 255, 150 };
// A placed picture's dot: neither a verdict's green or red, nor its tick or cross.
inline const QColor PlacedDot { 40, 40, 40 };
inline const QColor DigitInk { 0, 0, 0 };
constexpr int PlacedDotSide = 7;
// The digit badge in a strip place's top-left corner: wide and high enough for one
// digit of DigitPixelSize.
constexpr int DigitBadgeWidth = 9;
constexpr int DigitBadgeHeight = 12;
constexpr int DigitPixelSize = 11;
constexpr int MistakeWidth = 2;
constexpr qreal PaleStrength = 1.0 / 3;
constexpr int CursorWidth = 3;

// A cell a wrong answer named, and the picture that answer was for.
struct PointedCell {
    Cell cell;
    QImage picture;
};

// What the board shows over its drawing.
struct BoardMarks {
    // Cells whose picture a check found in the wrong place: a red frame on the cell's
    // own grid lines.
    QVector<Cell> mistakes;
    // Empty cells wrong answers named: a pale copy of the picture where a picture
    // stands, its top-left pixel on the cell's corner, under the frames.
    QVector<PointedCell> pointed;
    // The keyboard's cell: a thick dark frame inside the cell, clear of the red one.
    std::optional<Cell> cursor;
};
Shapes boardShapes(const BoardState& s, const BoardMarks& marks);

// What the picture strip shows over its drawing.
struct StripMarks {
    // The chosen picture's place (0-based): a thick dark frame around it.
    std::optional<int> chosen;
    // Places whose picture stands on the board: veiled, with a small dark dot in the
    // lower right corner (ticks and crosses belong to verdicts).
    QVector<int> placed;
    // The number of places that show the digit choosing them, in the top-left corner
    // (the first `digits` places); 0 for none.
    int digits = 0;
};
Shapes stripShapes(const BoardState& s, const StripMarks& marks);

// Paints the shapes in order; frames and veils pixel-exact, ticks and crosses smoothed.
void paint(QPainter& p, const Shapes& shapes);

}
