// The exercise window's drawing sequence (drawBoard): the board state made and
// the task placed before anything is painted, the board and the strip painted
// from that state, and the window laid out around them.
#include "boardfixture.h"
#include "boardstate.h"
#include "boardwindow.h"
#include "canvas.h"
#include "drawboard.h"
#include "fakeboardwindow.h"
#include "geometry.h"
#include "windowlayout.h"

#include <QtTest>

namespace
{
const QRgb kBlack = qRgb(0, 0, 0);
}

class TestDrawSequence : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void paintsTheStateOfTheLevel_data();
    void paintsTheStateOfTheLevel();
    void drawingOrderAndHooks();
    void boardAllZeroAfterDrawing();
    void secondDrawingRepaintsEverything();
};

void TestDrawSequence::paintsTheStateOfTheLevel_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<qreal>("ratio");
    for (const int level : { 1, 2, 3 })
        QTest::addRow("level %d", level) << level << 1.0;
    QTest::newRow("1.5, level 1") << 1 << 1.5;
    QTest::newRow("2, level 1") << 1 << 2.0;
    QTest::newRow("2, level 3") << 3 << 2.0;
    QTest::newRow("1.25, level 2") << 2 << 1.25;
}

// The board and the strip the window shows are the empty board and the strip
// of the level's cleared state, at the ratio of the window's canvases, the strip
// as wide as the window has it; the layout holds them at their sizes.
void TestDrawSequence::paintsTheStateOfTheLevel()
{
    QFETCH(int, level);
    QFETCH(qreal, ratio);
    FakeBoardWindow w;
    w.level = level;
    w.board.setDevicePixelRatio(ratio);
    w.strip.setDevicePixelRatio(ratio);
    drawBoard(w);

    const auto s = boardAtLevel(level);
    Canvas board;
    board.setDevicePixelRatio(ratio);
    drawEmptyBoard(board, *s);
    Canvas strip;
    strip.setDevicePixelRatio(ratio);
    const int stripWidth = LayoutDesign().stripWidth;
    const int stripHeight = drawStrip(strip, *s, w.images, stripWidth);

    QCOMPARE(w.state.PictureCount, s->PictureCount);
    QCOMPARE(w.state.BoardCols, s->BoardCols);
    QCOMPARE(w.state.BoardRows, s->BoardRows);
    QCOMPARE(w.board.image(), board.image());
    QCOMPARE(w.strip.image(), strip.image());
    QCOMPARE(w.lastLayout.Image.size(), geometry::boardImageSize(*s));
    QCOMPARE(w.lastLayout.ImageR.size(), QSize(stripWidth, stripHeight));
}

// The task is made on the cleared board before anything is painted; what the
// window paints over the empty board lies over its grid and axes.
void TestDrawSequence::drawingOrderAndHooks()
{
    FakeBoardWindow w;
    bool paintedBeforeTheTask = true;
    bool stateCleared = false;
    w.state.Board[2][2] = 7;
    w.onPlacePictures = [&] {
        paintedBeforeTheTask = !w.board.image().isNull() || !w.strip.image().isNull();
        stateCleared = w.state.Board[2][2] == 0 && w.state.PictureCount == 5;
        w.state.Board[1][0] = 1;
    };
    bool axesDrawn = false;
    bool taskPlaced = false;
    w.onPaintBoard = [&](Canvas& board) {
        axesDrawn = board.pixel(33, 10) == kBlack && board.pixel(10, 165) == kBlack;
        taskPlaced = w.state.Board[1][0] == 1;
    };
    drawBoard(w);
    QCOMPARE(w.calls,
        (QStringList { QStringLiteral("placePictures"), QStringLiteral("boardChanged"), QStringLiteral("paintBoard"),
            QStringLiteral("setColumnWidths"), QStringLiteral("applyLayout") }));
    QVERIFY(!paintedBeforeTheTask);
    QVERIFY(stateCleared);
    QVERIFY(axesDrawn);
    QVERIFY(taskPlaced);
    QCOMPARE(w.lastLayout.outer, QSize(387, 304));
    // The canvas settings stay as the drawing left them.
    QCOMPARE(w.board.Pen.Style, PenStyle::InsideFrame);
    QCOMPARE(w.board.Pen.Color, colors::clBlack);
    QCOMPARE(w.board.Brush.Color, colors::clWhite);
    QCOMPARE(w.board.Font.Color, colors::clRed);
    QCOMPARE(w.strip.Pen.Color, colors::clBlack);
}

void TestDrawSequence::boardAllZeroAfterDrawing()
{
    FakeBoardWindow w;
    for (auto& column : w.state.Board)
        column.fill(3);
    w.state.Board[255][255] = -1;
    drawBoard(w);
    for (const auto& column : w.state.Board)
        for (qint32 v : column)
            QCOMPARE(v, 0);
    QCOMPARE(w.state.Board[255][255], 0);
}

void TestDrawSequence::secondDrawingRepaintsEverything()
{
    FakeBoardWindow w;
    w.level = 2;
    drawBoard(w);
    const QImage firstBoard = w.board.image();
    const QImage firstStrip = w.strip.image();
    const WindowLayout firstLayout = w.lastLayout;
    // Scribble over both images, and leave odd canvas settings behind.
    w.board.Pen.Style = PenStyle::Solid;
    w.board.Pen.Color = 0x123456;
    w.board.Brush.Color = 0x654321;
    w.board.Rectangle(0, 0, 265, 265);
    w.board.Font.Bold = false;
    w.strip.Rectangle(0, 0, 33, 232);
    drawBoard(w);
    QCOMPARE(w.board.image(), firstBoard);
    QCOMPARE(w.strip.image(), firstStrip);
    QCOMPARE(w.lastLayout.outer, firstLayout.outer);
    QCOMPARE(w.lastLayout.Bevel1Top, 286);
}

QTEST_MAIN(TestDrawSequence)
#include "tst_drawsequence.moc"
