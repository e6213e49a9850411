/*
 * Checks the two exercise windows, TfOne and TfTwo, from construction through display, redrawing,
 * reset and closing. Most test functions get a window from create(), which gathers its controls in
 * a Frame so that the same checks run for both kinds. The level is set on the FakeMenuHost before
 * the window is shown, since the first display sizes the board from it. Board dimensions live in
 * frmOne::boardState and frmTwo::boardState, outside the windows, so values left by one test
 * function are still there when the next starts.
 */
#include "boardstate.h"
#include "coordtable.h"
#include "fakemenuhost.h"
#include "frmOne.h"
#include "frmTwo.h"
#include "imagecontrol.h"
#include "windowlayout.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

namespace
{
// The controls of either window, reached through its own accessors.
struct Frame {
    // A QPointer turns null when the window is destroyed, which the closing tests wait for. The
    // raw control pointers below have no such guard and must not be used after that; state stays
    // usable, because it points at an object outside the window.
    QPointer<ExerciseWindow> window;
    ImageControl* Image = nullptr;
    ImageControl* ImageR = nullptr;
    QFrame* Bevel1 = nullptr;
    QLabel* lblX = nullptr;
    QLabel* lblY = nullptr;
    QPushButton* btnRestart = nullptr;
    QPushButton* btnCheckErrors = nullptr;
    // Null for TfOne, so code shared by both kinds tests it before use.
    QPushButton* btnReset = nullptr;
    CoordTable* GridInput = nullptr;
    BoardState* state = nullptr;
    // Distance from the right end of Bevel1 to the window's right edge, which resizing keeps. It
    // comes from the 394-pixel description: 394 - (8 + 377) = 9 for TfOne and 394 - (8 + 376) = 10
    // for TfTwo.
    int bevelRightGap = 0;
};

// The window is built but not shown, so it still has its description's size. It is a child of
// host.menu, so the host has to outlive it. The braced lists fill Frame by position: a field added
// or moved there must be matched in both.
Frame create(int kind, FakeMenuHost& host)
{
    Frame f;
    if (kind == 1) {
        auto* w = new TfOne(host);
        f = { w, w->Image(), w->ImageR(), w->Bevel1(), w->lblX(), w->lblY(), w->btnRestart(), w->btnCheckErrors(),
            nullptr, w->GridInput(), &frmOne::boardState, 9 };
    } else {
        auto* w = new TfTwo(host);
        f = { w, w->Image(), w->ImageR(), w->Bevel1(), w->lblX(), w->lblY(), w->btnRestart(), w->btnCheckErrors(),
            w->btnReset(), w->GridInput(), &frmTwo::boardState, 10 };
    }
    return f;
}

// One row for each window kind: 1 for TfOne, 2 for TfTwo.
void addKindRows()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("TfOne") << 1;
    QTest::newRow("TfTwo") << 2;
}

void addKindLevelRows()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("level");
    for (int kind : { 1, 2 })
        for (int level : { 1, 2, 3 })
            QTest::addRow("%s level %d", kind == 1 ? "TfOne" : "TfTwo", level) << kind << level;
}

// Deleting a null pointer does nothing. A failed check returns from a test function before this
// call, and the window then goes with its parent host.menu.
void destroy(Frame& f)
{
    delete f.window.data();
}
}

class TestExerciseFrames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowDescription_data();
    void windowDescription();
    void layoutAtFirstDisplay_data();
    void layoutAtFirstDisplay();
    void secondDrawingKeepsSizeAndPlace_data();
    void secondDrawingKeepsSizeAndPlace();
    void firstDrawingFromTheDescription();
    void closingDestroysAndShowsMenu_data();
    void closingDestroysAndShowsMenu();
    void dimensionsOutliveTheWindow_data();
    void dimensionsOutliveTheWindow();
    void resetKeepsLayoutAndEmptiesBoard();
};

void TestExerciseFrames::windowDescription_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QStringList>("tabOrder");
    QTest::newRow("TfOne") << 1 << QStringLiteral("Поставь координаты") << QSize(394, 287)
                           << QStringList { QStringLiteral("btnRestart"), QStringLiteral("btnCheckErrors"),
                                  QStringLiteral("GridInput") };
    QTest::newRow("TfTwo") << 2 << QStringLiteral("Расставь картинки") << QSize(394, 297)
                           << QStringList { QStringLiteral("Image"), QStringLiteral("GridInput"),
                                  QStringLiteral("btnReset"), QStringLiteral("btnRestart"),
                                  QStringLiteral("btnCheckErrors") };
}

void TestExerciseFrames::windowDescription()
{
    QFETCH(int, kind);
    QFETCH(QString, caption);
    QFETCH(QSize, client);
    QFETCH(QStringList, tabOrder);
    FakeMenuHost host;
    Frame f = create(kind, host);
    ExerciseWindow* w = f.window;
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(w->size(), client);
    QVERIFY(w->isWindow());
    QCOMPARE(w->parentWidget(), &host.menu);
    QCOMPARE(w->minimumSize(), w->maximumSize());
    QCOMPARE(f.btnRestart->text(), QStringLiteral("Заново"));
    QCOMPARE(f.btnCheckErrors->text(), QStringLiteral("Проверка"));
    QCOMPARE(f.btnRestart->geometry(), QRect(8, 240, 137, 41));
    QCOMPARE(f.btnCheckErrors->geometry(), QRect(247, 240, 137, 41));
    QCOMPARE(f.Image->geometry(), QRect(8, 16, 209, 209));
    QCOMPARE(f.ImageR->geometry(), QRect(kind == 1 ? 239 : 240, 34, 33, 177));
    QCOMPARE(f.Bevel1->geometry(), QRect(8, 232, kind == 1 ? 377 : 376, 2));
    QCOMPARE(f.lblX->geometry(), QRect(216, 208, 15, 23));
    QCOMPARE(f.lblY->geometry(), QRect(8, 0, 14, 23));
    QCOMPARE(f.GridInput->geometry(), QRect(280, 16, 102, 209));
    QCOMPARE(f.GridInput->isReadOnly(), kind == 2);
    QList<QPushButton*> buttons { f.btnRestart, f.btnCheckErrors };
    if (f.btnReset) {
        QCOMPARE(f.btnReset->text(), QStringLiteral("Сброс"));
        QCOMPARE(f.btnReset->geometry(), QRect(152, 240, 65, 41));
        buttons << f.btnReset;
    }
    for (QPushButton* b : buttons) {
        QCOMPARE(b->font().pixelSize(), 19);
        QVERIFY(b->font().bold());
        // QFontInfo reports the font actually matched, not the one asked for, so this check needs
        // Liberation Mono to be available to the application.
        QCOMPARE(QFontInfo(b->font()).family(), QStringLiteral("Liberation Mono"));
        QCOMPARE(b->palette().color(QPalette::ButtonText), QColor(0, 0, 128));
    }
    QVERIFY(!f.btnRestart->icon().isNull());
    QVERIFY(!f.btnCheckErrors->icon().isNull());
    QCOMPARE(f.btnRestart->iconSize(), QSize(32, 32));
    for (QLabel* l : { f.lblX, f.lblY }) {
        QCOMPARE(l->font().pixelSize(), 19);
        QVERIFY(l->font().bold());
        QVERIFY(l->font().italic());
        QVERIFY(!l->autoFillBackground());
    }
    QCOMPARE(f.lblX->text(), QStringLiteral("X"));
    QCOMPARE(f.lblY->text(), QStringLiteral("Y"));
    QCOMPARE(f.lblX->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    QCOMPARE(f.lblY->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QCOMPARE(w->font().pixelSize(), 11);

    // The tab order runs through the controls as listed, and the first gets the keyboard.
    QStringList order;
    // Qt's focus chain is a ring: coming back to w ends the walk, and 1000 steps bound it in any
    // case. Only named direct children that accept Tab count, which leaves out inner widgets such
    // as a table's viewport.
    QWidget* next = w;
    for (int i = 0; i < 1000 && order.size() < tabOrder.size(); ++i) {
        next = next->nextInFocusChain();
        if (next == w)
            break;
        if (next->focusPolicy() & Qt::TabFocus && !next->objectName().isEmpty() && next->parentWidget() == w)
            order << next->objectName();
    }
    QCOMPARE(order, tabOrder);
    w->show();
    // focusWidget() is null while no widget of the application has the focus, so the window is
    // made active and waited for before its result is used.
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(QApplication::focusWidget()->objectName(), tabOrder.first());
    // Enter and the space bar press the button that has the keyboard.
    for (QPushButton* b : buttons) {
        QSignalSpy clicks(b, &QPushButton::clicked);
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Return);
        QTest::keyClick(b, Qt::Key_Space);
        QCOMPARE(clicks.size(), 2);
    }
    destroy(f);
}

void TestExerciseFrames::layoutAtFirstDisplay_data()
{
    addKindLevelRows();
}

void TestExerciseFrames::layoutAtFirstDisplay()
{
    QFETCH(int, kind);
    QFETCH(int, level);
    FakeMenuHost host;
    host.currentLevel = level;
    Frame f = create(kind, host);
    ExerciseWindow* w = f.window;
    w->show();
    const WindowLayout l = layoutForLevel(level);
    // The client area holds the whole layout: the written outer size less 1-pixel
    // borders and a 20-pixel caption. The offscreen platform draws no frame, so the
    // window's outer size is that client area.
    const QSize client = layoutClientSize(l);
    // At level 3, for example, a written outer size of 519 x 436 gives a client area of 517 x 415.
    QCOMPARE(client, l.outer - QSize(2, 21));
    QCOMPARE(w->size(), client);
    QCOMPARE(w->frameGeometry().size(), client);
    QCOMPARE(w->outerSize(), l.outer);
    QCOMPARE(f.Image->geometry(), l.Image);
    // The surface's pixels are compared with logical sizes, so these checks hold on a screen of
    // device pixel ratio 1.
    QCOMPARE(f.Image->canvas().image().size(), l.Image.size());
    QCOMPARE(f.ImageR->geometry(), l.ImageR);
    QCOMPARE(f.ImageR->canvas().image().size(), l.ImageR.size());
    QCOMPARE(f.GridInput->geometry(), l.GridInput);
    QCOMPARE(f.lblX->pos(), l.lblX);
    QCOMPARE(f.Bevel1->y(), l.Bevel1Top);
    QCOMPARE(f.Bevel1->x(), 8);
    QCOMPARE(f.Bevel1->height(), 2);
    QCOMPARE(w->width() - (f.Bevel1->x() + f.Bevel1->width()), f.bevelRightGap);
    QCOMPARE(w->width() - (f.btnCheckErrors->x() + f.btnCheckErrors->width()), 10);
    QCOMPARE(f.btnCheckErrors->size(), QSize(137, 41));
    for (QPushButton* b : { f.btnRestart, f.btnCheckErrors, f.btnReset })
        if (b)
            QCOMPARE(b->y(), l.buttonTop);
    QCOMPARE(f.btnRestart->x(), 8);
    if (f.btnReset)
        QCOMPARE(f.btnReset->x(), 152);
    QCOMPARE(f.GridInput->RowCount(), f.state->PictureCount);
    QCOMPARE(f.GridInput->ColumnWidth(0), 35);
    QCOMPARE(f.GridInput->ColumnWidth(1), 35);
    // Centred on the 1024 x 768 screen with the size of its first display.
    QCOMPARE(w->frameGeometry().topLeft(), QPoint((1024 - client.width()) / 2, (768 - client.height()) / 2));
    QCOMPARE(f.state->PictureCount, 2 * level + 3);
    QCOMPARE(f.state->BoardCols, 2 * level + 4);
    destroy(f);
}

void TestExerciseFrames::secondDrawingKeepsSizeAndPlace_data()
{
    addKindLevelRows();
}

void TestExerciseFrames::secondDrawingKeepsSizeAndPlace()
{
    QFETCH(int, kind);
    QFETCH(int, level);
    FakeMenuHost host;
    host.currentLevel = level;
    Frame f = create(kind, host);
    ExerciseWindow* w = f.window;
    w->show();
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    // Moved away from the centre: a new drawing must not bring it back.
    w->move(40, 30);
    QTRY_COMPARE(w->frameGeometry().topLeft(), QPoint(40, 30));
    const QRect frame = w->frameGeometry();
    const QRect bevel = f.Bevel1->geometry();
    const QRect check = f.btnCheckErrors->geometry();
    // A QImage copy shares its pixels only until one side is written to, so this keeps the first
    // drawing while the canvas goes on changing.
    const QImage board = f.Image->canvas().image();
    // A picture put on the board; the new drawing shows the empty board again.
    if (kind == 2) {
        // The first press picks a picture from the strip, the second puts it in the cell of column
        // 1 and row BoardRows - 2, both counted from 0. Cells are 33 pixels apart and 16 is near
        // the middle of one: with 8 rows the second press lands at (49, 214).
        QTest::mousePress(f.ImageR, Qt::LeftButton, {}, QPoint(16, 10));
        QTest::mousePress(f.Image, Qt::LeftButton, {}, QPoint(33 + 16, 33 * (f.state->BoardRows - 2) + 16));
        QVERIFY(f.Image->canvas().image() != board);
    }
    QTest::mouseClick(f.btnRestart, Qt::LeftButton);
    QCOMPARE(w->frameGeometry(), frame);
    QCOMPARE(f.Bevel1->geometry(), bevel);
    QCOMPARE(f.btnCheckErrors->geometry(), check);
    QCOMPARE(f.GridInput->RowCount(), f.state->PictureCount);
    if (kind == 2)
        QCOMPARE(f.Image->canvas().image(), board);
    destroy(f);
}

void TestExerciseFrames::firstDrawingFromTheDescription()
{
    // One drawing of a window still at its description's size: Bevel1 follows the
    // bottom edge away from the computed top; the next drawing puts it back.
    FakeMenuHost host;
    // Not shown, so no display adds a drawing of its own to the two calls below. The window starts
    // at the description's 394 x 297.
    auto* w = new TfTwo(host);
    w->DrawBoard();
    QCOMPARE(w->size(), QSize(385, 283));
    // The window shrinks from 297 to 283 pixels in height and takes Bevel1 up by the same 14: 220
    // - 14 = 206.
    QCOMPARE(w->Bevel1()->y(), 220 + (283 - 297));
    QCOMPARE(w->width() - (w->Bevel1()->x() + w->Bevel1()->width()), 10);
    // The height is already 283, so nothing shifts Bevel1 from its computed top this time.
    w->DrawBoard();
    QCOMPARE(w->Bevel1()->y(), 220);
    delete w;
}

void TestExerciseFrames::closingDestroysAndShowsMenu_data()
{
    addKindRows();
}

void TestExerciseFrames::closingDestroysAndShowsMenu()
{
    QFETCH(int, kind);
    FakeMenuHost host;
    Frame f = create(kind, host);
    f.window->show();
    QVERIFY(f.window->close());
    QCOMPARE(host.menuShown, 1);
    QVERIFY(host.menu.isVisible());
    // Destroyed once its closing has finished, not during it.
    QVERIFY(!f.window.isNull());
    // QTRY_VERIFY runs the event loop while it waits, which lets the postponed deletion happen. No
    // destroy() is needed, as closing the window is what deletes it.
    QTRY_VERIFY(f.window.isNull());
}

void TestExerciseFrames::dimensionsOutliveTheWindow_data()
{
    addKindRows();
}

void TestExerciseFrames::dimensionsOutliveTheWindow()
{
    QFETCH(int, kind);
    FakeMenuHost host;
    host.currentLevel = 2;
    Frame f = create(kind, host);
    f.window->show();
    f.window->close();
    QTRY_VERIFY(f.window.isNull());
    // The window is gone, but state points at the kind's boardState, which still holds the values
    // of level 2: 2 * 2 + 3 = 7 pictures.
    QCOMPARE(f.state->PictureCount, 7);
    QCOMPARE(f.state->BoardRows, 8);

    // A new window of the kind finds the old values until its first drawing.
    host.currentLevel = 3;
    Frame g = create(kind, host);
    // g.state is the same object as f.state, and constructing a window leaves its counts alone;
    // show() then brings them to level 3.
    QCOMPARE(g.state->PictureCount, 7);
    g.window->show();
    QCOMPARE(g.state->PictureCount, 9);
    // Ten cells of 33 pixels and one closing line: 10 * 33 + 1 = 331.
    QCOMPARE(g.Image->canvas().image().size(), QSize(331, 331));
    QCOMPARE(g.window->frameGeometry().size(), QSize(517, 415));
    QCOMPARE(g.GridInput->RowCount(), 9);
    destroy(g);
}

void TestExerciseFrames::resetKeepsLayoutAndEmptiesBoard()
{
    FakeMenuHost host;
    auto* w = new TfTwo(host);
    w->show();
    // One entry at low indexes and one at 255, far outside the largest board of 10 columns, so the
    // loop below proves that the reset clears the whole array and not just the cells in play.
    frmTwo::Board[3][4] = 2;
    frmTwo::Board[255][255] = -1;
    QTest::mouseClick(w->btnReset(), Qt::LeftButton);
    for (const auto& column : frmTwo::Board)
        for (qint32 v : column)
            QCOMPARE(v, 0);
    QCOMPARE(w->GridInput()->ColumnWidth(0), 35);
    QCOMPARE(w->frameGeometry().size(), QSize(385, 283));
    delete w;
}

QTEST_MAIN(TestExerciseFrames)
#include "tst_exerciseframes.moc"
