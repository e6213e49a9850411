// Two screens of device pixel ratio 1 and 2 side by side: a window moved from
// one to the other is drawn again at the other's ratio.
#include "assistant.h"
#include "characterwindow.h"
#include "fakemenuhost.h"
#include "frmOne.h"
#include "imagecontrol.h"
#include "testpaths.h"

#include <QApplication>
#include <QScreen>
#include <QWindow>
#include <QtTest>

class TestMixedScreens : public QObject
{
    Q_OBJECT

    static void moveTo(QWidget& window, QScreen* screen)
    {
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

    void boardFollowsItsScreen()
    {
        const QList<QScreen*> screens = QGuiApplication::screens();
        FakeMenuHost host;
        TfOne window(host);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.Image()->repaint();
        const QImage atOne = window.Image()->canvas().image();
        QCOMPARE(atOne.devicePixelRatio(), 1.0);

        moveTo(window, screens[1]);
        QCOMPARE(window.devicePixelRatioF(), 2.0);
        window.Image()->repaint();
        const QImage atTwo = window.Image()->canvas().image();
        QCOMPARE(atTwo.devicePixelRatio(), 2.0);
        QCOMPARE(atTwo.size(), atOne.size() * 2);

        // Back again: every pixel as it was first drawn.
        moveTo(window, screens[0]);
        window.Image()->repaint();
        QCOMPARE(window.Image()->canvas().image(), atOne);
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

        assistant.moveStage(screens[1]->geometry().left() + 100, 100);
        if (window->windowHandle()->screen() != screens[1])
            window->windowHandle()->setScreen(screens[1]);
        QCOMPARE(window->frame().devicePixelRatio(), 2.0);
        QCOMPARE(window->frame().size(), QSize(2 * assistant.actor()->width, 2 * assistant.actor()->height));
        QCOMPARE(window->size(), QSize(assistant.actor()->width, assistant.actor()->height));
        QVERIFY(window->shape() != small);
        assistant.setVisible(false);
    }
};

QTEST_MAIN(TestMixedScreens)
#include "tst_mixedscreens.moc"
