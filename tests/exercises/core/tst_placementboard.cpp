/*
 * Checks the placement board from mouse pixel to stored number: which strip picture or cell a
 * pixel means, what a press then writes into Board, and how the keyboard cursor moves. In Board, 0
 * is an untouched cell, -1 an erased one and a positive value the picture's number, counted from
 * 1. Coordinates count from 1 at the bottom left, while pixel rows run downwards, so Y is turned
 * over on the way. Each test function starts from a fresh board, and many count the zero entries
 * afterwards to show that nothing else was written.
 */
#include "boardfixture.h"
#include "placementboard.h"

#include <QtTest>
#include <memory>

using namespace placement;

namespace
{

// Walks the whole array and not just the level's cells, so a stray write outside the visible board
// is noticed as well. An untouched board has 65536 zeros.
int entriesEqualTo(const BoardState& s, int v)
{
    int count = 0;
    for (const auto& column : s.Board)
        for (const qint32 e : column)
            count += e == v;
    return count;
}

}

class TestPlacementBoard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stripPress_data();
    void stripPress();
    void cellUnderPixel_data();
    void cellUnderPixel();
    void clicksReachEveryPlayableCellOnly_data();
    void clicksReachEveryPlayableCellOnly();
    void placedIsSearchedOverItsWholeRegion();
    void placingStoresOnTheCell();
    void pictureOnTheBoardIsNotPlacedAgain();
    void placingOverAnotherReplacesIt();
    void erasingStoresMinusOne();
    void erasedPictureCanBePlacedAgain();
    void press_data();
    void press();
    void movedPictures_data();
    void movedPictures();
    void cursorSteps_data();
    void cursorSteps();
};

void TestPlacementBoard::stripPress_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("py");
    // The result is an index from 0, one less than the picture's number.
    QTest::addColumn<int>("expected"); // -1: nothing chosen

    QTest::newRow("first pixel row: picture 1") << 1 << 0 << 0;
    QTest::newRow("last row of place 0: picture 1") << 1 << 32 << 0;
    // Places are 33 pixels high, and the line between two belongs to the lower one: 32 / 33 = 0,
    // but 33 / 33 = 1.
    QTest::newRow("line above place 1: picture 2") << 1 << 33 << 1;
    QTest::newRow("easy, last place") << 1 << 164 << 4;
    // 165 / 33 = 5, one past the last index of five pictures. Without an upper limit this frame
    // row would choose a sixth picture.
    QTest::newRow("easy, bottom frame row chooses nothing") << 1 << 165 << -1;
    QTest::newRow("normal, bottom frame row chooses nothing") << 2 << 231 << -1;
    QTest::newRow("hard, last place") << 3 << 296 << 8;
    QTest::newRow("hard, bottom frame row chooses nothing") << 3 << 297 << -1;
    // Integer division would turn -1 / 33 into 0, so a negative pixel has to be refused before it
    // can pass for the first picture.
    QTest::newRow("above the strip chooses nothing") << 1 << -1 << -1;
}

void TestPlacementBoard::stripPress()
{
    QFETCH(int, level);
    QFETCH(int, py);
    QFETCH(int, expected);
    auto s = boardAtLevel(level);
    const std::optional<int> index = stripPictureAt(*s, py);
    QCOMPARE(index.value_or(-1), expected);
}

void TestPlacementBoard::cellUnderPixel_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QPoint>("expected"); // (X, Y), or (-1, -1) for no playable cell

    // Stands for an empty optional in the table; no playable cell has a negative coordinate.
    const QPoint none(-1, -1);
    QTest::newRow("Y-label column, top") << 1 << QPoint(0, 0) << none;
    QTest::newRow("Y-label column, right edge") << 1 << QPoint(32, 100) << none;
    QTest::newRow("X-label row") << 1 << QPoint(100, 165) << none;
    // 197 / 33 = 5 is the sixth row of the easy board, the one holding the X labels; the five rows
    // above it are playable.
    QTest::newRow("X-label row, last pixel above the frame") << 1 << QPoint(100, 197) << none;
    // Six columns of 33 pixels cover 0 to 197, so 198 is the closing frame line and belongs to no
    // cell.
    QTest::newRow("right frame line") << 1 << QPoint(198, 50) << none;
    QTest::newRow("bottom frame line") << 1 << QPoint(50, 198) << none;
    QTest::newRow("bottom-right corner pixel") << 1 << QPoint(198, 198) << none;
    QTest::newRow("left of the board") << 1 << QPoint(-1, 50) << none;
    QTest::newRow("above the board") << 1 << QPoint(50, -1) << none;
    // Column 33 / 33 = 1 is the first after the labels. Pixel row 0 is the top one, so Y = 5 - 0 =
    // 5.
    QTest::newRow("top-left data cell: (1, 5)") << 1 << QPoint(33, 0) << QPoint(1, 5);
    QTest::newRow("bottom-right data cell: (5, 1)") << 1 << QPoint(197, 164) << QPoint(5, 1);
    // Column 80 / 33 = 2 and row 90 / 33 = 2 from the top, so Y = 5 - 2 = 3.
    QTest::newRow("inner cell: (2, 3)") << 1 << QPoint(80, 90) << QPoint(2, 3);
    QTest::newRow("a grid line begins the cell right of and below it") << 1 << QPoint(33, 33) << QPoint(1, 4);
    QTest::newRow("hard, top-right data cell: (9, 9)") << 3 << QPoint(300, 20) << QPoint(9, 9);
    // Column 329 / 33 = 9 and row 296 / 33 = 8, so Y = 9 - 8 = 1. The frame line starts one pixel
    // further right, at 330.
    QTest::newRow("hard, bottom-right data cell: (9, 1)") << 3 << QPoint(329, 296) << QPoint(9, 1);
    QTest::newRow("hard, right frame line") << 3 << QPoint(330, 10) << none;
}

void TestPlacementBoard::cellUnderPixel()
{
    QFETCH(int, level);
    QFETCH(QPoint, pixel);
    QFETCH(QPoint, expected);
    auto s = boardAtLevel(level);
    const std::optional<Coords> at = geometry::playableCellAt(*s, pixel);
    // Both sides become a QPoint so that a missing cell can be compared, and printed on failure,
    // like any other.
    QCOMPARE(at ? QPoint(at->X, at->Y) : QPoint(-1, -1), expected);
    // A press there places a picture exactly where the pixel says, or nowhere.
    const BoardChange change = pressBoard(*s, pixel, PressButton::Left, true, 1);
    QCOMPARE(change.outcome, at ? PressOutcome::Placed : PressOutcome::Ignored);
    if (at)
        QCOMPARE(s->Board[at->X][at->Y], 1);
    // One entry leaves the zeros when a picture is placed, and none does when the press is
    // ignored. This also catches a write to a wrong cell.
    QCOMPARE(entriesEqualTo(*s, 0), at ? 65535 : 65536);
}

void TestPlacementBoard::clicksReachEveryPlayableCellOnly_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("easy") << 1;
    QTest::newRow("normal") << 2;
    QTest::newRow("hard") << 3;
}

// Every pixel of the board and a ring around it: the clicks reach the n x n cells the
// axes number, 1 .. n each way, every pixel of a cell's inside reaches that cell, and
// the cells the check looks through are those same cells.
void TestPlacementBoard::clicksReachEveryPlayableCellOnly()
{
    QFETCH(int, level);
    auto s = boardAtLevel(level);
    // A level has as many pictures as playable cells per side, so the picture count doubles as the
    // axis length.
    const int n = s->PictureCount;
    const QSize image = geometry::boardImageSize(*s);
    // The pixels of a cell collapse into one entry, so the size counts cells and not hits.
    QSet<QPair<int, int>> reached;
    for (int y = -2; y < image.height() + 2; ++y)
        for (int x = -2; x < image.width() + 2; ++x)
            if (const std::optional<Coords> at = geometry::playableCellAt(*s, QPoint(x, y))) {
                // The range is checked at each pixel so that a failure names the pixel that caused
                // it.
                QVERIFY2(at->X >= 1 && at->X <= n && at->Y >= 1 && at->Y <= n,
                    qPrintable(QStringLiteral("pixel %1,%2 gives %3,%4").arg(x).arg(y).arg(at->X).arg(at->Y)));
                reached.insert({ at->X, at->Y });
            }
    // Since each entry lies within 1 .. n both ways, n * n different ones can only be the full
    // square: no cell is out of reach.
    QCOMPARE(reached.size(), n * n);
    const QVector<Coords> listed = geometry::playableCells(*s);
    QCOMPARE(listed.size(), n * n);
    for (const Coords p : listed) {
        QVERIFY(reached.contains({ p.X, p.Y }));
        // Goes the other way, from coordinates to pixels, and must agree with the hit test.
        // QRect's bottomRight() is the last pixel inside the rectangle, so both corners belong to
        // the cell.
        const QRect inside = geometry::cellInside(*s, geometry::cellOfCoords(*s, p));
        for (const QPoint corner : { inside.topLeft(), inside.bottomRight() })
            QVERIFY(geometry::playableCellAt(*s, corner) == p);
    }
}

void TestPlacementBoard::placedIsSearchedOverItsWholeRegion()
{
    auto s = boardAtLevel(1);
    QVERIFY(!IsPicturePlaced(*s, 3));
    // The search includes index BoardCols and index BoardRows, both 6 on the easy board, so this
    // entry is found though no click can reach it.
    s->Board[6][6] = 3; // one column and one row beyond the board
    QVERIFY(IsPicturePlaced(*s, 3));
    s->Board[6][6] = 0;
    // The label column is searched too, so a number stored there would block the picture from
    // being placed.
    s->Board[0][0] = 3;
    QVERIFY(IsPicturePlaced(*s, 3));
    s->Board[0][0] = 0;
    // Index 7 is past the searched region in either direction, so these two entries must not
    // count.
    s->Board[7][0] = 3;
    s->Board[0][7] = 3;
    QVERIFY(!IsPicturePlaced(*s, 3));
    // The search compares plain numbers, so 0 matches any untouched entry. Callers must ask with a
    // picture's number, from 1 up.
    QVERIFY(IsPicturePlaced(*s, 0));
}

// What each cell then looks like is painted from Board (tst_boardpainting).
void TestPlacementBoard::placingStoresOnTheCell()
{
    auto s = boardAtLevel(1);
    QCOMPARE(placePicture(*s, Coords { 2, 3 }, 4).outcome, PressOutcome::Placed);
    QCOMPARE(s->Board[2][3], 4);
    // One zero fewer: only the target cell was written.
    QCOMPARE(entriesEqualTo(*s, 0), 65535);
}

void TestPlacementBoard::pictureOnTheBoardIsNotPlacedAgain()
{
    auto s = boardAtLevel(1);
    placePicture(*s, Coords { 1, 1 }, 2);
    QCOMPARE(placePicture(*s, Coords { 4, 4 }, 2).outcome, PressOutcome::AlreadyPlaced);
    // Placing a picture again on the cell it already holds is refused too, and not reported as a
    // change.
    QCOMPARE(placePicture(*s, Coords { 1, 1 }, 2).outcome, PressOutcome::AlreadyPlaced);
    QCOMPARE(s->Board[4][4], 0);
    QCOMPARE(s->Board[1][1], 2);
    QCOMPARE(entriesEqualTo(*s, 0), 65535);
}

void TestPlacementBoard::placingOverAnotherReplacesIt()
{
    auto s = boardAtLevel(1);
    placePicture(*s, Coords { 3, 3 }, 1);
    // No erasing is needed first: only the new picture's presence is checked, not whether the cell
    // is taken.
    QCOMPARE(placePicture(*s, Coords { 3, 3 }, 2).outcome, PressOutcome::Placed);
    QCOMPARE(s->Board[3][3], 2);
    // Picture 1 no longer counts as placed.
    QVERIFY(!IsPicturePlaced(*s, 1));
    // Picture 1 is free again because being placed is read from Board, where its number was
    // overwritten.
    QCOMPARE(placePicture(*s, Coords { 5, 5 }, 1).outcome, PressOutcome::Placed);
}

void TestPlacementBoard::erasingStoresMinusOne()
{
    auto s = boardAtLevel(1);
    placePicture(*s, Coords { 2, 3 }, 4);
    QCOMPARE(eraseCell(*s, Coords { 2, 3 }).outcome, PressOutcome::Erased);
    // Erasing doesn't restore 0, so an erased cell stays distinguishable from an untouched one.
    QCOMPARE(s->Board[2][3], -1);
    // An empty cell erased: -1 stored.
    QCOMPARE(eraseCell(*s, Coords { 1, 1 }).outcome, PressOutcome::Erased);
    QCOMPARE(s->Board[1][1], -1);
    // Two entries are now -1, so 65536 - 2 zeros remain.
    QCOMPARE(entriesEqualTo(*s, 0), 65534);
}

void TestPlacementBoard::erasedPictureCanBePlacedAgain()
{
    auto s = boardAtLevel(1);
    placePicture(*s, Coords { 2, 3 }, 4);
    eraseCell(*s, Coords { 2, 3 });
    QVERIFY(!IsPicturePlaced(*s, 4));
    QCOMPARE(placePicture(*s, Coords { 5, 1 }, 4).outcome, PressOutcome::Placed);
    QCOMPARE(s->Board[5][1], 4);
}

void TestPlacementBoard::press_data()
{
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("stored"); // Board[2][3] afterwards; it holds 5 before

    // The enums travel through the table as int, which QtTest handles without a metatype
    // declaration; press() converts the button back.
    const int left = int(PressButton::Left);
    const int right = int(PressButton::Right);
    const int middle = int(PressButton::Middle);
    const int other = int(PressButton::Other);
    // Column 70 / 33 = 2; row 80 / 33 = 2 from the top, so Y = 5 - 2 = 3.
    const QPoint cell(70, 80); // (2, 3), which holds picture 5
    QTest::newRow("left places") << cell << left << true << int(PressOutcome::Placed) << 1;
    // Only placing needs a chosen picture. Erasing works without one, as the row for the right
    // button before any choice shows.
    QTest::newRow("left before any choice does nothing") << cell << left << false << int(PressOutcome::Ignored) << 5;
    QTest::newRow("right erases") << cell << right << true << int(PressOutcome::Erased) << -1;
    QTest::newRow("middle erases") << cell << middle << true << int(PressOutcome::Erased) << -1;
    QTest::newRow("right erases before any choice") << cell << right << false << int(PressOutcome::Erased) << -1;
    QTest::newRow("another button does nothing") << cell << other << true << int(PressOutcome::Ignored) << 5;
    // Pixel column 10 falls into the labels (10 / 33 = 0), and in the next row 170 / 33 = 5 is the
    // label row. Neither button acts there.
    QTest::newRow("left on the label column") << QPoint(10, 80) << left << true << int(PressOutcome::Ignored) << 5;
    QTest::newRow("right on the label row") << QPoint(70, 170) << right << true << int(PressOutcome::Ignored) << 5;
}

void TestPlacementBoard::press()
{
    QFETCH(QPoint, pixel);
    QFETCH(int, button);
    QFETCH(bool, chosen);
    QFETCH(int, outcome);
    QFETCH(int, stored);
    auto s = boardAtLevel(1);
    // Written straight into Board, so the test doesn't depend on placePicture working.
    s->Board[2][3] = 5;
    const BoardChange change = pressBoard(*s, pixel, PressButton(button), chosen, 1);
    QCOMPARE(int(change.outcome), outcome);
    QCOMPARE(s->Board[2][3], stored);
    // Holds for each row of the table: the cell ends as 1, 5 or -1, never 0, and all other entries
    // must stay 0.
    QCOMPARE(entriesEqualTo(*s, 0), 65535);
    // What changed is told, so the window can paint it and whiten the rows it touched.
    if (change.changed()) {
        QCOMPARE(change.cell, (Coords { 2, 3 }));
        QCOMPARE(change.before, 5);
        QCOMPARE(change.after, stored);
        // The picture that was pushed out comes first, then the new one. After an erase the stored
        // -1 is no picture and is left out.
        QCOMPARE(change.movedPictures(), stored == 1 ? (QVector<int> { 5, 1 }) : (QVector<int> { 5 }));
    } else {
        QVERIFY(change.movedPictures().isEmpty());
    }
}

void TestPlacementBoard::movedPictures_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<bool>("place"); // else erase
    QTest::addColumn<QVector<int>>("moved");
    QTest::newRow("placed on an empty cell: it came onto the board") << 0 << true << QVector<int> { 2 };
    QTest::newRow("placed on an erased cell") << -1 << true << QVector<int> { 2 };
    QTest::newRow("placed over picture 4: both moved") << 4 << true << QVector<int> { 4, 2 };
    QTest::newRow("picture 4 erased") << 4 << false << QVector<int> { 4 };
    // Erasing an empty cell still counts as a change, since -1 replaces 0, but no picture moved,
    // so the list is empty.
    QTest::newRow("an empty cell erased: none") << 0 << false << QVector<int> {};
    QTest::newRow("an erased cell erased again: none") << -1 << false << QVector<int> {};
}

void TestPlacementBoard::movedPictures()
{
    QFETCH(int, before);
    QFETCH(bool, place);
    QFETCH(QVector<int>, moved);
    auto s = boardAtLevel(1);
    s->Board[3][3] = before;
    const BoardChange change = place ? placePicture(*s, Coords { 3, 3 }, 2) : eraseCell(*s, Coords { 3, 3 });
    // True even for -1 erased to -1: changed() tells that the press acted on a cell, not that the
    // number differs.
    QVERIFY(change.changed());
    QCOMPARE(change.before, before);
    QCOMPARE(change.movedPictures(), moved);
}

void TestPlacementBoard::cursorSteps_data()
{
    QTest::addColumn<int>("level");
    // These points hold board coordinates (X, Y) and not pixels, so a step of +1 in y goes up.
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("step");
    QTest::addColumn<QPoint>("to");
    QTest::newRow("right") << 1 << QPoint(1, 1) << QPoint(1, 0) << QPoint(2, 1);
    QTest::newRow("up") << 1 << QPoint(1, 1) << QPoint(0, 1) << QPoint(1, 2);
    // A step over an edge leaves the cursor where it is; it neither wraps round nor reaches the
    // label column at X = 0.
    QTest::newRow("left edge holds") << 1 << QPoint(1, 3) << QPoint(-1, 0) << QPoint(1, 3);
    QTest::newRow("bottom edge holds") << 1 << QPoint(3, 1) << QPoint(0, -1) << QPoint(3, 1);
    QTest::newRow("easy, right edge holds at 5") << 1 << QPoint(5, 2) << QPoint(1, 0) << QPoint(5, 2);
    QTest::newRow("easy, top edge holds at 5") << 1 << QPoint(2, 5) << QPoint(0, 1) << QPoint(2, 5);
    // The limit follows the level: 7 can be reached here, while the easy board stops at 5.
    QTest::newRow("normal, up to 7") << 2 << QPoint(7, 6) << QPoint(0, 1) << QPoint(7, 7);
    QTest::newRow("hard, right edge holds at 9") << 3 << QPoint(9, 9) << QPoint(1, 0) << QPoint(9, 9);
}

void TestPlacementBoard::cursorSteps()
{
    QFETCH(int, level);
    QFETCH(QPoint, from);
    QFETCH(QPoint, step);
    QFETCH(QPoint, to);
    auto s = boardAtLevel(level);
    const Coords at = stepCursor(*s, Coords { from.x(), from.y() }, step.x(), step.y());
    QCOMPARE(QPoint(at.X, at.Y), to);
}

// Runs without a GUI application: the geometry is plain arithmetic on QPoint and QRect and nothing
// is painted here.
QTEST_GUILESS_MAIN(TestPlacementBoard)
#include "tst_placementboard.moc"
