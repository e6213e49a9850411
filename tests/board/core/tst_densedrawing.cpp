// The board and strip drawn at device pixel ratios above 1: lines on whole
// device pixels in their written colours, text and pictures at the device's
// resolution.
#include "canvas.h"
#include "devicepixels.h"
#include "imagelist.h"
#include "paintedboard.h"
#include "pixelblocks.h"
#include "tcolor.h"

#include <QPainter>
#include <QSet>
#include <QtTest>

#include <cmath>

namespace
{

QSet<QRgb> coloursOf(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return colours;
}

}

class TestDenseDrawing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void boardHoldsOnlyWrittenColours_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<int>("level");
        QTest::newRow("1.5, level 1") << 1.5 << 1;
        QTest::newRow("2, level 1") << 2.0 << 1;
        QTest::newRow("2, level 3") << 2.0 << 3;
        QTest::newRow("1.25, level 2") << 1.25 << 2;
    }

    // The lines, dots and digits are drawn without smoothing: no in-between
    // colour anywhere, and each line covers whole device pixels.
    void boardHoldsOnlyWrittenColours()
    {
        QFETCH(qreal, ratio);
        QFETCH(int, level);
        const PaintedBoard p = paintedBoard(level, ratio);
        const BoardState& s = *p.state;
        const QImage& image = p.board.image();
        const int side = s.BoardCols * s.CellWidth + 1;
        QCOMPARE(image.devicePixelRatio(), ratio);
        QCOMPARE(image.size(), QSize(surfaceSide(side, ratio), surfaceSide(side, ratio)));
        const QSet<QRgb> written { toQRgb(colors::clWhite), toQRgb(colors::clGray), toQRgb(colors::clBlack),
            toQRgb(colors::clGreen), toQRgb(colors::clRed) };
        const QSet<QRgb> found = coloursOf(image);
        QVERIFY2(found.size() == (found & written).size(), "a colour the board does not write");

        // A dotted grid line at x = 2 cells: its device columns carry the dot
        // pattern, the columns beside it are white.
        const int x = 2 * s.CellWidth;
        const int left = toDevice(x, ratio);
        const int right = left + lineWidth(ratio);
        for (int y = 1; y < 12; ++y) {
            const QRgb expected = toQRgb(y % 2 == 0 ? colors::clGray : colors::clWhite);
            for (int dy = toDevice(y, ratio); dy < toDevice(y + 1, ratio); ++dy) {
                for (int dx = left; dx < right; ++dx)
                    QCOMPARE(image.pixel(dx, dy), expected);
                QCOMPARE(image.pixel(left - 1, dy), toQRgb(colors::clWhite));
                QCOMPARE(image.pixel(right, dy), toQRgb(colors::clWhite));
            }
        }
        // The digits are drawn at the device's resolution, not enlarged from
        // logical pixels: their strokes have edges inside a logical pixel.
        if (ratio == 2.0) {
            const QRect labels(0, 0, toDevice(s.CellWidth, ratio), image.height());
            QVERIFY(uniformBlockShare(image.copy(labels), QRect(QPoint(2, 2), labels.size() - QSize(4, 4))) < 0.97);
        }
    }

    // Every line of one kind has one device width at a ratio, wherever it lies:
    // the grid's lines, the axes, the board's outline and the strip's lines,
    // measured across the whole board as runs of non-white pixels. Each line
    // starts where its logical pixel starts; the distance between two lines
    // may differ by one device pixel instead.
    void everyLineOneWidth_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<int>("level");
        for (const qreal ratio : { 1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0 })
            QTest::addRow("%g, level 1", ratio) << ratio << 1;
        for (const qreal ratio : { 1.25, 1.5 })
            for (const int level : { 2, 3 })
                QTest::addRow("%g, level %d", ratio, level) << ratio << level;
    }

    void everyLineOneWidth()
    {
        QFETCH(qreal, ratio);
        QFETCH(int, level);
        // No pictures in the strip: only its lines are measured.
        const PaintedBoard p = paintedBoard(level, ratio, ImageList());
        const BoardState& s = *p.state;
        const int cell = s.CellWidth;
        const int width = lineWidth(ratio);
        const QRgb white = toQRgb(colors::clWhite);
        auto device = [ratio](std::initializer_list<int> logical) {
            QVector<int> rows;
            for (int v : logical)
                for (int d = toDevice(v, ratio); d < toDevice(v + 1, ratio); ++d)
                    rows.append(d);
            return rows;
        };
        auto expectLines = [&](const QVector<QPair<int, int>>& runs, int count, const char* what) {
            QVector<QPair<int, int>> expected;
            for (int k = 0; k < count; ++k)
                expected.append({ toDevice(k * cell, ratio), width });
            if (runs != expected) {
                QStringList found;
                for (const auto& run : runs)
                    found << QStringLiteral("%1+%2").arg(run.first).arg(run.second);
                QFAIL(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(what), found.join(u' '))));
            }
        };
        // Two logical rows (columns) together hold every pixel of a dotted line.
        // Row 28 of the top row of cells and column 76 of the third column are
        // clear of the digits.
        const QImage& board = p.board.image();
        expectLines(runsAlong(board, true, device({ 28, 29 }), white), s.BoardCols + 1, "board, vertical");
        expectLines(runsAlong(board, false, device({ 76, 77 }), white), s.BoardRows + 1, "board, horizontal");
        const QImage& strip = p.strip.image();
        QCOMPARE(runsAlong(strip, true, device({ 16, 17 }), white),
            (QVector<QPair<int, int>> { { 0, width }, { toDevice(cell - 1, ratio), width } }));
        expectLines(runsAlong(strip, false, device({ 16, 17 }), white), s.PictureCount + 1, "strip, horizontal");
    }

    // The exercise windows' client sizes in the resize steps Qt announces to
    // the window manager: 2 device pixels at 1.5 and 2, 3 at 2.5.
    void wholeResizeSteps_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QSize>("layout");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("1: as laid out") << 1.0 << QSize(385, 283) << QSize(385, 283);
        QTest::newRow("1.25: steps of 1") << 1.25 << QSize(385, 283) << QSize(385, 283);
        QTest::newRow("1.5, easy: 425 rows grow to 426") << 1.5 << QSize(385, 283) << QSize(385, 284);
        QTest::newRow("1.5, normal: 677 columns grow to 678") << 1.5 << QSize(451, 349) << QSize(452, 349);
        QTest::newRow("1.5, hard") << 1.5 << QSize(517, 415) << QSize(517, 416);
        QTest::newRow("2: always even") << 2.0 << QSize(517, 415) << QSize(517, 415);
    }

    void wholeResizeSteps()
    {
        QFETCH(qreal, ratio);
        QFETCH(QSize, layout);
        QFETCH(QSize, expected);
        const QSize client = devicepixels::wholeResizeSteps(layout, ratio);
        QCOMPARE(client, expected);
        const int step = int(std::lround(ratio));
        QCOMPARE(int(std::lround(client.width() * ratio)) % step, 0);
        QCOMPARE(int(std::lround(client.height() * ratio)) % step, 0);
    }

    // Pictures come from their larger drawings, one to one on device pixels.
    void picturesAtTheDeviceResolution_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QString>("drawing");
        QTest::newRow("1.25") << 1.25 << QStringLiteral(":/pictures/%1@1.25x.png");
        QTest::newRow("1.5") << 1.5 << QStringLiteral(":/pictures/%1@1.5x.png");
        QTest::newRow("2") << 2.0 << QStringLiteral(":/pictures/%1@2x.png");
    }

    void picturesAtTheDeviceResolution()
    {
        QFETCH(qreal, ratio);
        QFETCH(QString, drawing);
        const ImageList pictures = ImageList::fromResources();
        for (int k = 0; k < ImageList::kPictureCount; ++k) {
            Canvas canvas;
            canvas.setControlSize(QSize(40, 40));
            canvas.setDevicePixelRatio(ratio);
            canvas.Brush.Color = colors::clWhite;
            canvas.Pen.Style = PenStyle::Clear;
            canvas.Rectangle(0, 0, 41, 41);
            pictures.Draw(canvas, 1, 1, k);
            const int side = toDevice(32, ratio);
            const QRect cell(toDevice(1, ratio), toDevice(1, ratio), side, side);
            QImage source = QImage(drawing.arg(k + 1)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
            source.setDevicePixelRatio(1);
            QCOMPARE(source.size(), QSize(side, side));
            // The outermost logical pixel stays empty, as in the 32 x 32 pictures.
            const int ring = int(std::ceil(ratio));
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x)
                    if (x < ring || y < ring || x >= side - ring || y >= side - ring)
                        source.setPixel(x, y, 0);
            source.setDevicePixelRatio(ratio);
            QImage expected(side, side, QImage::Format_RGB32);
            expected.setDevicePixelRatio(ratio);
            expected.fill(Qt::white);
            QPainter(&expected).drawImage(0, 0, source);
            QCOMPARE(canvas.image().copy(cell), expected);
            if (ratio == 2.0) {
                const double share = uniformBlockShare(canvas.image(), cell);
                QVERIFY2(share < 0.9,
                    qPrintable(QStringLiteral("picture %1: %2 of its blocks doubled").arg(k + 1).arg(share)));
            }
        }
    }
};

QTEST_MAIN(TestDenseDrawing)
#include "tst_densedrawing.moc"
