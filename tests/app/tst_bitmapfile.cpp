/*
 * Checks how the bitmap reader decodes, cuts and refuses pictures, using files built in memory.
 * The helpers draw a picture, encode it with bmpOf() or runLengthBitmap(), and patch header fields
 * with put32() so that a row reaches one particular error. Expected pixels come from the source
 * picture or, for run-length data, from Qt's own decoder, cut by shownPart(). Tests that need a
 * real file write it to a temporary folder. The two that change the process's working folder
 * restore it before they compare results, so that a failed comparison does not leave later tests
 * elsewhere.
 */
#include "bitmapfile.h"
#include "images.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

namespace
{

// One white pixel in the top-left corner of a plain picture: if the rows or columns came out
// reversed, pixel (0, 0) would have the fill colour.
QImage sample(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(10, 120, 200));
    image.setPixel(0, 0, qRgb(255, 255, 255));
    return image;
}

// Overwrites four bytes at offset `at`, low byte first as bitmap headers store them. The array
// must already reach at + 4, since nothing is appended. data() detaches, so patching a copy leaves
// the array it was copied from unchanged.
void put32(QByteArray& b, int at, quint32 v)
{
    qToLittleEndian(v, b.data() + at);
}

// A picture whose every pixel differs from its neighbours', in the format asked for.
QImage pattern(int w, int h, QImage::Format format)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 7 + y) & 0xff, (y * 5) & 0xff, (x ^ y) & 0xff));
    if (format == QImage::Format_RGB32)
        return image;
    // Indexed and mono formats lose colours here, so a test must take its expected pixels from the
    // converted picture, not from the RGB one.
    return image.convertToFormat(format, Qt::ThresholdDither | Qt::AvoidDither);
}

// The same bitmap stored top row first: rows reversed, the height negative.
QByteArray topDown(QByteArray bytes)
{
    const quint32 offset = qFromLittleEndian<quint32>(bytes.constData() + 10);
    const qint32 height = qFromLittleEndian<qint32>(bytes.constData() + 22);
    // The row length is worked out from the file itself, so this holds only for unpacked pixels
    // that run to the end of the file and for a positive height. At 400 x 300 and 24 bits, 360000
    // / 300 gives 1200 bytes a row.
    const qsizetype stride = (bytes.size() - offset) / height;
    QByteArray flipped = bytes.left(offset);
    for (qint32 r = height - 1; r >= 0; --r)
        flipped += bytes.mid(offset + r * stride, stride);
    put32(flipped, 22, quint32(-height));
    return flipped;
}

// A run-length encoded bitmap (8 or 4 bits a pixel, bottom row first) of w x h
// pixels with a palette of 256 or 16 colours, each row in a way of its own:
// runs, runs of pixels as they are (of odd lengths too); with `gaps`, a move
// over the first ten pixels of every fourth row and the end of the bitmap
// before its last three rows.
QByteArray runLengthBitmap(int w, int h, int bits, bool gaps = false)
{
    // Rows go by row % 4: 0 gives runs of up to 200 pixels, 1 gives literal stretches of up to 37,
    // and 2 and 3 give runs of up to 255 in fixed indexes. With `gaps`, a row of kind 2 begins
    // with the move instead.
    const int colours = bits == 8 ? 256 : 16;
    QByteArray data;
    for (int row = 0; row < h; ++row) {
        if (gaps && row == h - 3) {
            data += QByteArray("\x00\x01", 2); // the end of the bitmap: the top rows stay index 0
            break;
        }
        int x = 0;
        const int kind = row % 4;
        while (x < w) {
            const int left = w - x;
            // A zero byte followed by 0, 1 or 2 means end of row, end of bitmap or move, so a
            // literal stretch needs at least 3 pixels. Shorter remainders are written as runs.
            if (kind == 0 || left < 3) {
                const int n = std::min(left, 200);
                data += char(n);
                // At 4 bits the byte holds two indexes that alternate along the run, the high half
                // first.
                data += char(bits == 8 ? (row + x) % colours : ((row % 16) << 4) | ((x / 3) % 16));
                x += n;
            } else if (kind == 1) {
                const int n = std::min(left, 37);
                data += '\0';
                data += char(n);
                // At 4 bits two pixels share a byte and an odd last one takes a byte of its own:
                // 37 pixels need 19 bytes.
                const int bytes = bits == 8 ? n : (n + 1) / 2;
                for (int i = 0; i < bytes; ++i)
                    data += char(bits == 8 ? (x + i * 3) % colours : ((i % 16) << 4) | ((i + 5) % 16));
                // Literal stretches are padded to an even number of bytes. 37 pixels at 8 bits
                // make 37 bytes and one zero; without it the decoder would take the next code from
                // the wrong byte.
                if (bytes % 2)
                    data += '\0';
                x += n;
            } else if (gaps && kind == 2 && x == 0) {
                data += QByteArray("\x00\x02\x0a\x00", 4); // ten pixels to the right
                x += 10;
            } else {
                const int n = std::min(left, 255);
                data += char(n);
                data += char(bits == 8 ? 200 : 0x9c);
                x += n;
            }
        }
        // Zero, zero ends the row; the next codes start at the left edge of the row above.
        data += QByteArray("\x00\x00", 2);
    }
    QByteArray palette;
    for (int i = 0; i < colours; ++i) {
        // Palette entries are stored blue, green, red, zero. Index 0 is therefore pure red, which
        // the test of skipped pixels relies on.
        const char entry[4] = { char(i * 255 / (colours - 1)), char(i), char(255 - i), '\0' };
        palette += QByteArray(entry, 4);
    }
    QByteArray bytes(54, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    // The pixels start after 14 bytes of file header, 40 of info header and the palette: at 1078
    // for 256 colours, at 118 for 16.
    put32(bytes, 10, quint32(54 + palette.size()));
    put32(bytes, 14, 40);
    put32(bytes, 18, quint32(w));
    put32(bytes, 22, quint32(h));
    bytes[26] = 1;
    bytes[28] = char(bits);
    // Compression 1 is run-length at 8 bits and 2 is run-length at 4 bits; the value must agree
    // with the depth written at offset 28.
    put32(bytes, 30, bits == 8 ? 1 : 2);
    put32(bytes, 34, quint32(data.size()));
    bytes += palette + data;
    put32(bytes, 2, quint32(bytes.size()));
    return bytes;
}

// The top-left 399 x 300 at most. The minimum keeps a smaller side as it is, since copy() would
// pad an area beyond the picture: 1000 x 20 becomes 399 x 20. The fixed format matters because
// images of different formats do not compare equal.
QImage shownPart(const QImage& whole)
{
    return whole.copy(0, 0, std::min(whole.width(), 399), std::min(whole.height(), 300))
        .convertToFormat(QImage::Format_RGB32);
}

}

// Qt Test runs each private slot as a test; a slot whose name ends in _data fills the table of
// rows for the slot named without it. QVERIFY and QCOMPARE return from the function on failure, so
// whatever must be undone has to come before them.
class TestBitmapFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decodesWhatItWrites()
    {
        // 399 x 300 is exactly the part kept, so nothing is cut. A row has 1197 bytes of pixels
        // and is padded to 1200, which a decoder must step over.
        const bitmapfile::Result r = bitmapfile::decode(bmpOf(sample(399, 300)));
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.image.size(), QSize(399, 300));
        QCOMPARE(r.image.pixel(0, 0), qRgb(255, 255, 255));
        QCOMPARE(r.image.pixel(5, 5), qRgb(10, 120, 200));
    }

    // No bytes give ok() together with a null image, so ok() alone does not promise a picture.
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
        // The damaged files below start from this one. At 24 bits a row of 40 pixels takes 120
        // bytes, so the pixels take 3600.
        const QByteArray good = bmpOf(sample(40, 30));

        QTest::newRow("shorter than the file header") << QByteArray("BM\x01\x02", 4) << u"Stream read error"_qs;
        // One byte short of the 14-byte file header; the row with 14 bytes gets past that check
        // and fails on the absent info header.
        QTest::newRow("13 bytes") << good.left(13) << u"Stream read error"_qs;
        QTest::newRow("no BM signature") << QByteArray("GIF89a........................")
                                         << u"Bitmap image is not valid"_qs;
        QTest::newRow("header only") << good.left(14) << u"Bitmap image is not valid"_qs;
        QTest::newRow("info header cut") << good.left(30) << u"Bitmap header is truncated"_qs;
        // 100 bytes are less than one row of 120, so a single incomplete row must be enough for a
        // refusal.
        QTest::newRow("pixel data cut short") << good.left(good.size() - 100) << u"Bitmap image is truncated"_qs;

        // Only the declared size grows while the data stays that of 40 x 30. The expected message
        // requires the size limit to be tested before the length of the data.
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
        // A new QImage has undefined pixels; filling it makes the bytes the same on each run.
        mono.fill(0);
        QByteArray manyColours = bmpOf(mono);
        // Offset 46 holds the number of palette colours in use.
        put32(manyColours, 46, 3);
        QTest::newRow("palette larger than the depth allows") << manyColours << u"Bitmap image is not valid"_qs;
    }

    void damaged()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const bitmapfile::Result r = bitmapfile::decode(bytes);
        QCOMPARE(r.error, message);
        QVERIFY(r.image.isNull());
    }

    // A picture larger than the menu is cut to the part the menu shows as it
    // is read: the same pixels as the whole picture's top-left corner.
    void largerPictureIsCutToTheShownPart_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QImage>("expected");
        // The sizes put the edge of the cut in different places: one column or one row too many,
        // or only the width too large. At 1 bit a pixel, 399 columns end inside a byte, after 7
        // bits of the fiftieth, and at 8 bits a row of 777 is padded to 780.
        const struct {
            const char* name;
            int w, h;
            QImage::Format format;
        } packed[] = {
            { "24 bits, 640 x 480", 640, 480, QImage::Format_RGB32 },
            { "24 bits, one column more", 400, 300, QImage::Format_RGB32 },
            { "24 bits, one row more", 399, 301, QImage::Format_RGB32 },
            { "24 bits, wide and low", 1000, 20, QImage::Format_RGB32 },
            { "8 bits, 777 x 555", 777, 555, QImage::Format_Indexed8 },
            { "1 bit, 1001 x 333", 1001, 333, QImage::Format_Mono },
        };
        for (const auto& p : packed) {
            // The picture is already in its final format when it is both encoded and cut, so
            // colours lost in the conversion do not count as a difference.
            const QImage whole = pattern(p.w, p.h, p.format);
            const QByteArray bytes = bmpOf(whole);
            QTest::addRow("%s", p.name) << bytes << shownPart(whole);
            QTest::addRow("%s, top row first", p.name) << topDown(bytes) << shownPart(whole);
        }
        // Qt's own reader decodes the whole picture: the part kept must be the same.
        for (const int bits : { 8, 4 }) {
            // At a width of 400 the edge falls inside a code: the second run of 200 covers columns
            // 200 to 399, and only its last pixel is dropped.
            for (const QSize size : { QSize(600, 500), QSize(400, 301), QSize(4096, 310) }) {
                const QByteArray bytes = runLengthBitmap(size.width(), size.height(), bits);
                const QImage whole = QImage::fromData(bytes, "BMP");
                QVERIFY(!whole.isNull());
                QTest::addRow("run-length %d bits, %d x %d", bits, size.width(), size.height())
                    << bytes << shownPart(whole);
            }
            // Where the data leaves pixels out, they have the palette's first colour.
            const int w = 500, h = 400;
            const QByteArray gapped = runLengthBitmap(w, h, bits, true);
            // Qt's decoder supplies the pixels that are written; the loop below sets the skipped
            // ones itself, so the expectation does not depend on what Qt leaves there.
            QImage expected = shownPart(QImage::fromData(gapped, "BMP"));
            const QRgb first = qRgb(255, 0, 0);
            for (int y = 0; y < expected.height(); ++y) {
                // Rows are stored bottom first, so image row y is file row h - 1 - y. With h =
                // 400, y 0 to 2 are file rows 399 to 397, which the early end leaves out, and y =
                // 5 is row 394, of kind 2, whose first ten pixels are skipped.
                const int row = h - 1 - y;
                for (int x = 0; x < expected.width(); ++x) {
                    if (row >= h - 3 || (row % 4 == 2 && x < 10))
                        expected.setPixel(x, y, first);
                }
            }
            QTest::addRow("run-length %d bits with a move and an early end", bits) << gapped << expected;
        }
    }

    void largerPictureIsCutToTheShownPart()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QImage, expected);
        const bitmapfile::Result decoded = bitmapfile::decode(bytes);
        QVERIFY2(decoded.ok(), qPrintable(decoded.error));
        QCOMPARE(decoded.image.convertToFormat(QImage::Format_RGB32), expected);
        // From a file, of which only what the kept part needs is read.
        QTemporaryDir dir;
        QFile file(dir.filePath(u"bg.dat"_qs));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closing flushes QFile's write buffer; load() opens the file by name and could otherwise
        // find it incomplete.
        file.close();
        const bitmapfile::Loaded loaded = bitmapfile::load(file.fileName());
        QVERIFY2(loaded.ok(), qPrintable(loaded.error));
        const bitmapfile::Result read = bitmapfile::decode(loaded);
        QVERIFY2(read.ok(), qPrintable(read.error));
        QCOMPARE(read.image.convertToFormat(QImage::Format_RGB32), expected);
    }

    // A few bytes that declare the largest picture allowed, or a file of that
    // picture's full size: what stays in memory is the part kept.
    void hugeDeclaredPictureTakesLittleMemory_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("loadedAtMost");
        // Made in full only for its header and palette; the pixel codes are cut off and replaced
        // by the end marker.
        QByteArray tiny = runLengthBitmap(4096, 4096, 8);
        // The end of the bitmap at once: 1,080 bytes.
        tiny.truncate(54 + 1024);
        tiny += QByteArray("\x00\x01", 2);
        // The file size and the data size are corrected to match what remains, leaving the large
        // dimensions as the only unusual thing in the header.
        put32(tiny, 2, quint32(tiny.size()));
        put32(tiny, 34, 2);
        QTest::newRow("1,080 bytes of run-length data") << tiny << qint64(tiny.size());
        QImage whole(4096, 4096, QImage::Format_RGB32);
        whole.fill(qRgb(30, 160, 40));
        const QByteArray full = bmpOf(whole);
        // 4096 x 4096 x 3 is exactly 48 MiB, and the headers take it over.
        QVERIFY(full.size() > 48 * 1024 * 1024);
        // The headers and 300 rows of 1200 bytes, 360054 in all: whole rows may be kept in memory
        // only when they are cut to 399 columns.
        QTest::newRow("48 MiB of 24-bit pixels") << full << qint64(54 + 300 * 1200);
    }

    void hugeDeclaredPictureTakesLittleMemory()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, loadedAtMost);
        QTemporaryDir dir;
        QFile file(dir.filePath(u"bg.dat"_qs));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        bytes.clear();
        const bitmapfile::Loaded loaded = bitmapfile::load(file.fileName());
        QVERIFY2(loaded.ok(), qPrintable(loaded.error));
        QVERIFY2(loaded.bytes.size() <= loadedAtMost, QByteArray::number(loaded.bytes.size()).constData());
        const bitmapfile::Result r = bitmapfile::decode(loaded);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.image.size(), QSize(399, 300));
    }

    // A palette may name every colour 8 bits can: the last one is read too.
    void fullPaletteOf256Colours()
    {
        QImage image(16, 16, QImage::Format_Indexed8);
        QList<QRgb> colours;
        for (int i = 0; i < 256; ++i)
            colours << qRgb(i, 255 - i, (i * 3) & 0xff);
        // The table must be set before the pixels: setPixel() refuses an index that the colour
        // table does not have.
        image.setColorTable(colours);
        // The 256 pixels use each index once, index i at column i % 16 and row i / 16. Index 255
        // lands at (15, 15) with blue 765 & 255 = 253.
        for (int i = 0; i < 256; ++i)
            image.setPixel(i % 16, i / 16, uint(i));
        QByteArray bytes = bmpOf(image);
        put32(bytes, 46, 256); // the count of colours said outright
        const bitmapfile::Result r = bitmapfile::decode(bytes);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.image.pixel(15, 15), qRgb(255, 0, (255 * 3) & 0xff));
        QCOMPARE(r.image.pixel(0, 0), qRgb(0, 255, 0));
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
        // The two palette entries of 4 bytes follow the 54 header bytes, so the pixels start at
        // 62. Compression at offset 30 stays 0, which means unpacked.
        put32(bytes, 10, 54 + 8);
        put32(bytes, 14, 40);
        put32(bytes, 18, 4);
        put32(bytes, 22, 1);
        bytes[26] = 1;
        bytes[28] = 8;
        put32(bytes, 46, 2);
        bytes += QByteArray("\x10\x20\x30\x00\x40\x50\x60\x00", 8);
        // Four pixels at 8 bits fill four bytes, so the row needs no padding.
        bytes += QByteArray("\x00\x01\x05\xff", 4);
        put32(bytes, 2, quint32(bytes.size()));
        // Qt warns when a pixel's index lies outside the colour table. Turning that into a failure
        // shows that the decoded image holds no such index, even where the colour returned happens
        // to be black.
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
        // `kind` selects what stands at the path; one that begins with a slash is itself the
        // target of the link.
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
        // "missing" matches no branch, so nothing is created at the path.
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
            // A plain file takes the place of a folder, and the path then continues below it.
            QFile plain(path);
            QVERIFY(plain.open(QIODevice::WriteOnly));
            plain.close();
            path += u"/bg.dat"_qs;
        }
        // This value reads as "No such file or directory", so in the folder and FIFO rows a reason
        // taken from a stale errno would not match.
        errno = ENOENT; // what an earlier call might have left
        const bitmapfile::Result r = bitmapfile::read(path);
        // Both arguments go in with one call, so a percent sign in the path is not taken for a
        // placeholder.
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
        // At the root the folder already ends in a slash; the expected message has one slash
        // before the name, not two.
        QVERIFY(QDir::setCurrent(u"/"_qs));
        const bitmapfile::Result atRoot = bitmapfile::readInWorkingFolder(u"no-such-file.dat"_qs);
        // Restored before the results are compared, since a failing check would return with the
        // process still at the root.
        QVERIFY(QDir::setCurrent(start));
        QVERIFY2(here.ok(), qPrintable(here.error));
        QCOMPARE(here.image.size(), QSize(4, 3));
        QCOMPARE(atRoot.error, u"Cannot open file \"/no-such-file.dat\". No such file or directory"_qs);
    }

    // A deleted working folder is said to be gone; no file of another folder is read instead.
    void workingFolderDeleted()
    {
        const QString start = QDir::currentPath();
        {
            // The inner block ends the life of the temporary folder, whose destructor deletes it
            // while it is still the working folder.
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
        // With no folder to put in front, the message gives the name as it was passed.
        QCOMPARE(r.error, u"Cannot open file \"bg.dat\". The working folder no longer exists"_qs);
    }
};

// QImage needs no GUI application, so the tests run without a display.
QTEST_GUILESS_MAIN(TestBitmapFile)
#include "tst_bitmapfile.moc"
