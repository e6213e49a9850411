/*
 * Checks the game's artwork as pixels: the numbered pictures, the glyphs, the installed icons and
 * the menu background. Picture tests run once per row of their _data function and load the image
 * afresh, while the background tests share one decoded copy, filled once before them. The helpers
 * above the class turn judgements of the eye, such as "lost on white" or "alike at a glance", into
 * numbers that can be compared with a limit. In the background pure white stands for "outside the
 * menu", so several tests compare with that exact colour and not with a near match.
 */
#include "art.h"
#include "menubuttonplaces.h"
#include "testpaths.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QtEndian>
#include <QtTest>

#include <array>
#include <cmath>
#include <vector>

namespace
{

// A pixel that would be lost against the white board and its gray lines.
bool whiteOrGray(QRgb c)
{
    const int hi = qMax(qRed(c), qMax(qGreen(c), qBlue(c)));
    const int lo = qMin(qRed(c), qMin(qGreen(c), qBlue(c)));
    const bool nearWhite = lo >= 220;
    // Gray means the channels lie within a fifth of the brightest one: (200, 170, 165) gives 3500
    // < 4000 and is gray, while (200, 160, 160) gives 4000 < 4000 and counts as coloured. The
    // floor of 90 keeps black and dark outlines out, since they stand out well on white.
    const bool lightGray = hi >= 90 && (hi - lo) * 100 < hi * 20;
    return nearWhite || lightGray;
}

// The picture as the board shows it: laid over a white cell.
QImage onWhite(const QImage& picture)
{
    QImage out(picture.size(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the fill must come before the drawing. It also gives
    // transparent areas a definite colour, which glanceDifference needs because it ignores alpha.
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, picture);
    return out;
}

// How different two pictures look at a glance: the mean channel difference (0 ... 255) of
// their 4 x 4 block averages, so colour masses count and one-pixel details do not.
double glanceDifference(const QImage& a, const QImage& b)
{
    // Both pictures must have the same size, as b is read at a's coordinates. Rows and columns
    // past the last full block of four are left out.
    double sum = 0;
    for (int by = 0; by < a.height() / 4; ++by)
        for (int bx = 0; bx < a.width() / 4; ++bx) {
            int dr = 0;
            int dg = 0;
            int db = 0;
            for (int y = 4 * by; y < 4 * by + 4; ++y)
                for (int x = 4 * bx; x < 4 * bx + 4; ++x) {
                    const QRgb p = a.pixel(x, y);
                    const QRgb q = b.pixel(x, y);
                    // The differences are summed with their signs and made absolute only per
                    // block, so a detail that merely moves within its block cancels out. A single
                    // pixel that is 160 redder adds just 160 / 16 = 10 to the sum, about 0.05 in
                    // the result for a 32 x 32 picture.
                    dr += qRed(p) - qRed(q);
                    dg += qGreen(p) - qGreen(q);
                    db += qBlue(p) - qBlue(q);
                }
            sum += (std::abs(dr) + std::abs(dg) + std::abs(db)) / 16.0;
        }
    return sum / (3.0 * (a.width() / 4) * (a.height() / 4));
}

// Reads byte by byte order, whatever the host's own, and from unaligned places such as offset 10.
// Nothing is checked here: the caller makes sure that four bytes exist from `at` on.
quint32 le32(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(b.constData() + at));
}

quint16 le16(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint16>(reinterpret_cast<const uchar*>(b.constData() + at));
}

constexpr int bgWidth = 399;
constexpr int bgHeight = 300;

}

class TestArt : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before the other slots and skips them if it fails, so the background tests
    // may rely on a filled bg.
    void initTestCase();
    void picture_data();
    void picture();
    void picturesDiffer();
    void glyph_data();
    void glyph();
    void desktopIcons_data();
    void desktopIcons();
    void picturePath();
    void bgHeader();
    void bgWhiteOnlyOutside();
    void bgEdgeHasNoHalo();
    void bgButtonsAreHit();

private:
    // Pixels of bg.dat read straight from the file, top row first.
    QImage bg;
};

void TestArt::initTestCase()
{
    QFile f(QStringLiteral(KLETOMIR_BG_DAT));
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
    const QByteArray data = f.readAll();
    // The header must be complete before the pixel offset is read from it.
    QVERIFY(data.size() >= 54);
    const quint32 offset = le32(data, 10);
    // BMP rows are padded to a multiple of four bytes: 399 * 3 = 1197 becomes 1200.
    const int stride = (bgWidth * 3 + 3) & ~3;
    QVERIFY2(offset + static_cast<quint32>(stride) * bgHeight <= static_cast<quint32>(data.size()),
        "bg.dat is shorter than its pixel rows");
    bg = QImage(bgWidth, bgHeight, QImage::Format_RGB32);
    for (int y = 0; y < bgHeight; ++y) {
        // Rows are stored bottom-up, so y = 0 reads the last one, 299 * 1200 = 358800 bytes after
        // the first pixel.
        const char* row = data.constData() + offset + (bgHeight - 1 - y) * stride;
        for (int x = 0; x < bgWidth; ++x) {
            const auto* px = reinterpret_cast<const uchar*>(row + 3 * x);
            // The file keeps each pixel as blue, green, red.
            bg.setPixel(x, y, qRgb(px[2], px[1], px[0]));
        }
    }
}

void TestArt::picture_data()
{
    QTest::addColumn<int>("number");
    for (int k = 1; k <= art::pictureCount; ++k)
        QTest::addRow("picture %d", k) << k;
}

void TestArt::picture()
{
    QFETCH(int, number);
    const QImage image(art::picturePath(number));
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), QSize(32, 32));
    QVERIFY(image.hasAlphaChannel());
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);

    int opaque = 0;
    int transparent = 0;
    int pale = 0;
    int edgeInk = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb c = argb.pixel(x, y);
            // Alpha 1 to 127 counts neither as transparent nor as opaque, so soft edges help
            // neither limit.
            if (qAlpha(c) == 0)
                ++transparent;
            if (qAlpha(c) >= 128) {
                ++opaque;
                if (whiteOrGray(c))
                    ++pale;
            }
            if ((x == 0 || y == 0 || x == 31 || y == 31) && qAlpha(c) >= 128)
                ++edgeInk;
        }
    // A real shape: clearly present, with see-through room around it.
    QVERIFY2(opaque >= 32 * 32 / 4, qPrintable(QString::number(opaque)));
    // Integer division makes the limits 256 opaque and 102 fully transparent pixels out of 1024.
    QVERIFY2(transparent >= 32 * 32 / 10, qPrintable(QString::number(transparent)));
    // The outermost ring stays free so the picture never touches the board's lines.
    QCOMPARE(edgeInk, 0);
    // With 400 opaque pixels, 99 pale ones pass and 100 fail.
    QVERIFY2(
        pale * 100 < opaque * 25, qPrintable(QStringLiteral("%1 of %2 pixels white or gray").arg(pale).arg(opaque)));
}

void TestArt::picturesDiffer()
{
    // A copy of a picture moved by one pixel measures 12 ... 21; the closest pair of the set
    // (apple and house, both red above) about 30.
    const double clearlyDifferent = 25;
    std::vector<QImage> shown;
    for (int k = 1; k <= art::pictureCount; ++k)
        shown.push_back(onWhite(QImage(art::picturePath(k))));
    for (int i = 0; i < art::pictureCount; ++i)
        for (int j = i + 1; j < art::pictureCount; ++j) {
            // The index is one less than the picture's number, hence the + 1 in the message.
            // Starting j after i measures each pair once.
            const double d = glanceDifference(shown[i], shown[j]);
            QVERIFY2(d > clearlyDifferent,
                qPrintable(QStringLiteral("pictures %1 and %2 differ by %3").arg(i + 1).arg(j + 1).arg(d)));
        }
}

void TestArt::glyph_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("restart glyph") << QStringLiteral(":/glyphs/restart.png");
    QTest::newRow("check glyph") << QStringLiteral(":/glyphs/check.png");
    QTest::newRow("application icon") << QStringLiteral(":/icons/kletomir.png");
}

void TestArt::glyph()
{
    QFETCH(QString, path);
    const QImage image(path);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), QSize(32, 32));
    QVERIFY(image.hasAlphaChannel());
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(qAlpha(argb.pixel(0, 0)), 0);
    // Ink at either point is enough, so a shape that is open in the middle still counts as drawn.
    QCOMPARE(qAlpha(argb.pixel(16, 16)) > 0 || qAlpha(argb.pixel(12, 24)) > 0, true);
}

void TestArt::desktopIcons_data()
{
    QTest::addColumn<int>("size");
    for (int size : { 16, 22, 24, 32, 48, 64, 128, 256 })
        QTest::addRow("%dx%d", size, size) << size;
}

void TestArt::desktopIcons()
{
    QFETCH(int, size);
    // One arg() fills both %1 places: 48 gives "/48x48/apps/kletomir.png".
    const QString path = QStringLiteral(KLETOMIR_ICON_DIR "/%1x%1/apps/kletomir.png").arg(size);
    const QImage image(path);
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), QSize(size, size));
    QVERIFY(image.hasAlphaChannel());
    QVERIFY(QFile::exists(QStringLiteral(KLETOMIR_ICON_DIR "/scalable/apps/kletomir.svg")));
}

void TestArt::picturePath()
{
    QCOMPARE(art::picturePath(1), QStringLiteral(":/pictures/1.png"));
    QCOMPARE(art::picturePath(9), QStringLiteral(":/pictures/9.png"));
    // Numbers start at 1, and those just outside the range give an empty path.
    QVERIFY(art::picturePath(0).isEmpty());
    QVERIFY(art::picturePath(10).isEmpty());
}

void TestArt::bgHeader()
{
    QFile f(QStringLiteral(KLETOMIR_BG_DAT));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray data = f.readAll();
    QVERIFY(data.startsWith("BM"));
    QCOMPARE(le32(data, 2), static_cast<quint32>(data.size()));
    // The pixels follow directly after the 14-byte file header and the 40-byte info header, with
    // no palette between.
    QCOMPARE(le32(data, 10), 54u);
    QCOMPARE(le32(data, 14), 40u);
    QCOMPARE(static_cast<qint32>(le32(data, 18)), bgWidth);
    QCOMPARE(static_cast<qint32>(le32(data, 22)), bgHeight); // positive: rows stored bottom-up
    QCOMPARE(le16(data, 26), quint16(1));
    QCOMPARE(le16(data, 28), quint16(24));
    QCOMPARE(le32(data, 30), 0u);
    const int stride = (bgWidth * 3 + 3) & ~3;
    // An exact match, 54 + 360000 = 360054 bytes, so trailing data fails too.
    QCOMPARE(data.size(), 54 + stride * bgHeight);

    // Qt's own reader sees the same picture the game shows.
    QImage loaded;
    QVERIFY(loaded.loadFromData(data, "BMP"));
    // Compares Qt's decoding with the one made by hand in initTestCase, which guards the row order
    // and channel order there.
    QCOMPARE(loaded.convertToFormat(QImage::Format_RGB32), bg);
}

void TestArt::bgWhiteOnlyOutside()
{
    const QRgb white = qRgb(255, 255, 255);
    // Every white pixel must be reachable from the border through white ones:
    // a white pixel inside the shape would be a hole in the menu.
    std::vector<char> outside(bgWidth * bgHeight, 0);
    std::vector<QPoint> todo;
    auto visit = [&](int x, int y) {
        // The bounds are tested first because the later terms index with x and y.
        if (x < 0 || y < 0 || x >= bgWidth || y >= bgHeight || outside[y * bgWidth + x] || bg.pixel(x, y) != white)
            return;
        // Marking on entry, not on removal, puts each pixel on the stack at most once and so ends
        // the loop.
        outside[y * bgWidth + x] = 1;
        todo.push_back(QPoint(x, y));
    };
    for (int x = 0; x < bgWidth; ++x) {
        visit(x, 0);
        visit(x, bgHeight - 1);
    }
    for (int y = 0; y < bgHeight; ++y) {
        visit(0, y);
        visit(bgWidth - 1, y);
    }
    while (!todo.empty()) {
        const QPoint p = todo.back();
        todo.pop_back();
        // Only the four side neighbours are followed: white that touches the outside just at a
        // corner counts as a hole.
        visit(p.x() + 1, p.y());
        visit(p.x() - 1, p.y());
        visit(p.x(), p.y() + 1);
        visit(p.x(), p.y() - 1);
    }
    int outsideCount = 0;
    int holes = 0;
    for (int y = 0; y < bgHeight; ++y)
        for (int x = 0; x < bgWidth; ++x) {
            outsideCount += outside[y * bgWidth + x];
            if (!outside[y * bgWidth + x] && bg.pixel(x, y) == white)
                ++holes;
        }
    QCOMPARE(holes, 0);
    // The corners are see-through: the menu is no plain rectangle ...
    QCOMPARE(bg.pixel(0, 0), white);
    QCOMPARE(bg.pixel(bgWidth - 1, 0), white);
    QCOMPARE(bg.pixel(0, bgHeight - 1), white);
    QCOMPARE(bg.pixel(bgWidth - 1, bgHeight - 1), white);
    // ... yet most of the window is the menu itself.
    QVERIFY2(outsideCount > bgWidth * bgHeight / 50, qPrintable(QString::number(outsideCount)));
    // Of 119700 pixels, between 2395 and 29924 may lie outside.
    QVERIFY2(outsideCount < bgWidth * bgHeight / 4, qPrintable(QString::number(outsideCount)));
}

void TestArt::bgEdgeHasNoHalo()
{
    const QRgb white = qRgb(255, 255, 255);
    int halo = 0;
    for (int y = 0; y < bgHeight; ++y)
        for (int x = 0; x < bgWidth; ++x) {
            const QRgb c = bg.pixel(x, y);
            // Looks for pixels that are almost white but not exactly so, such as (240, 240, 240),
            // right beside the white outside: they would belong to the menu and show as a pale
            // fringe along its edge.
            if (c == white || qRed(c) < 230 || qGreen(c) < 230 || qBlue(c) < 230)
                continue;
            for (const QPoint n : { QPoint(x + 1, y), QPoint(x - 1, y), QPoint(x, y + 1), QPoint(x, y - 1) })
                if (bg.rect().contains(n) && bg.pixel(n) == white) {
                    ++halo;
                    // A pixel with several white neighbours is counted once.
                    break;
                }
        }
    QCOMPARE(halo, 0);
}

void TestArt::bgButtonsAreHit()
{
    const QRgb white = qRgb(255, 255, 255);
    // QRect's right() and bottom() are the last pixels inside, so the loops include them: the
    // first button covers x 96 to 304 and y 72 to 104.
    for (const QRect& r : menuButtonPlaces)
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                QVERIFY2(bg.pixel(x, y) != white, qPrintable(QStringLiteral("white at %1,%2").arg(x).arg(y)));
}

// QImage, and QPainter drawing on one, need no window system, so the test runs without a display.
QTEST_GUILESS_MAIN(TestArt)
#include "tst_art.moc"
