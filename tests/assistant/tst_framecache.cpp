/*
 * Tests a cache of pictures with masks that is limited by bytes, and the function that works out
 * how long to wait before the next frame. The cache tests insert small generated pictures, take
 * their budgets from FrameCache::cost or a fixed number, and check which frames remain. Looking a
 * frame up with find changes the order of dropping, so the order of calls inside a test matters.
 */
#include "framecache.h"

#include <QtTest>

namespace
{

QImage picture(int side, QRgb colour)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// A mask of side x side pixels with every other pixel of every row: side * side / 2 rectangles.
QRegion checkerboard(int side)
{
    QList<QRect> rects;
    // setRects needs the rectangles sorted by row and then from left to right, without neighbours
    // that touch in a row; these loops produce just that.
    for (int y = 0; y < side; ++y)
        for (int x = y % 2; x < side; x += 2)
            rects.append(QRect(x, y, 1, 1));
    QRegion region;
    region.setRects(rects.constData(), int(rects.size()));
    return region;
}

}

class TestFrameCache : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Room for three 10 x 10 frames: the least recently shown goes when a fourth comes.
    void dropsTheLeastRecentlyUsed()
    {
        // The budget is measured with cost() instead of written as a number, so exactly three
        // frames fit whatever a frame costs beyond its pixels.
        const qint64 one = FrameCache::cost(picture(10, 0), QRegion(0, 0, 10, 10));
        FrameCache cache(3 * one);
        for (int frame = 0; frame < 3; ++frame)
            cache.insert(frame, picture(10, qRgb(frame, 0, 0)), QRegion(0, 0, 10, 10));
        QCOMPARE(cache.count(), 3);
        QCOMPARE(cache.bytes(), 3 * one);
        QVERIFY(cache.find(0)); // frame 0 is now the most recent, frame 1 the oldest
        cache.insert(3, picture(10, 0), QRegion(0, 0, 10, 10));
        QCOMPARE(cache.count(), 3);
        QVERIFY(cache.contains(0));
        QVERIFY(!cache.contains(1));
        QVERIFY(cache.contains(2));
        QVERIFY(cache.contains(3));
        // qRgb sets the alpha to 255, so this opaque black differs from the 0 that fills frame 3.
        QCOMPARE(cache.find(0)->image.pixel(0, 0), qRgb(0, 0, 0));
        QCOMPARE(cache.find(2)->image.pixel(0, 0), qRgb(2, 0, 0));
        QVERIFY(!cache.find(1));
    }

    void puttingAFrameAgainCountsItOnce()
    {
        FrameCache cache;
        cache.insert(7, picture(10, 0), QRegion());
        cache.insert(7, picture(20, 0), QRegion());
        QCOMPARE(cache.count(), 1);
        // The second insert must release the first picture's bytes, or the total would count both.
        QCOMPARE(cache.bytes(), FrameCache::cost(picture(20, 0), QRegion()));
        QCOMPARE(cache.find(7)->image.width(), 20);
    }

    // A frame larger than the whole budget is still shown: it stays alone.
    void aFrameOverTheBudgetStaysAlone()
    {
        // At 4 bytes a pixel, the 40 x 40 picture takes 6400 bytes and the 10 x 10 one 400. Frame
        // 2 pushes out frame 1 and stays although over budget; frame 3 then pushes out frame 2.
        FrameCache cache(1000);
        cache.insert(1, picture(10, 0), QRegion());
        cache.insert(2, picture(40, 0), QRegion());
        QCOMPARE(cache.count(), 1);
        QVERIFY(cache.contains(2));
        cache.insert(3, picture(10, 0), QRegion());
        QCOMPARE(cache.count(), 1);
        QVERIFY(cache.contains(3));
    }

    // The masks count too: a checkerboard mask takes far more than its picture.
    void masksCountTowardsTheBudget()
    {
        const QRegion mask = checkerboard(64);
        QCOMPARE(mask.rectCount(), 64 * 32);
        const qint64 withMask = FrameCache::cost(picture(64, 0), mask);
        // The mask has 2048 rectangles of 16 bytes each, 32768 in all, against 16384 for the
        // pixels.
        QVERIFY(withMask >= picture(64, 0).sizeInBytes() + 64 * 32 * qint64(sizeof(QRect)));
        FrameCache cache(4 * withMask);
        for (int frame = 0; frame < 100; ++frame) {
            cache.insert(frame, picture(64, 0), mask);
            QVERIFY(cache.bytes() <= cache.budget());
        }
        QCOMPARE(cache.count(), 4);
        QVERIFY(cache.contains(99));
        QVERIFY(cache.contains(96));
        QVERIFY(!cache.contains(95));
    }

    void failedFramesAreRememberedUntilCleared()
    {
        FrameCache cache(1);
        cache.markFailed(5);
        for (int frame = 0; frame < 10; ++frame)
            cache.insert(frame, picture(10, 0), QRegion());
        // The loop also inserted frame 5 itself, and with a budget of 1 each insertion dropped the
        // frame before. The failure mark outlives both.
        QVERIFY(cache.failed(5));
        QVERIFY(!cache.failed(4));
        cache.clear();
        QVERIFY(!cache.failed(5));
        QCOMPARE(cache.count(), 0);
        QCOMPARE(cache.bytes(), 0);
    }

    void frameWait_data()
    {
        QTest::addColumn<qint64>("due");
        QTest::addColumn<qint64>("now");
        QTest::addColumn<qint64>("lastShown");
        QTest::addColumn<qint64>("wait");
        // The rows agree with max(due, lastShown + 40) - now, never below 0. With due 1001, now
        // 1030 and last shown at 1000, that is 1040 - 1030 = 10.
        QTest::newRow("ordinary step: until it is due") << qint64(1100) << qint64(1000) << qint64(1000) << qint64(100);
        QTest::newRow("1 ms step: the minimum after the last frame")
            << qint64(1001) << qint64(1000) << qint64(1000) << qint64(40);
        QTest::newRow("minimum partly spent already") << qint64(1001) << qint64(1030) << qint64(1000) << qint64(10);
        QTest::newRow("late timer, minimum spent: at once") << qint64(990) << qint64(1100) << qint64(1000) << qint64(0);
        // A time far in the past stands for no frame yet; it is still far enough from the lowest
        // qint64 for differences not to overflow.
        QTest::newRow("nothing shown yet") << qint64(5) << qint64(0) << -(qint64(1) << 40) << qint64(5);
    }

    void frameWait()
    {
        QFETCH(qint64, due);
        QFETCH(qint64, now);
        QFETCH(qint64, lastShown);
        QFETCH(qint64, wait);
        // The leading :: is needed because this slot has the same name and hides the free
        // function.
        QCOMPARE(::frameWait(due, now, lastShown, 40), wait);
    }
};

QTEST_GUILESS_MAIN(TestFrameCache)
#include "tst_framecache.moc"
