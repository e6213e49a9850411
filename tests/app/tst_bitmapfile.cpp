/*
 * Checks how BMP bytes are decoded and how BMP files are opened, down to the exact wording of each
 * error. The decoding tests start from a small generated image turned into BMP bytes, or from a
 * hand-built header, and overwrite single header fields to get each kind of damage. The file tests
 * put real files, links and pipes into temporary folders. Two of them move the working folder of
 * the whole process, so they must put it back for the tests that follow.
 */
#include "bitmapfile.h"
#include "images.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <cerrno>
#include <sys/stat.h>

namespace
{

// The single white pixel in the top-left corner gives a flipped picture away, since the rest is
// one colour. Both sides must be at least 1.
QImage sample(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(10, 120, 200));
    image.setPixel(0, 0, qRgb(255, 255, 255));
    return image;
}

// Overwrites four bytes in place in the little-endian order of BMP headers; at + 4 must not pass
// the end of b. Writing detaches b, so a copy of a good bitmap can be damaged without changing the
// good one.
void put32(QByteArray& b, int at, quint32 v)
{
    qToLittleEndian(v, b.data() + at);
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

    // Empty input gives ok() together with a null image, so ok() alone does not prove that there
    // is a picture.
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
        // One byte short of the 14-byte file header, so this is still a read error; with all 14
        // bytes present, as in the "header only" row, the message changes.
        QTest::newRow("13 bytes") << good.left(13) << u"Stream read error"_qs;
        QTest::newRow("no BM signature") << QByteArray("GIF89a........................")
                                         << u"Bitmap image is not valid"_qs;
        QTest::newRow("header only") << good.left(14) << u"Bitmap image is not valid"_qs;
        // 30 bytes hold the file header and the first 16 bytes of the info header, enough to read
        // its size field but not the rest.
        QTest::newRow("info header cut") << good.left(30) << u"Bitmap header is truncated"_qs;
        QTest::newRow("pixel data cut short") << good.left(good.size() - 100) << u"Bitmap image is truncated"_qs;

        // Only the header claims this size while the data stays that of 40 x 30, so the size limit
        // has to be tested before the data length; otherwise the message would speak of
        // truncation.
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

        // 1 bit a pixel names 2 colours; a palette of 3 is no bitmap (Qt's reader warns of it).
        QImage mono(8, 2, QImage::Format_Mono);
        mono.fill(0);
        QByteArray manyColours = bmpOf(mono);
        put32(manyColours, 46, 3);
        QTest::newRow("palette larger than the depth allows") << manyColours << u"Bitmap image is not valid"_qs;
    }

    // Runs once for each row of damaged_data. The message must match exactly, and a refused bitmap
    // must not hand out a partly read image.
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

    // Pixel values beyond a short palette come out black, never read past the palette.
    void shortPaletteIsFilledWithBlack()
    {
        // 4 x 1 at 8 bits with a palette of two colours, pixels 0, 1, 5 and 255.
        QByteArray bytes(54, '\0');
        bytes[0] = 'B';
        bytes[1] = 'M';
        // The pixels start after 54 header bytes and two palette entries of 4 bytes, at 62. With
        // the 4 pixels, one row that needs no padding, the file is 66 bytes long.
        put32(bytes, 10, 54 + 8);
        put32(bytes, 14, 40);
        put32(bytes, 18, 4);
        put32(bytes, 22, 1);
        bytes[26] = 1;
        bytes[28] = 8;
        put32(bytes, 46, 2);
        // Palette entries are stored blue, green, red, reserved, so 10 20 30 is expected below as
        // qRgb(0x30, 0x20, 0x10). The explicit lengths keep the zero bytes, which would otherwise
        // end the literals early.
        bytes += QByteArray("\x10\x20\x30\x00\x40\x50\x60\x00", 8);
        bytes += QByteArray("\x00\x01\x05\xff", 4);
        put32(bytes, 2, quint32(bytes.size()));
        // Has to be set before decoding, as it fails the test on matching warnings from here on.
        QTest::failOnWarning(QRegularExpression(u"color table index"_qs));
        const bitmapfile::Result r = bitmapfile::decode(bytes);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.image.size(), QSize(4, 1));
        QCOMPARE(r.image.pixel(0, 0), qRgb(0x30, 0x20, 0x10));
        QCOMPARE(r.image.pixel(1, 0), qRgb(0x60, 0x50, 0x40));
        QCOMPARE(r.image.pixel(2, 0), qRgb(0, 0, 0));
        QCOMPARE(r.image.pixel(3, 0), qRgb(0, 0, 0));
        QCOMPARE(r.image.convertToFormat(QImage::Format_RGB32).pixel(3, 0), qRgb(0, 0, 0));
    }

    // Every refusal names the file and the true reason, whatever was left in errno
    // before; nothing but a regular file is opened (a FIFO without a writer would
    // block the start for ever).
    void cannotOpenNamesPathAndReason_data()
    {
        // Says what is put at the path: a kind that begins with a slash is itself the target of
        // the link, and "missing" matches no branch, so nothing is created.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << u"missing"_qs << u"No such file or directory"_qs;
        QTest::newRow("folder") << u"folder"_qs << u"Is a directory"_qs;
        QTest::newRow("link to a folder") << u"link to folder"_qs << u"Is a directory"_qs;
        QTest::newRow("FIFO without a writer") << u"fifo"_qs << u"It is not a regular file"_qs;
        QTest::newRow("link to /dev/zero") << u"/dev/zero"_qs << u"It is not a regular file"_qs;
        QTest::newRow("link to /dev/null") << u"/dev/null"_qs << u"It is not a regular file"_qs;
        QTest::newRow("dangling link") << u"dangling"_qs << u"No such file or directory"_qs;
        QTest::newRow("link loop") << u"loop"_qs << u"Too many levels of symbolic links"_qs;
        QTest::newRow("under a file") << u"under a file"_qs << u"Not a directory"_qs;
    }

    void cannotOpenNamesPathAndReason()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString path = dir.path() + u"/bg.dat"_qs;
        const QByteArray name = QFile::encodeName(path);
        if (kind == u"folder")
            QVERIFY(QDir(dir.path()).mkdir(u"bg.dat"_qs));
        else if (kind == u"link to folder")
            QVERIFY(QFile::link(dir.path(), path));
        else if (kind == u"fifo")
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        else if (kind.startsWith(u'/'))
            QVERIFY(QFile::link(kind, path));
        else if (kind == u"dangling")
            QVERIFY(QFile::link(dir.path() + u"/nowhere"_qs, path));
        else if (kind == u"loop")
            QVERIFY(QFile::link(path, path));
        else if (kind == u"under a file") {
            QFile plain(path);
            QVERIFY(plain.open(QIODevice::WriteOnly));
            plain.close();
            // The path now leads through a plain file as if it were a folder, and the message must
            // name this longer path.
            path += u"/bg.dat"_qs;
        }
        errno = ENOENT; // what an earlier call might have left
        const bitmapfile::Result r = bitmapfile::read(path);
        QCOMPARE(r.error, u"Cannot open file \"%1\". %2"_qs.arg(path, reason));
        QVERIFY(r.image.isNull());
    }

    void readsInTheWorkingFolder()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = QDir(dir.path()).canonicalPath();
        QFile file(folder + u"/bg.dat"_qs);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bmpOf(sample(4, 3)));
        file.close();
        const QString start = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder));
        const bitmapfile::Result here = bitmapfile::readInWorkingFolder(u"bg.dat"_qs);
        QVERIFY(QDir::setCurrent(u"/"_qs));
        const bitmapfile::Result atRoot = bitmapfile::readInWorkingFolder(u"no-such-file.dat"_qs);
        // Restored before the results are compared, because a failing comparison leaves the
        // function at once and would strand later tests in the root folder.
        QVERIFY(QDir::setCurrent(start));
        QVERIFY2(here.ok(), qPrintable(here.error));
        QCOMPARE(here.image.size(), QSize(4, 3));
        // In the root folder the path is joined with one slash, not two.
        QCOMPARE(atRoot.error, u"Cannot open file \"/no-such-file.dat\". No such file or directory"_qs);
    }

    // A deleted working folder is said to be gone; no file of another folder is read instead.
    void workingFolderDeleted()
    {
        const QString start = QDir::currentPath();
        {
            // The end of this block deletes the folder while it is still the working folder. The
            // starting folder is therefore remembered before it.
            QTemporaryDir dir;
            QVERIFY(dir.isValid());
            QVERIFY(QDir::setCurrent(dir.path()));
        }
        QString why;
        const QString folder = bitmapfile::workingFolder(&why);
        const bitmapfile::Result r = bitmapfile::readInWorkingFolder(u"bg.dat"_qs);
        QVERIFY(QDir::setCurrent(start));
        QCOMPARE(folder, QString());
        QCOMPARE(why, u"no longer exists"_qs);
        // With no folder to put in front, the message names the bare file name.
        QCOMPARE(r.error, u"Cannot open file \"bg.dat\". The working folder no longer exists"_qs);
    }
};

// No GUI application is started, so the tests need no display; QImage works without one.
QTEST_GUILESS_MAIN(TestBitmapFile)
#include "tst_bitmapfile.moc"
