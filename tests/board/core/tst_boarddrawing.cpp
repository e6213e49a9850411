// The canvas the board is drawn with, the picture list, and the empty board and
// picture strip drawn from a level's state.
#include "boardstate.h"
#include "canvas.h"
#include "imagelist.h"
#include "paintedboard.h"
#include "testpictures.h"

#include <QtTest>
#include <climits>

namespace
{
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kGray = qRgb(128, 128, 128);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kGreen = qRgb(0, 128, 0);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kYellow = qRgb(255, 255, 0);

// A canvas of the given size filled with blue, so untouched pixels stand out.
Canvas blueCanvas(QSize size)
{
    // The pen is off so that only the brush paints. Both pen and brush are set back to a new
    // canvas's defaults before returning, so a test starts from a black solid pen and a white
    // brush.
    Canvas c;
    c.setControlSize(size);
    c.Pen.Style = PenStyle::Clear;
    // TColor holds blue in the high byte and red in the low one, the reverse of QRgb, so 0xFF0000
    // is blue and equals kBlue once drawn.
    c.Brush.Color = 0xFF0000;
    // With a clear pen the fill stops two short of the right and bottom arguments, hence the + 1:
    // for a width of 12 the call passes 13 and fills columns 0 to 11.
    c.Rectangle(0, 0, size.width() + 1, size.height() + 1);
    c.Pen.Style = PenStyle::Solid;
    c.Brush.Color = colors::clWhite;
    return c;
}

// The text box of a board number written at (x, y) in the board's font.
QRect labelBox(const Canvas& board, int x, int y, const QString& s)
{
    // The size is measured with the font the board holds now, so the board must still carry the
    // font its numbers were written in.
    return QRect(QPoint(x, y), board.textExtent(s));
}

// The number s drawn alone on a white canvas in the given colour, as a reference.
QImage referenceLabel(const QString& s, TColor color)
{
    // The order matters: the extent depends on the font, and the surface takes its size at the
    // first drawing call, so font and control size must be set before TextOut. The image is then
    // exactly as large as the label's box and can be compared with a copy of it.
    Canvas c;
    c.Font.setSize(14);
    c.Font.Color = color;
    c.setControlSize(c.textExtent(s));
    c.TextOut(0, 0, s);
    return c.image();
}

struct Label {
    QRect box;
    QString text;
    TColor color;
};

// Where drawEmptyBoard writes the numbers of both axes.
QVector<Label> boardLabels(const Canvas& board, const BoardState& s)
{
    // The order is relied on by index: first the column numbers from left to right, then the row
    // numbers from the bottom up. On level 1 these are entries 0 to 4 and 5 to 9.
    QVector<Label> labels;
    for (int n = 1; n <= s.BoardCols - 1; ++n)
        labels.append({ labelBox(board, 33 * n + 12, 33 * (s.BoardRows - 1) + 4, QString::number(n)),
            QString::number(n), colors::clGreen });
    // k counts grid rows from the top while the numbers rise from the bottom. With 6 rows, k = 5
    // gives "1" at y = 137 and k = 1 gives "5" at y = 5.
    for (int k = s.BoardRows - 1; k >= 1; --k)
        labels.append({ labelBox(board, 12, 33 * k - 28, QString::number(s.BoardRows - k)),
            QString::number(s.BoardRows - k), colors::clRed });
    return labels;
}
}

// The first tests draw on small blue canvases and check single pixels; the level tests compare
// whole painted boards with expectations computed here. Qt Test runs the private slots as tests
// and calls a slot ending in _data to supply the rows for its namesake.
class TestBoardDrawing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newCanvasDefaults();
    void surfaceTakesControlSizeOnce();
    void rectangle_data();
    void rectangle();
    void lineEndPointUndrawn_data();
    void lineEndPointUndrawn();
    void dottedGapsInBrushColor();
    void dottedPatternRunsOnAlongJoinedLines();
    void textBoxFilledWithBrush();
    void clippingIsSilent();
    void imageListDrawsWithTransparency();

    void level1Drawing();
    void level1LabelsOnlyInTheirBoxes();
    void level1Strip();
    void level3Drawing();
    void picturesFromResources();
};

void TestBoardDrawing::newCanvasDefaults()
{
    Canvas c;
    QCOMPARE(c.Pen.Color, colors::clBlack);
    QCOMPARE(c.Pen.Style, PenStyle::Solid);
    QCOMPARE(c.Brush.Color, colors::clWhite);
    QCOMPARE(c.Font.Name, QStringLiteral("MS Sans Serif"));
    c.Font.setSize(14);
    // 14 points at 96 dots per inch are 18.67 pixels, rounded to 19; back again, 19 pixels are
    // 14.25 points, rounded to 14.
    QCOMPARE(c.Font.Height, 19);
    QCOMPARE(c.Font.size(), 14);
    // The font keeps the name it was given; the replacement family appears only in the resolved
    // QFont.
    QCOMPARE(Canvas::resolveFont(c.Font).family(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(Canvas::resolveFont(c.Font).pixelSize(), 19);
}

void TestBoardDrawing::surfaceTakesControlSizeOnce()
{
    Canvas c;
    c.setControlSize(QSize(10, 20));
    // Setting the size allocates nothing; the surface comes with the first drawing call, here
    // LineTo at the latest.
    QVERIFY(c.image().isNull());
    c.MoveTo(0, 0);
    c.LineTo(3, 0);
    QCOMPARE(c.image().size(), QSize(10, 20));
    // Once the surface exists, a new control size no longer changes it, and the larger rectangle
    // is simply clipped to 10 x 20.
    c.setControlSize(QSize(50, 50));
    c.Rectangle(0, 0, 50, 50);
    QCOMPARE(c.image().size(), QSize(10, 20));
}

void TestBoardDrawing::rectangle_data()
{
    // The right and bottom arguments are exclusive, while a QRect made from two points includes
    // both. So 2, 3, 8, 7 outlines columns 2 to 7 and rows 3 to 6, and without a pen the fill
    // loses one more column and row.
    QTest::addColumn<int>("style");
    QTest::addColumn<QRect>("outline");
    QTest::addColumn<QRect>("fill");
    // Rectangle(2, 3, 8, 7) in each pen style.
    QTest::newRow("solid pen: outline 2..7 x 3..6, inside filled")
        << int(PenStyle::Solid) << QRect(QPoint(2, 3), QPoint(7, 6)) << QRect(QPoint(3, 4), QPoint(6, 5));
    QTest::newRow("inside-frame pen draws as solid")
        << int(PenStyle::InsideFrame) << QRect(QPoint(2, 3), QPoint(7, 6)) << QRect(QPoint(3, 4), QPoint(6, 5));
    QTest::newRow("clear pen: no outline, fill 2..6 x 3..5")
        << int(PenStyle::Clear) << QRect() << QRect(QPoint(2, 3), QPoint(6, 5));
}

void TestBoardDrawing::rectangle()
{
    QFETCH(int, style);
    QFETCH(QRect, outline);
    QFETCH(QRect, fill);
    Canvas c = blueCanvas(QSize(12, 12));
    c.Pen.Color = colors::clRed;
    c.Pen.Style = PenStyle(style);
    c.Brush.Color = colors::clGreen;
    c.Rectangle(2, 3, 8, 7);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            const QPoint p(x, y);
            // The ring is the outline minus its inside. For the clear pen the outline is a null
            // QRect, which contains no point, so no pixel is expected in red.
            const bool onOutline = outline.contains(p) && !outline.adjusted(1, 1, -1, -1).contains(p);
            const QRgb expected = onOutline ? kRed : fill.contains(p) ? kGreen : kBlue;
            QVERIFY2(c.pixel(x, y) == expected, qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        }
    }
}

void TestBoardDrawing::lineEndPointUndrawn_data()
{
    // The drawn count is the larger of the two coordinate distances, since the start is painted
    // and the end is not: from x = 1 to x = 6 the pixels 1 to 5 are red.
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("drawn");
    QTest::newRow("horizontal to the right") << QPoint(1, 2) << QPoint(6, 2) << 5;
    QTest::newRow("horizontal to the left") << QPoint(6, 2) << QPoint(1, 2) << 5;
    QTest::newRow("vertical downwards") << QPoint(3, 0) << QPoint(3, 9) << 9;
    QTest::newRow("diagonal") << QPoint(0, 0) << QPoint(5, 5) << 5;
    QTest::newRow("zero length draws nothing") << QPoint(4, 4) << QPoint(4, 4) << 0;
}

void TestBoardDrawing::lineEndPointUndrawn()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(int, drawn);
    Canvas c = blueCanvas(QSize(10, 10));
    c.Pen.Color = colors::clRed;
    c.MoveTo(from.x(), from.y());
    c.LineTo(to.x(), to.y());
    // The pen moves to the end point although that pixel stays unpainted, so a following line
    // begins there and paints it.
    QCOMPARE(c.penPos(), to);
    int red = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            red += c.pixel(x, y) == kRed;
    QCOMPARE(red, drawn);
    QCOMPARE(c.pixel(to.x(), to.y()), kBlue);
    // In the zero length row the start is also the end, so it must stay blue.
    if (drawn > 0)
        QCOMPARE(c.pixel(from.x(), from.y()), kRed);
}

void TestBoardDrawing::dottedGapsInBrushColor()
{
    Canvas c = blueCanvas(QSize(10, 10));
    c.Pen.Color = colors::clRed;
    c.Pen.Style = PenStyle::Dot;
    c.Brush.Color = 0x00FFFF;
    c.MoveTo(0, 1);
    c.LineTo(9, 1);
    // Even steps take the pen's colour and odd ones the brush's, so a dotted line is opaque: none
    // of the blue ground shows through.
    for (int x = 0; x < 9; ++x)
        QCOMPARE(c.pixel(x, 1), x % 2 == 0 ? kRed : kYellow);
    QCOMPARE(c.pixel(9, 1), kBlue);
    // A dotted rectangle outline runs its pattern around the corners.
    c.Rectangle(0, 3, 10, 10);
    // The outline starts a pattern of its own. Had it carried on from the nine steps of the line
    // above, its first pixel would be a gap.
    QCOMPARE(c.pixel(0, 3), kRed);
    QCOMPARE(c.pixel(1, 3), kYellow);
    // Counted along the top edge from x = 0, the corner is step 9, a gap, and the pixel below it
    // step 10, a dot.
    QCOMPARE(c.pixel(9, 3), kYellow);
    QCOMPARE(c.pixel(9, 4), kRed);
    QCOMPARE(c.pixel(5, 6), kYellow);
}

// Lines drawn one after another from where the last ended carry the dot pattern
// on; only a MoveTo starts it again.
void TestBoardDrawing::dottedPatternRunsOnAlongJoinedLines()
{
    Canvas c = blueCanvas(QSize(10, 10));
    c.Pen.Color = colors::clRed;
    c.Pen.Style = PenStyle::Dot;
    c.Brush.Color = 0x00FFFF;
    c.MoveTo(0, 0);
    c.LineTo(3, 0); // dots at x = 0 and 2, a gap at 1
    c.LineTo(3, 4); // goes on from its fourth step: a gap first
    QCOMPARE(c.pixel(2, 0), kRed);
    // The first line leaves this corner out as its end point, so its colour comes from the second
    // line alone.
    QCOMPARE(c.pixel(3, 0), kYellow);
    QCOMPARE(c.pixel(3, 1), kRed);
    QCOMPARE(c.pixel(3, 2), kYellow);
    c.LineTo(7, 4); // after 3 + 4 steps: a gap first again
    QCOMPARE(c.pixel(3, 4), kYellow);
    QCOMPARE(c.pixel(4, 4), kRed);
    // The three lines used 3 + 4 + 4 = 11 steps, so without a restart the next pixel would be a
    // gap. Red at (8, 0) shows that MoveTo resets the pattern.
    c.MoveTo(8, 0);
    c.LineTo(8, 3);
    QCOMPARE(c.pixel(8, 0), kRed);
    QCOMPARE(c.pixel(8, 1), kYellow);
}

void TestBoardDrawing::textBoxFilledWithBrush()
{
    Canvas c = blueCanvas(QSize(60, 40));
    c.Font.setSize(14);
    c.Font.Color = colors::clRed;
    c.Brush.Color = 0x00FFFF;
    c.TextOut(5, 6, QStringLiteral("7"));
    const QRect box(QPoint(5, 6), c.textExtent(QStringLiteral("7")));
    QVERIFY(box.width() > 5 && box.height() >= 19);
    int ink = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 60; ++x) {
            const QRgb p = c.pixel(x, y);
            if (box.contains(QPoint(x, y))) {
                // Only the two pure colours may occur, so smoothed glyph edges would fail here.
                QVERIFY(p == kYellow || p == kRed);
                ink += p == kRed;
            } else {
                QCOMPARE(p, kBlue);
            }
        }
    }
    // Without this, a box filled with the brush but holding no digit would pass.
    QVERIFY(ink > 10);
}

void TestBoardDrawing::clippingIsSilent()
{
    Canvas c = blueCanvas(QSize(8, 8));
    c.Pen.Color = colors::clRed;
    c.Brush.Color = colors::clGreen;
    // The left and top edges fall outside the canvas. What remains is the right edge in column 2,
    // the bottom edge in row 2 and the fill inside them.
    c.Rectangle(-5, -5, 3, 3);
    QCOMPARE(c.pixel(2, 0), kRed);
    QCOMPARE(c.pixel(0, 2), kRed);
    QCOMPARE(c.pixel(1, 1), kGreen);
    QCOMPARE(c.pixel(3, 3), kBlue);
    c.MoveTo(-100, 5);
    c.LineTo(100, 5);
    QCOMPARE(c.pixel(0, 5), kRed);
    QCOMPARE(c.pixel(7, 5), kRed);
    // Extreme coordinates neither crash nor take long.
    c.Rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    QCOMPARE(c.pixel(4, 4), kGreen);
    // The distance between these coordinates does not fit in an int. The line must still run
    // exactly along the diagonal, through (3, 3) and not (4, 3).
    c.MoveTo(INT_MIN, INT_MIN);
    c.LineTo(INT_MAX, INT_MAX);
    QCOMPARE(c.pixel(3, 3), kRed);
    QCOMPARE(c.pixel(4, 3), kGreen);
    c.Pen.Style = PenStyle::Clear;
    c.Rectangle(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    c.TextOut(INT_MAX - 2, -30, QStringLiteral("9"));
    // The image's pixels are uninitialised, which does not matter because it lies wholly outside
    // the canvas.
    c.drawImage(-40, 200, QImage(32, 32, QImage::Format_ARGB32));
    QCOMPARE(c.image().size(), QSize(8, 8));
    // Before the surface exists, a canvas of a control without size draws nothing.
    Canvas empty;
    empty.Rectangle(0, 0, 5, 5);
    empty.TextOut(0, 0, QStringLiteral("1"));
    QVERIFY(empty.image().isNull());
}

void TestBoardDrawing::imageListDrawsWithTransparency()
{
    const ImageList list = makeTestImageList();
    QCOMPARE(list.count(), 9);
    Canvas c = blueCanvas(QSize(40, 40));
    // Drawn at (2, 3), the picture's own pixel is the canvas position less that offset: (6, 3)
    // shows its pixel (4, 0), and (30, 31) its transparent pixel (28, 28).
    list.Draw(c, 2, 3, 4);
    QCOMPARE(c.pixel(2, 3), kBlue);
    QCOMPARE(c.pixel(6, 3), testPictureColor(4).rgb());
    QCOMPARE(c.pixel(27, 30), testPictureColor(4).rgb());
    QCOMPARE(c.pixel(30, 31), kBlue);
    // Valid indexes run from 0 to 8; one past the end and a negative one are ignored.
    list.Draw(c, 0, 0, 9);
    list.Draw(c, 0, 0, -1);
    QCOMPARE(c.pixel(2, 3), kBlue);
    // bitmap() gives a flattened picture: its transparent parts come out white, where Draw lets
    // the canvas show through.
    const QImage copy = list.bitmap(4);
    QCOMPARE(copy.size(), QSize(32, 32));
    QCOMPARE(copy.pixel(0, 0), kWhite);
    QCOMPARE(copy.pixel(4, 0), testPictureColor(4).rgb());
    QVERIFY(list.bitmap(9).isNull());
}

void TestBoardDrawing::level1Drawing()
{
    const PaintedBoard p = paintedBoard(1);
    const Canvas& b = p.board;
    QCOMPARE(b.image().size(), QSize(199, 199));
    const QVector<Label> labels = boardLabels(b, *p.state);
    // Pixels inside a number's box are left to level1LabelsOnlyInTheirBoxes; this test covers
    // lines and empty ground.
    auto inLabel = [&](int x, int y) {
        for (const Label& l : labels)
            if (l.box.contains(QPoint(x, y)))
                return true;
        return false;
    };
    for (int y = 0; y < 199; ++y) {
        for (int x = 0; x < 199; ++x) {
            const QRgb p = b.pixel(x, y);
            const bool onV = x % 33 == 0;
            const bool onH = y % 33 == 0;
            QRgb expected = kWhite;
            // The order of the cases says what lies on top: the axes cover the grid, and
            // horizontal lines cover vertical ones. At (99, 66) the row's pattern counts, x is
            // odd, and white is expected although y is even.
            if (x == 198 && y == 198)
                expected = kGray;
            else if ((x == 33 && y < 198) || (y == 165 && x < 198))
                expected = kBlack;
            else if (onH && x < 198)
                expected = x % 2 == 0 ? kGray : kWhite;
            else if (onV)
                expected = y % 2 == 0 ? kGray : kWhite;
            else if (inLabel(x, y))
                continue;
            QVERIFY2(p == expected, qPrintable(QStringLiteral("pixel %1,%2 is %3").arg(x).arg(y).arg(p, 0, 16)));
        }
    }
    // The ends of the axes are left undrawn.
    QVERIFY(b.pixel(33, 198) != kBlack);
    QVERIFY(b.pixel(198, 165) != kBlack);
    // Coordinate 2 is even, so it meets a dot on each of the seven grid lines. Only the axes,
    // column 33 and row 165, are black there.
    for (int c = 0; c <= 6; ++c) {
        QCOMPARE(b.pixel(33 * c, 2), c == 1 ? kBlack : kGray);
        QCOMPARE(b.pixel(2, 33 * c), c == 5 ? kBlack : kGray);
    }
}

void TestBoardDrawing::level1LabelsOnlyInTheirBoxes()
{
    const PaintedBoard p = paintedBoard(1);
    const Canvas& b = p.board;
    const QVector<Label> labels = boardLabels(b, *p.state);
    // Written out as numbers so that the formulas in boardLabels are checked as well.
    const QVector<QPoint> expectedX { { 45, 169 }, { 78, 169 }, { 111, 169 }, { 144, 169 }, { 177, 169 } };
    const QVector<QPoint> expectedY { { 12, 137 }, { 12, 104 }, { 12, 71 }, { 12, 38 }, { 12, 5 } };
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(labels[i].box.topLeft(), expectedX[i]);
        QCOMPARE(labels[5 + i].box.topLeft(), expectedY[i]);
        QCOMPARE(labels[5 + i].text, QString::number(i + 1));
    }
    for (const Label& l : labels) {
        // Each box shows exactly its number, as it looks drawn alone.
        const QImage ref = referenceLabel(l.text, l.color);
        // This holds only while the box stays clear of the grid lines, since the reference has a
        // plain white ground.
        QCOMPARE(b.image().copy(l.box), ref);
    }
    int green = 0;
    int red = 0;
    for (int y = 0; y < 199; ++y) {
        for (int x = 0; x < 199; ++x) {
            const QRgb p = b.pixel(x, y);
            if (p != kGreen && p != kRed)
                continue;
            // The colour must match too: a red pixel inside a column number's green box counts as
            // stray.
            bool inOwnBox = false;
            for (const Label& l : labels)
                inOwnBox = inOwnBox || (l.box.contains(QPoint(x, y)) && toQRgb(l.color) == p);
            QVERIFY2(inOwnBox, qPrintable(QStringLiteral("stray label pixel at %1,%2").arg(x).arg(y)));
            (p == kGreen ? green : red)++;
        }
    }
    QVERIFY(green > 20);
    QVERIFY(red > 20);
}

void TestBoardDrawing::level1Strip()
{
    const PaintedBoard p = paintedBoard(1);
    const Canvas& s = p.strip;
    QCOMPARE(s.image().size(), QSize(33, 166));
    for (int k = 0; k < 5; ++k) {
        const int top = 33 * k;
        // The place's line lies over the picture's top pixel row, dotted black on white.
        for (int x = 0; x < 33; ++x)
            QCOMPARE(s.pixel(x, top), x % 2 == 0 ? kBlack : kWhite);
        QCOMPARE(s.pixel(4, top + 1), testPictureColor(k).rgb());
        QCOMPARE(s.pixel(27, top + 27), testPictureColor(k).rgb());
        // The transparent parts of the picture leave the white ground.
        QCOMPARE(s.pixel(2, top + 5), kWhite);
        QCOMPARE(s.pixel(20, top + 30), kWhite);
    }
    // The bottom edge is the dotted outline's; no sixth picture.
    for (int x = 0; x < 32; ++x) {
        // Only the alternation is checked, not which colour comes first. The loop stops at 31
        // because each pixel is compared with its right neighbour.
        QVERIFY(s.pixel(x, 165) == kBlack || s.pixel(x, 165) == kWhite);
        QVERIFY(s.pixel(x, 165) != s.pixel(x + 1, 165));
    }
    for (int y = 0; y < 166; ++y)
        for (int x = 0; x < 33; ++x)
            QVERIFY(s.pixel(x, y) != testPictureColor(5).rgb());
}

void TestBoardDrawing::level3Drawing()
{
    const PaintedBoard p = paintedBoard(3);
    const Canvas& b = p.board;
    QCOMPARE(b.image().size(), QSize(331, 331));
    QCOMPARE(p.strip.image().size(), QSize(33, 298));
    for (int x = 0; x < 330; ++x)
        QCOMPARE(b.pixel(x, 297), kBlack);
    QCOMPARE(b.pixel(33, 329), kBlack);
    QVERIFY(b.pixel(33, 330) != kBlack);
    const QVector<Label> labels = boardLabels(b, *p.state);
    // Nine column numbers come first, then nine row numbers, so entries 8 and 17 are the last of
    // each axis: the rightmost and the topmost.
    QCOMPARE(labels.size(), 18);
    QCOMPARE(labels[8].text, QStringLiteral("9"));
    QCOMPARE(labels[8].box.topLeft(), QPoint(309, 301));
    QCOMPARE(labels[17].text, QStringLiteral("9"));
    QCOMPARE(labels[17].box.topLeft(), QPoint(12, 5));
    for (const Label& l : labels)
        QCOMPARE(b.image().copy(l.box), referenceLabel(l.text, l.color));
    // Nothing green or red outside the eighteen boxes: the numbers end at 9.
    for (int y = 0; y < 331; ++y) {
        for (int x = 0; x < 331; ++x) {
            const QRgb p = b.pixel(x, y);
            if (p != kGreen && p != kRed)
                continue;
            bool inBox = false;
            for (const Label& l : labels)
                inBox = inBox || l.box.contains(QPoint(x, y));
            QVERIFY(inBox);
        }
    }
}

void TestBoardDrawing::picturesFromResources()
{
    const ImageList list = ImageList::fromResources();
    QVERIFY2(list.errors().isEmpty(), qPrintable(list.errors().join(u'\n')));
    QCOMPARE(list.count(), 9);
    for (int k = 0; k < 9; ++k) {
        const QImage img = list.image(k);
        QCOMPARE(img.size(), QSize(32, 32));
        // Each picture needs at least one fully transparent and one fully opaque pixel; partly
        // transparent ones count as neither.
        bool transparent = false;
        bool opaque = false;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                transparent = transparent || qAlpha(img.pixel(x, y)) == 0;
                opaque = opaque || qAlpha(img.pixel(x, y)) == 255;
            }
        QVERIFY2(transparent && opaque, qPrintable(QStringLiteral("picture %1").arg(k + 1)));
    }
}

// Drawing text needs a GUI application object, which this macro creates before running the tests.
QTEST_MAIN(TestBoardDrawing)
#include "tst_boarddrawing.moc"
