/*
 * Decides what is drawn over the board and the picture strip, and draws it. boardShapes and
 * stripShapes need no painter: they turn marks into a list of shapes in logical pixels. paint
 * draws that list from first to last, so the order of the append calls settles what covers what;
 * frames and veils are fitted to device pixels only at that point. Verdict marks go another way:
 * verdictMark picks one from a cell colour and paintMark strokes it directly. inkOn rests on the
 * luminance and contrast functions above it.
 */
#include "overlay.h"

#include "devicepixels.h"
#include "fontfaces.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace overlay
{

namespace
{
// Undoes the sRGB curve for one 0 to 255 component, since luminance weights apply to linear light.
// Very dark values use the straight segment; 230 becomes 0.902 and then about 0.79.
double channel(int value)
{
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// A ring `width` pixels wide just inside r. At a device pixel ratio above 1 the
// ring lies on device pixels: every side has one width, and the right and
// bottom sides end where lines on the rectangle's last logical pixels end.
void fillRing(QPainter& p, const QRect& r, int width, const QColor& color)
{
    const qreal ratio = devicepixels::ratioOf(p);
    devicepixels::fillRing(p, devicepixels::framed(r, ratio), devicepixels::lineWidth(width, ratio), color);
}
}

double relativeLuminance(const QColor& c)
{
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // Taking the larger luminance as dividend makes the argument order irrelevant, and the added
    // 0.05 keeps the divisor above zero for black.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor inkOn(const QColor& background)
{
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    // A tie goes to black. Pure red has luminance 0.2126, so black gives 5.25 and white about 4.0:
    // the ink is black. Alpha plays no part.
    return contrastRatio(background, black) >= contrastRatio(background, white) ? black : white;
}

Mark verdictMark(TColor cellColor)
{
    // The mask drops everything above the low 24 bits; the rest must match exactly, so a slightly
    // different green gets no mark.
    switch (cellColor & 0xFFFFFF) {
    case colors::clGreen:
        return Mark::Right;
    case colors::clRed:
        return Mark::Wrong;
    default:
        return Mark::None;
    }
}

void paintMark(QPainter& p, Mark mark, const QRectF& box, const QColor& color, qreal lineWidth)
{
    if (mark == Mark::None || box.isEmpty())
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(color, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // Maps fractions of the box to painter coordinates, so a mark scales with its box. Strokes are
    // centred on these points: a cross drawn 2.5 wide reaches past the corners.
    const auto at
        = [&box](qreal fx, qreal fy) { return QPointF(box.left() + fx * box.width(), box.top() + fy * box.height()); };
    if (mark == Mark::Right) {
        QPainterPath tick;
        tick.moveTo(at(0.0, 0.55));
        tick.lineTo(at(0.38, 0.95));
        tick.lineTo(at(1.0, 0.05));
        p.drawPath(tick);
    } else {
        p.drawLine(at(0.0, 0.0), at(1.0, 1.0));
        p.drawLine(at(1.0, 0.0), at(0.0, 1.0));
    }
    p.restore();
}

Shapes boardShapes(const BoardState& s, const BoardMarks& marks)
{
    Shapes shapes;
    for (const PointedCell& pointed : marks.pointed) {
        const QRect bounds = geometry::cellBounds(s, pointed.cell);
        // One pixel less than the cell each way: a 33-pixel cell gives 32 x 32, the size of the
        // pictures in ImageList.
        shapes.append({ Shape::Kind::PalePicture, QRect(bounds.topLeft(), QSize(s.CellWidth - 1, s.CellHeight - 1)),
            QColor(), 0, pointed.picture });
    }
    for (const Cell& cell : marks.mistakes)
        shapes.append({ Shape::Kind::Frame, geometry::cellBounds(s, cell), MistakeColor, MistakeWidth });
    if (marks.cursor) {
        // Inside the cell, two pixels in from its grid lines, so a red frame on the same cell stays visible.
        const QRect inside = geometry::cellBounds(s, *marks.cursor).adjusted(2, 2, -2, -2);
        shapes.append({ Shape::Kind::Frame, inside, CursorColor, CursorWidth });
    }
    return shapes;
}

Shapes stripShapes(const BoardState& s, const StripMarks& marks)
{
    Shapes shapes;
    for (const int place : marks.placed) {
        const QRect bounds = geometry::stripPlaceBounds(s, place);
        shapes.append({ Shape::Kind::Veil, bounds.adjusted(1, 1, -1, -1), PlacedVeil, 0 });
        const int side = PlacedDotSide;
        // With a right edge at 32 the dot covers columns 22 to 28. The chosen frame takes 30 to
        // 32, so the two never touch.
        const QRect corner(bounds.right() - side - 3, bounds.bottom() - side - 3, side, side);
        shapes.append({ Shape::Kind::Dot, corner, PlacedDot, 0 });
    }
    for (int place = 0; place < marks.digits; ++place) {
        // Inside the chosen picture's frame, so the frame never covers the digit.
        const QRect badge(CursorWidth, place * s.CellHeight + CursorWidth, DigitBadgeWidth, DigitBadgeHeight);
        shapes.append({ Shape::Kind::Label, badge, DigitInk, 0, QImage(), QString::number(place + 1) });
    }
    // Appended last, so the veil of a placed picture cannot pale the frame.
    if (marks.chosen) {
        const QRect bounds = geometry::stripPlaceBounds(s, *marks.chosen);
        shapes.append({ Shape::Kind::Frame, bounds, CursorColor, CursorWidth });
    }
    return shapes;
}

void paint(QPainter& p, const Shapes& shapes)
{
    for (const Shape& shape : shapes) {
        switch (shape.kind) {
        case Shape::Kind::Frame:
            fillRing(p, shape.rect, shape.width, shape.color);
            break;
        case Shape::Kind::Veil:
            devicepixels::fillDevice(p, devicepixels::area(shape.rect, devicepixels::ratioOf(p)), shape.color);
            break;
        case Shape::Kind::PalePicture:
            if (shape.image.isNull())
                break;
            // Opacity and the smoothing hint must not leak into later shapes. At ratio 2 a 64 x 64
            // image matches a 32 x 32 rect and needs no smoothing.
            p.save();
            p.setOpacity(PaleStrength);
            // A picture of another ratio than the device is scaled smoothly into the cell.
            p.setRenderHint(QPainter::SmoothPixmapTransform,
                shape.image.size() != shape.rect.size() * shape.image.devicePixelRatio());
            p.drawImage(QRectF(shape.rect), shape.image);
            p.restore();
            break;
        case Shape::Kind::Dot:
            p.save();
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setPen(Qt::NoPen);
            p.setBrush(shape.color);
            p.drawEllipse(shape.rect);
            p.restore();
            break;
        case Shape::Kind::Label: {
            p.save();
            p.fillRect(shape.rect, Qt::white);
            QFont font;
            font.setFamilies({ installedFace(QStringLiteral("MS Sans Serif")), QStringLiteral("MS Sans Serif") });
            // A size in pixels, not points, keeps the digit in step with its fixed badge whatever
            // the screen's DPI.
            font.setPixelSize(DigitPixelSize);
            font.setBold(true);
            p.setFont(font);
            p.setPen(shape.color);
            p.drawText(shape.rect, Qt::AlignCenter | Qt::TextSingleLine, shape.text);
            p.restore();
            break;
        }
        }
    }
}

}
