// Each exercise's board painted from its state: what stands on a cell, and only
// that, changes the empty board.
#include "boardfixture.h"
#include "boardpainting.h"
#include "canvas.h"
#include "drawboard.h"
#include "geometry.h"
#include "imagelist.h"
#include "tcolor.h"
#include "testpictures.h"

#include <QtTest>

namespace
{

const QRgb kWhite = qRgb(255, 255, 255);

QImage emptyBoard(const BoardState& s)
{
    Canvas c;
    drawEmptyBoard(c, s);
    return c.image();
}

struct Entry {
    int a;
    int b;
    int value;
};

}

Q_DECLARE_METATYPE(QVector<Entry>)

class TestBoardPainting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void placementBoardShowsTheState_data();
    void placementBoardShowsTheState();
    void entryBoardShowsTheState();
    void aClearedStatePaintsTheEmptyBoard();
};

void TestBoardPainting::placementBoardShowsTheState_data()
{
    // Board[X][Y] = value; the insides of playable cells with a value change.
    QTest::addColumn<int>("level");
    QTest::addColumn<QVector<Entry>>("entries");
    QTest::newRow("a picture on (2, 3)") << 1 << QVector<Entry> { { 2, 3, 4 } };
    QTest::newRow("an erased cell") << 1 << QVector<Entry> { { 2, 3, -1 } };
    QTest::newRow("pictures beside both axes and both closing lines")
        << 1 << QVector<Entry> { { 1, 1, 1 }, { 5, 5, 2 }, { 1, 5, 3 }, { 5, 1, 5 } };
    QTest::newRow("pictures and erased cells side by side")
        << 2 << QVector<Entry> { { 3, 3, 1 }, { 4, 3, -1 }, { 3, 4, 2 }, { 4, 4, -1 } };
    QTest::newRow("hard board, its far corner") << 3 << QVector<Entry> { { 9, 9, 9 }, { 9, 1, -1 } };
    QTest::newRow("a picture the list lacks leaves the cell empty") << 1 << QVector<Entry> { { 2, 2, 9 } };
    // Only a press on a playable cell stores anything; other entries stay off the board.
    QTest::newRow("entries off the playable cells paint nothing")
        << 1 << QVector<Entry> { { 0, 3, 1 }, { 3, 0, 2 }, { 6, 3, 3 }, { 3, 6, -1 } };
}

void TestBoardPainting::placementBoardShowsTheState()
{
    QFETCH(int, level);
    QFETCH(QVector<Entry>, entries);
    auto s = boardAtLevel(level);
    const ImageList pictures = makeTestImageList(5);
    const QImage before = emptyBoard(*s);
    QImage expected = before;
    for (const Entry& e : entries) {
        s->Board[e.a][e.b] = e.value;
        const Cell cell = geometry::cellOfCoords(*s, Coords { e.a, e.b });
        if (!geometry::isPlayable(*s, cell) || e.value == 0 || e.value > pictures.count())
            continue;
        // The 32 x 32 inside: the picture on white, or white; the lines around stay.
        const QRect inside = geometry::cellInside(*s, cell);
        QCOMPARE(inside.size(), QSize(32, 32));
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                expected.setPixel(inside.left() + x, inside.top() + y,
                    e.value > 0 && x >= 4 && x < 28 && y < 28 ? testPictureColor(e.value - 1).rgb() : kWhite);
    }
    Canvas board;
    paintPlacementBoard(board, *s, pictures);
    QCOMPARE(board.image().size(), before.size());
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if (board.image().pixel(x, y) != expected.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3, not %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(board.image().pixel(x, y), 0, 16)
                                     .arg(expected.pixel(x, y), 0, 16)));
}

// Picture k where Board[c][r] = k, its top-left corner on the cell's corner: over
// the grid and the axes, its transparent parts leaving them visible.
void TestBoardPainting::entryBoardShowsTheState()
{
    auto s = boardAtLevel(1);
    const ImageList pictures = makeTestImageList();
    const QImage before = emptyBoard(*s);
    // Column 1 lies on the vertical axis; row 0 is the top row.
    s->Board[1][0] = 3;
    s->Board[4][2] = 1;
    Canvas board;
    paintEntryBoard(board, *s, pictures);
    const QImage& after = board.image();
    const QVector<QPair<Cell, int>> placed { { Cell { 1, 0 }, 3 }, { Cell { 4, 2 }, 1 } };
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            QRgb expected = before.pixel(x, y);
            for (const auto& [cell, k] : placed) {
                const QPoint p = QPoint(x, y) - QPoint(33 * cell.c, 33 * cell.r);
                if (p.x() >= 4 && p.x() < 28 && p.y() >= 0 && p.y() < 28)
                    expected = testPictureColor(k - 1).rgb();
            }
            QVERIFY2(after.pixel(x, y) == expected, qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        }
    }
    // The picture's top row covers the dotted grid line; the axis stays beside it.
    QCOMPARE(after.pixel(4 * 33 + 5, 66), testPictureColor(0).rgb());
    QVERIFY(before.pixel(4 * 33 + 5, 66) != testPictureColor(0).rgb());
    QCOMPARE(after.pixel(33, 10), toQRgb(colors::clBlack));
}

// Whatever was painted before, a cleared state paints the empty board: nothing
// of an earlier task or an earlier press stays.
void TestBoardPainting::aClearedStatePaintsTheEmptyBoard()
{
    auto s = boardAtLevel(2);
    const ImageList pictures = makeTestImageList();
    Canvas board;
    s->Board[3][3] = 2;
    s->Board[2][2] = -1;
    paintPlacementBoard(board, *s, pictures);
    s->clearBoard();
    paintPlacementBoard(board, *s, pictures);
    QCOMPARE(board.image(), emptyBoard(*s));
    s->Board[3][3] = 2;
    paintEntryBoard(board, *s, pictures);
    s->clearBoard();
    paintEntryBoard(board, *s, pictures);
    QCOMPARE(board.image(), emptyBoard(*s));
}

QTEST_MAIN(TestBoardPainting)
#include "tst_boardpainting.moc"
