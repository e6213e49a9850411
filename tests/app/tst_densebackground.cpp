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
};

QTEST_GUILESS_MAIN(TestDenseBackground)
#include "tst_densebackground.moc"
