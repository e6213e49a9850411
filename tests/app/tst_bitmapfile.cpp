#include "bitmapfile.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

QByteArray bmpOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

QImage sample(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(10, 120, 200));
    image.setPixel(0, 0, qRgb(255, 255, 255));
    return image;
}

void put32(QByteArray& b, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

}

class TestBitmapFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decodesWhatItWrites()
    {
        const bitmapfile::Result r = bitmapfile::decode(bmpOf(sample(399, 300)));
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.image.size(), QSize(399, 300));
        QCOMPARE(r.image.pixel(0, 0), qRgb(255, 255, 255));
        QCOMPARE(r.image.pixel(5, 5), qRgb(10, 120, 200));
    }

    void emptyIsNoFailure()
    {
        const bitmapfile::Result r = bitmapfile::decode(QByteArray());
        QVERIFY(r.ok());
        QVERIFY(r.image.isNull());
    }

    void damaged_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QByteArray good = bmpOf(sample(40, 30));

        QTest::newRow("shorter than the file header") << QByteArray("BM\x01\x02", 4) << u"Stream read error"_qs;
        QTest::newRow("13 bytes") << good.left(13) << u"Stream read error"_qs;
        QTest::newRow("no BM signature") << QByteArray("GIF89a........................")
                                         << u"Bitmap image is not valid"_qs;
        QTest::newRow("header only") << good.left(14) << u"Bitmap image is not valid"_qs;
        QTest::newRow("info header cut") << good.left(30) << u"Bitmap header is truncated"_qs;
        QTest::newRow("pixel data cut short") << good.left(good.size() - 100) << u"Bitmap image is truncated"_qs;

        QByteArray huge = good;
        put32(huge, 18, 10000);
        put32(huge, 22, 10000);
        QTest::newRow("10000 x 10000") << huge << u"Bitmap image is too large (10000 x 10000 pixels)"_qs;

        QByteArray zeroWidth = good;
        put32(zeroWidth, 18, 0);
        QTest::newRow("zero width") << zeroWidth << u"Bitmap image is not valid"_qs;

        QByteArray badDepth = good;
        badDepth[28] = 7;
        QTest::newRow("7 bits a pixel") << badDepth << u"Bitmap image is not valid"_qs;

        QByteArray offsetPastEnd = good;
        put32(offsetPastEnd, 10, quint32(good.size() + 10));
        QTest::newRow("pixel offset past the end") << offsetPastEnd << u"Bitmap image is not valid"_qs;

        QByteArray strangeInfo = good;
        put32(strangeInfo, 14, 20);
        QTest::newRow("unknown info header size") << strangeInfo << u"Bitmap image is not valid"_qs;
    }

    void damaged()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const bitmapfile::Result r = bitmapfile::decode(bytes);
        QCOMPARE(r.error, message);
        QVERIFY(r.image.isNull());
    }

    void topDownBitmapIsRead()
    {
        QByteArray bytes = bmpOf(sample(8, 4));
        // Negative height: rows stored from the top.
        put32(bytes, 22, quint32(-4));
        const bitmapfile::Result r = bitmapfile::decode(bytes);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.image.size(), QSize(8, 4));
    }

    void cannotOpenNamesPathAndReason()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + u"/bg.dat"_qs;
        QCOMPARE(bitmapfile::read(path).error, u"Cannot open file \"%1\". No such file or directory"_qs.arg(path));
        QVERIFY(QDir(dir.path()).mkdir(u"bg.dat"_qs));
        QCOMPARE(bitmapfile::read(path).error, u"Cannot open file \"%1\". Is a directory"_qs.arg(path));
    }
};

QTEST_GUILESS_MAIN(TestBitmapFile)
#include "tst_bitmapfile.moc"
