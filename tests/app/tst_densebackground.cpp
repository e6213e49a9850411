// The menu's background for dense screens: smoothly scaled, the see-through
// white kept out of the smoothing, the shape exact at the device's pixels.
#include "densebackground.h"

#include <QtTest>

#include <cmath>

namespace
{

const QRgb White = qRgb(255, 255, 255);

// White all round, a blue square with a red and blue striped middle.
QImage sample()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(White);
    for (int y = 8; y < 22; ++y)
        for (int x = 10; x < 30; ++x)
            image.setPixel(
                x, y, (y > 11 && y < 18 && x > 14 && x < 25 && x % 2 == 0) ? qRgb(200, 0, 0) : qRgb(0, 0, 200));
    return image;
}

}

class TestDenseBackground : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ratioOneIsThePicture()
    {
        const QImage picture = sample();
        QCOMPARE(densebackground::forRatio(picture, 1), picture);
    }

    void scaledWithAnExactKey_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("1.5") << 1.5;
        QTest::newRow("2") << 2.0;
        QTest::newRow("3") << 3.0;
    }

    void scaledWithAnExactKey()
    {
        QFETCH(qreal, ratio);
        const QImage picture = sample();
        const QImage dense = densebackground::forRatio(picture, ratio);
        QCOMPARE(dense.devicePixelRatio(), ratio);
        QCOMPARE(dense.size(), QSize(qRound(40 * ratio), qRound(30 * ratio)));
        bool between = false;
        for (int y = 0; y < dense.height(); ++y) {
            for (int x = 0; x < dense.width(); ++x) {
                const QRgb source = picture.pixel(std::min(int(x / ratio), 39), std::min(int(y / ratio), 29));
                const QRgb p = dense.pixel(x, y);
                // Inside the shape nothing is see-through; where the picture is
                // white well away from the shape, everything is.
                if (source != White)
                    QVERIFY2(p != White, qPrintable(QStringLiteral("%1,%2 lost from the shape").arg(x).arg(y)));
                const int sx = int(x / ratio);
                const int sy = int(y / ratio);
                if (sx < 8 || sx > 31 || sy < 6 || sy > 23)
                    QCOMPARE(p, White);
                if (p == White)
                    continue;
                // No white is smoothed into the shape's colours: its edge stays pure blue.
                QVERIFY2(qGreen(p) <= 2, qPrintable(QStringLiteral("%1,%2 is %3").arg(x).arg(y).arg(p, 0, 16)));
                between = between || (qRed(p) > 20 && qRed(p) < 180);
            }
        }
        // Smoothly scaled: the stripes blend, which a pixel-doubled copy never does.
        QVERIFY(between);
    }

    // The see-through pixels are clear, and nothing the window system's outline of the
    // shape may hold is: exactly the shape at ratio 1, up to a device pixel past the
    // picture's own outline at other ratios (each edge rounded on its own). The block
    // starts at an odd column and is three wide: at 1.5 its rounded outline ends a
    // device pixel past its exact one.
    void seeThroughKeepsTheOutline_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("1") << 1.0;
        QTest::newRow("1.25") << 1.25;
        QTest::newRow("1.5") << 1.5;
        QTest::newRow("2") << 2.0;
    }

    void seeThroughKeepsTheOutline()
    {
        QFETCH(qreal, ratio);
        QImage picture(12, 9, QImage::Format_RGB32);
        picture.fill(White);
        const QRect block(3, 1, 3, 5);
        for (int y = block.top(); y <= block.bottom(); ++y)
            for (int x = block.left(); x <= block.right(); ++x)
                picture.setPixel(x, y, qRgb(0, 0, 200));
        const QImage shown = densebackground::seeThrough(densebackground::forRatio(picture, ratio));
        QCOMPARE(shown.devicePixelRatio(), ratio);
        QCOMPARE(shown.size(), QSize(qRound(12 * ratio), qRound(9 * ratio)));
        // The outline at the device's pixels, one pixel wider on each side where rounded.
        const int reach = ratio == 1 ? 0 : 1;
        const int left = int(std::floor(block.left() * ratio)) - reach;
        const int right = int(std::ceil((block.right() + 1) * ratio)) - 1 + reach;
        const int top = int(std::floor(block.top() * ratio)) - reach;
        const int bottom = int(std::ceil((block.bottom() + 1) * ratio)) - 1 + reach;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const int alpha = qAlpha(shown.pixel(x, y));
                const bool held = x >= left && x <= right && y >= top && y <= bottom;
                const bool farOff = x < left - 1 || x > right + 1 || y < top - 1 || y > bottom + 1;
                if (held)
                    QVERIFY2(alpha == 255, qPrintable(QStringLiteral("%1,%2 is clear in the outline").arg(x).arg(y)));
                else if (farOff)
                    QVERIFY2(alpha == 0, qPrintable(QStringLiteral("%1,%2 is not see-through").arg(x).arg(y)));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestDenseBackground)
#include "tst_densebackground.moc"
