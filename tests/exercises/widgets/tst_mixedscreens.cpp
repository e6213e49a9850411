// Two screens of device pixel ratio 1 and 2 side by side: a window moved from
// one to the other is drawn again at the other's ratio.
#include "assistant.h"
#include "characterwindow.h"
#include "fakemenuhost.h"
#include "frmOne.h"
#include "frmTwo.h"
#include "imagecontrol.h"
#include "scriptedrandom.h"
#include "testpaths.h"

#include <QApplication>
#include <QScreen>
#include <QWindow>
#include <QtTest>

#include <memory>

// Compares canvases pixel by pixel, so a redraw that merely scales the old picture or loses state
// shows up as a difference. The setup checks the screens first, because the later tests index them
// by position. The board test is driven by three data rows and goes from the first screen to the
// second and back, with a freshly opened window as the reference in between. The frog test makes a
// single move and checks frame, window size and shape.
class TestMixedScreens : public QObject
{
    Q_OBJECT

    static void moveTo(QWidget& window, QScreen* screen)
    {
        // The native window may not exist before the first show, and then only the position can be
        // set. Once it exists, its screen is set explicitly if the move alone did not change it.
        window.move(screen->geometry().topLeft() + QPoint(40, 40));
        if (window.windowHandle() && window.windowHandle()->screen() != screen)
            window.windowHandle()->setScreen(screen);
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QList<QScreen*> screens = QGuiApplication::screens();
        QCOMPARE(screens.size(), 2);
        QCOMPARE(screens[0]->devicePixelRatio(), 1.0);
        QCOMPARE(screens[1]->devicePixelRatio(), 2.0);
    }

    // A window moved to the other screen after the child's presses shows what a
    // window opened there with the same task and presses shows; moved back, it
    // shows every pixel as it first did.
    void boardFollowsItsScreen_data()
    {
        QTest::addColumn<bool>("placement");
        // Presses on one cell before the move, each placing or erasing a picture.
        QTest::addColumn<int>("longGame");
        QTest::newRow("coordinate entry") << false << 0;
        QTest::newRow("picture placement, pictures placed and erased") << true << 0;
        // 20002 is even, so the alternating presses are 10001 left and 10001 right and end on a
        // right press.
        QTest::newRow("picture placement after a long game") << true << 20002;
    }

    void boardFollowsItsScreen()
    {
        QFETCH(bool, placement);
        QFETCH(int, longGame);
        const QList<QScreen*> screens = QGuiApplication::screens();
        // Declared before the windows that are built on it, so it is destroyed after them.
        FakeMenuHost host;
        auto open = [&](QScreen* screen, ScriptedRandom& random, int presses) -> std::unique_ptr<ExerciseWindow> {
            // Each call gets a fresh ScriptedRandom, so both windows draw their task from the same
            // start of the script.
            frmOne::taskRandom.replace(&random);
            frmTwo::taskRandom.replace(&random);
            std::unique_ptr<ExerciseWindow> window;
            if (placement)
                window = std::make_unique<TfTwo>(host);
            else
                window = std::make_unique<TfOne>(host);
            moveTo(*window, screen);
            window->show();
            // QVERIFY returns without a value and cannot be used in this lambda, so a null pointer
            // carries the failure to the caller's QVERIFY.
            if (!QTest::qWaitForWindowExposed(window.get()))
                return nullptr;
            // Repeated because the window handle is certain to exist only now.
            moveTo(*window, screen);
            frmOne::taskRandom.replace(nullptr);
            frmTwo::taskRandom.replace(nullptr);
            if (placement) {
                // Cells are 33 pixels wide and high, 16 leads to the middle, and y counts from the
                // bottom row: cell(2, 3) is x = 82, y = 33 * (BoardRows - 4) + 16.
                auto cell = [](int x, int y) { return QPoint(33 * x + 16, 33 * (frmTwo::BoardRows - 1 - y) + 16); };
                QTest::mousePress(window->ImageR(), Qt::LeftButton, {}, QPoint(16, 10));
                QTest::mousePress(window->Image(), Qt::LeftButton, {}, cell(2, 3));
                QTest::mousePress(window->ImageR(), Qt::LeftButton, {}, QPoint(16, 43));
                QTest::mousePress(window->Image(), Qt::LeftButton, {}, cell(4, 1));
                QTest::mousePress(window->Image(), Qt::RightButton, {}, cell(2, 3));
                // The test has placed nothing on this cell yet, so this covers a right press on an
                // empty one.
                QTest::mousePress(window->Image(), Qt::RightButton, {}, cell(1, 1));
                QTest::mousePress(window->Image(), Qt::LeftButton, {}, cell(1, 1));
                QTest::mousePress(window->ImageR(), Qt::LeftButton, {}, QPoint(16, 76));
                for (int i = 0; i < presses; ++i)
                    QTest::mousePress(window->Image(), i % 2 == 0 ? Qt::LeftButton : Qt::RightButton, {}, cell(3, 3));
                QTest::mousePress(window->Image(), Qt::RightButton, {}, cell(3, 3));
            }
            return window;
        };
        ScriptedRandom first;
        const std::unique_ptr<ExerciseWindow> window = open(screens[0], first, longGame);
        QVERIFY(window);
        // Repaints at once, without waiting for the event loop, so the canvas read next is
        // current.
        window->Image()->repaint();
        const QImage atOne = window->Image()->canvas().image();
        const QImage stripAtOne = window->ImageR()->canvas().image();
        QCOMPARE(atOne.devicePixelRatio(), 1.0);

        moveTo(*window, screens[1]);
        QCOMPARE(window->devicePixelRatioF(), 2.0);
        window->Image()->repaint();
        const QImage atTwo = window->Image()->canvas().image();
        QCOMPARE(atTwo.devicePixelRatio(), 2.0);
        QCOMPARE(atTwo.size(), atOne.size() * 2);
        {
            ScriptedRandom second;
            // Opened with 0 extra presses even in the long game row: thousands of placings and
            // erasings must leave the same pixels as none.
            const std::unique_ptr<ExerciseWindow> there = open(screens[1], second, 0);
            QVERIFY(there);
            QCOMPARE(there->devicePixelRatioF(), 2.0);
            QCOMPARE(there->Image()->canvas().image(), atTwo);
            QCOMPARE(there->ImageR()->canvas().image(), window->ImageR()->canvas().image());
        }

        // Back again: every pixel as it was first drawn.
        moveTo(*window, screens[0]);
        window->Image()->repaint();
        QCOMPARE(window->Image()->canvas().image(), atOne);
        QCOMPARE(window->ImageR()->canvas().image(), stripAtOne);
    }

    void frogFollowsItsScreen()
    {
        const QList<QScreen*> screens = QGuiApplication::screens();
        Assistant assistant;
        QVERIFY(assistant.setActorLibrary(QStringLiteral(KLETOMIR_RANA_AAL)));
        assistant.setFastShowHide(true);
        assistant.moveStage(100, 100);
        assistant.setVisible(true);
        CharacterWindow* window = assistant.characterWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->frame().devicePixelRatio(), 1.0);
        const QRegion small = window->shape();

        // No events are processed between this move and the checks, so the new ratio must take
        // effect immediately.
        assistant.moveStage(screens[1]->geometry().left() + 100, 100);
        if (window->windowHandle()->screen() != screens[1])
            window->windowHandle()->setScreen(screens[1]);
        QCOMPARE(window->frame().devicePixelRatio(), 2.0);
        // The frame is counted in device pixels and the window in logical ones: an actor of 100 by
        // 80 needs a frame of 200 by 160 in a window still 100 by 80.
        QCOMPARE(window->frame().size(), QSize(2 * assistant.actor()->width, 2 * assistant.actor()->height));
        QCOMPARE(window->size(), QSize(assistant.actor()->width, assistant.actor()->height));
        QVERIFY(window->shape() != small);
        assistant.setVisible(false);
    }
};

QTEST_MAIN(TestMixedScreens)
#include "tst_mixedscreens.moc"
