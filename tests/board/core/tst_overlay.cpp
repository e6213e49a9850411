#include "boardfixture.h"
#include "overlay.h"
#include "pixelblocks.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

using namespace overlay;

namespace
{
QImage paintedOnWhite(const Shapes& shapes, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    paint(p, shapes);
    return image;
}

// The ring of `width` pixels just inside r.
bool onRing(const QRect& r, int width, QPoint p)
{
    // QRect::contains counts the edge pixels in: for a rectangle from 66 to 99 and a width of 2,
    // the ring covers 66, 67, 98 and 99.
    return r.contains(p) && !r.adjusted(width, width, -width, -width).contains(p);
}
}

class TestOverlay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void contrast_data();
    void contrast();
    void boardMarks();
    void framesArePixelExact_data();
    void framesArePixelExact();
    void stripMarks();
    void stripDigits_data();
    void stripDigits();
    void atTwiceTheDensityTheSameCellsAreFramed();
    void framesHaveOneWidthAtEveryRatio_data();
    void framesHaveOneWidthAtEveryRatio();
};

// Contrast is (lighter + 0.05) / (darker + 0.05) of the relative luminances, 1.05 / 0.05 = 21 for
// black on white. On the green, white wins with 5.14 against about 4.1 for black; on the red,
// black wins with 5.25 against about 4.0 for white.
void TestOverlay::contrast_data()
{
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("ink");
    QTest::addColumn<double>("ratio"); // of the ink against the background
    QTest::newRow("white: black ink, 21 : 1") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    QTest::newRow("verdict green: white ink, 5.1 : 1") << QColor(0, 128, 0) << QColor(Qt::white) << 5.14;
    QTest::newRow("verdict red: black ink, 5.3 : 1") << QColor(255, 0, 0) << QColor(Qt::black) << 5.25;
    QTest::newRow("old selection blue: white ink") << QColor(0, 0, 128) << QColor(Qt::white) << 16.0;
}

void TestOverlay::contrast()
{
    QFETCH(QColor, background);
    QFETCH(QColor, ink);
    QFETCH(double, ratio);
    QCOMPARE(inkOn(background), ink);
    QVERIFY(std::abs(contrastRatio(background, ink) - ratio) < 0.05);
    QCOMPARE(contrastRatio(ink, background), contrastRatio(background, ink));
    QCOMPARE(contrastRatio(background, background), 1.0);
    // White text on #CBE2F0, the old look of the focused entry cell: far below 4.5 : 1.
    QVERIFY(contrastRatio(QColor(0xCB, 0xE2, 0xF0), Qt::white) < 1.5);
}

void TestOverlay::boardMarks()
{
    auto s = boardAtLevel(1);
    BoardMarks marks;
    marks.mistakes = { Cell { 2, 3 }, Cell { 5, 0 } };
    marks.cursor = Cell { 1, 4 };
    const Shapes shapes = boardShapes(*s, marks);
    QCOMPARE(shapes.size(), 3);
    QCOMPARE(shapes[0], (Shape { Shape::Kind::Frame, QRect(66, 99, 34, 34), MistakeColor, MistakeWidth }));
    QCOMPARE(shapes[1], (Shape { Shape::Kind::Frame, QRect(165, 0, 34, 34), MistakeColor, MistakeWidth }));
    // The cursor lies inside its cell, clear of a red frame on the same cell.
    QCOMPARE(shapes[2], (Shape { Shape::Kind::Frame, QRect(35, 134, 30, 30), CursorColor, CursorWidth }));
    QVERIFY(boardShapes(*s, {}).isEmpty());

    // A pale copy lies where a picture would stand, under the frames and the cursor.
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(qRgba(0, 0, 90, 255));
    marks.pointed = { PointedCell { Cell { 3, 1 }, picture } };
    const Shapes withCopy = boardShapes(*s, marks);
    QCOMPARE(withCopy.size(), 4);
    QCOMPARE(withCopy[0], (Shape { Shape::Kind::PalePicture, QRect(99, 33, 32, 32), QColor(), 0, picture }));
    QCOMPARE(withCopy.mid(1), shapes);
    const QImage image = paintedOnWhite(withCopy, QSize(199, 199));
    // A third of the way from white to the picture's colour.
    const QColor pale = QColor::fromRgb(image.pixel(110, 50));
    QVERIFY(std::abs(pale.red() - 170) <= 1 && std::abs(pale.green() - 170) <= 1 && std::abs(pale.blue() - 200) <= 1);
    QCOMPARE(image.pixel(131, 50), qRgb(255, 255, 255));
}

void TestOverlay::framesArePixelExact_data()
{
    QTest::addColumn<bool>("cursorToo");
    QTest::newRow("a red frame") << false;
    QTest::newRow("a red frame and the cursor on the same cell") << true;
}

void TestOverlay::framesArePixelExact()
{
    QFETCH(bool, cursorToo);
    auto s = boardAtLevel(1);
    BoardMarks marks;
    marks.mistakes = { Cell { 2, 3 } };
    if (cursorToo)
        marks.cursor = Cell { 2, 3 };
    const QImage image = paintedOnWhite(boardShapes(*s, marks), QSize(199, 199));
    const QRect bounds(66, 99, 34, 34);
    const QRect inside = bounds.adjusted(2, 2, -2, -2);
    // The scan reaches beyond the cell (66 to 99 across, 99 to 132 down), so colour spilling out
    // of the frame or into its middle fails too.
    for (int y = 90; y < 140; ++y) {
        for (int x = 60; x < 110; ++x) {
            QRgb expected = qRgb(255, 255, 255);
            if (onRing(bounds, MistakeWidth, { x, y }))
                expected = MistakeColor.rgb();
            else if (cursorToo && onRing(inside, CursorWidth, { x, y }))
                expected = CursorColor.rgb();
            QCOMPARE(image.pixel(x, y), expected);
        }
    }
}

void TestOverlay::stripMarks()
{
    auto s = boardAtLevel(1);
    StripMarks marks;
    marks.chosen = 1;
    marks.placed = { 3 };
    const Shapes shapes = stripShapes(*s, marks);
    const QImage image = paintedOnWhite(shapes, QSize(33, 166));
    // The chosen place is framed on all four sides, 3 pixels thick.
    for (const QPoint p : { QPoint(0, 50), QPoint(2, 50), QPoint(32, 50), QPoint(30, 50), QPoint(16, 33),
             QPoint(16, 35), QPoint(16, 66), QPoint(16, 64) })
        QCOMPARE(image.pixel(p), CursorColor.rgb());
    QCOMPARE(image.pixel(16, 50), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(3, 50), qRgb(255, 255, 255));
    // The placed one is veiled (white stays white) and carries a small dark dot in its lower
    // right corner: grey, neither a verdict's green nor its red, and no tick or cross.
    int dot = 0;
    int coloured = 0;
    for (int y = 99; y < 132; ++y) {
        for (int x = 0; x < 33; ++x) {
            const QColor c = QColor::fromRgb(image.pixel(x, y));
            coloured += std::max({ c.red(), c.green(), c.blue() }) - std::min({ c.red(), c.green(), c.blue() }) > 24;
            if (qGray(c.rgb()) < 128) {
                dot += 1;
                QVERIFY2(x >= 20 && y >= 99 + 20, "the dot stays in the lower right corner");
            }
        }
    }
    QVERIFY2(dot >= 20, qPrintable(QString::number(dot)));
    QCOMPARE(coloured, 0);
    int elsewhere = 0;
    for (int y = 0; y < 166; ++y)
        for (int x = 0; x < 33; ++x)
            elsewhere += (y < 33 || y >= 132) && image.pixel(x, y) != qRgb(255, 255, 255);
    QCOMPARE(elsewhere, 0);
}

void TestOverlay::stripDigits_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("easy") << 1;
    QTest::newRow("normal") << 2;
    QTest::newRow("hard") << 3;
}

// Each place can show the digit that chooses it, dark on white in its top-left corner,
// inside the chosen picture's frame: the chosen one keeps both.
void TestOverlay::stripDigits()
{
    QFETCH(int, level);
    auto s = boardAtLevel(level);
    StripMarks marks;
    marks.chosen = 1;
    marks.placed = { 0 };
    marks.digits = s->PictureCount;
    const Shapes shapes = stripShapes(*s, marks);
    QStringList digits;
    for (const Shape& shape : shapes)
        if (shape.kind == Shape::Kind::Label)
            digits << shape.text;
    QStringList expected;
    for (int k = 1; k <= s->PictureCount; ++k)
        expected << QString::number(k);
    QCOMPARE(digits, expected);
    const QImage image = paintedOnWhite(shapes, QSize(33, s->PictureCount * 33 + 1));
    for (int place = 0; place < s->PictureCount; ++place) {
        const QRect corner(3, place * 33 + 3, 12, 14);
        int ink = 0;
        for (int y = corner.top(); y <= corner.bottom(); ++y)
            for (int x = corner.left(); x <= corner.right(); ++x)
                ink += qGray(image.pixel(x, y)) < 96 && image.pixel(x, y) != CursorColor.rgb();
        QVERIFY2(ink >= 6, qPrintable(QStringLiteral("place %1: %2").arg(place).arg(ink)));
    }
    // The chosen place keeps its whole frame around the digit.
    for (const QPoint p : { QPoint(0, 50), QPoint(2, 50), QPoint(16, 33), QPoint(16, 35), QPoint(2, 37) })
        QCOMPARE(image.pixel(p), CursorColor.rgb());
    // Without the digits nothing is drawn in the corners of the places not placed or chosen.
    marks.digits = 0;
    const QImage none = paintedOnWhite(stripShapes(*s, marks), image.size());
    for (int place = 2; place < s->PictureCount; ++place)
        for (int y = place * 33 + 1; y < place * 33 + 33; ++y)
            for (int x = 0; x < 33; ++x)
                QCOMPARE(none.pixel(x, y), qRgb(255, 255, 255));
}

// Shapes are in logical pixels: on a surface of twice the density they cover twice the
// device pixels, at the same places.
void TestOverlay::atTwiceTheDensityTheSameCellsAreFramed()
{
    auto s = boardAtLevel(1);
    BoardMarks marks;
    marks.mistakes = { Cell { 2, 3 } };
    QImage image(398, 398, QImage::Format_RGB32);
    image.setDevicePixelRatio(2.0);
    image.fill(Qt::white);
    {
        // The block ends the painter before the pixels are read.
        QPainter p(&image);
        paint(p, boardShapes(*s, marks));
    }
    // All lengths double: the cell starts at 132, 198, its 2-pixel frame covers 4 device pixels up
    // to 135, 201, and its last pixel is 2 * 100 - 1 = 199 across and 2 * 133 - 1 = 265 down.
    QCOMPARE(image.pixel(132, 198), MistakeColor.rgb());
    QCOMPARE(image.pixel(135, 201), MistakeColor.rgb());
    QCOMPARE(image.pixel(136, 202), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(199, 265), MistakeColor.rgb());
    QCOMPARE(image.pixel(131, 198), qRgb(255, 255, 255));
}

void TestOverlay::framesHaveOneWidthAtEveryRatio_data()
{
    QTest::addColumn<qreal>("ratio");
    for (const qreal ratio : { 1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0 })
        QTest::addRow("%g", ratio) << ratio;
}

// At every ratio each frame of a kind has one device width on all four sides,
// in every cell: it starts on its first logical pixel's first device pixel and
// ends where a line on its last logical pixel ends (the grid line it covers).
void TestOverlay::framesHaveOneWidthAtEveryRatio()
{
    QFETCH(qreal, ratio);
    auto s = boardAtLevel(3);
    const int side = s->BoardCols * s->CellWidth + 1;
    auto measure = [&](const Shape& shape) {
        QImage image(surfaceSide(side, ratio), surfaceSide(side, ratio), QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            paint(p, { shape });
        }
        const QRect r = shape.rect;
        const int left = toDevice(r.left(), ratio);
        const int top = toDevice(r.top(), ratio);
        const int right = toDevice(r.right(), ratio) + lineWidth(ratio);
        const int bottom = toDevice(r.bottom(), ratio) + lineWidth(ratio);
        const int w = std::max(1, int(std::floor(shape.width * ratio)));
        const int middleX = toDevice(r.center().x(), ratio);
        const int middleY = toDevice(r.center().y(), ratio);
        const QVector<QPair<int, int>> across = runsAlong(image, true, { middleY }, qRgb(255, 255, 255));
        const QVector<QPair<int, int>> down = runsAlong(image, false, { middleX }, qRgb(255, 255, 255));
        const QVector<QPair<int, int>> expectedAcross { { left, w }, { right - w, w } };
        const QVector<QPair<int, int>> expectedDown { { top, w }, { bottom - w, w } };
        return across == expectedAcross && down == expectedDown;
    };
    for (int c = 0; c < s->BoardCols; ++c) {
        for (int r = 0; r < s->BoardRows; ++r) {
            BoardMarks marks;
            marks.mistakes = { Cell { c, r } };
            marks.cursor = Cell { c, r };
            const Shapes shapes = boardShapes(*s, marks);
            QVERIFY2(measure(shapes[0]), qPrintable(QStringLiteral("red frame, cell %1,%2").arg(c).arg(r)));
            QVERIFY2(measure(shapes[1]), qPrintable(QStringLiteral("cursor, cell %1,%2").arg(c).arg(r)));
        }
    }
    for (int place = 0; place < s->PictureCount; ++place) {
        StripMarks marks;
        marks.chosen = place;
        QVERIFY2(measure(stripShapes(*s, marks).constLast()), qPrintable(QStringLiteral("strip, place %1").arg(place)));
    }
}

QTEST_MAIN(TestOverlay)
#include "tst_overlay.moc"
