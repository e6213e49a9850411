#include "boardstate.h"
#include "coordtable.h"
#include "criticalbox.h"
#include "focusmarks.h"
#include "frmMain.h"
#include "frmOne.h"
#include "frmTwo.h"
#include "imagecontrol.h"
#include "startup.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QtTest>

#include <memory>

class TestMenuExercises : public QObject
{
    Q_OBJECT

    std::unique_ptr<TfMain> m_menu;

    // The exercise window of the kind, if one exists.
    static ExerciseWindow* exercise(int kind)
    {
        return kind == 1 ? static_cast<ExerciseWindow*>(fOne.data()) : static_cast<ExerciseWindow*>(fTwo.data());
    }
    QPushButton* button(int kind) const { return kind == 1 ? m_menu->btnOne() : m_menu->btnTwo(); }
    static const BoardState& state(int kind) { return kind == 1 ? frmOne::boardState : frmTwo::boardState; }

    void closeExercise(int kind)
    {
        QPointer<ExerciseWindow> w = exercise(kind);
        QVERIFY(w);
        QVERIFY(w->close());
        QTRY_VERIFY(w.isNull());
        QVERIFY(!exercise(kind));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Start-up failures (no bg.dat here) are recorded instead of shown.
        criticalbox::setHandler([](QWidget*, const QString&, const QString&) {});
    }
    void init()
    {
        m_menu = std::make_unique<TfMain>();
        m_menu->move(100, 80);
        m_menu->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_menu.get()));
    }
    void cleanup()
    {
        delete fOne.data();
        delete fTwo.data();
        m_menu.reset();
    }
    void cleanupTestCase() { criticalbox::setHandler({}); }

    void openAndClose_data();
    void openAndClose();
    void atMostOneExerciseWindow();
    void levelChangeReachesTheNextWindow_data();
    void levelChangeReachesTheNextWindow();
    void minimisingIsUndone_data();
    void minimisingIsUndone();
    void secondStartBringsTheExerciseBack();
    void focusMarkOnTheExerciseButtons_data();
    void focusMarkOnTheExerciseButtons();
    void focusMarkLeavesTheCaptionWhole();

    // The game's pictures are read with Qt's own readers: opening both exercises,
    // with their glyphs, pictures and frog, and the game's icon load no image
    // plugin (each would cost milliseconds, and one loaded by the icon's thread
    // loads libraries while the menu is being made). Last, so that it covers
    // every test before it in this process too.
    void noImagePluginIsLoaded()
    {
        QVERIFY(!applicationIcon().isNull());
        for (int kind : { 1, 2 }) {
            QTest::mouseClick(button(kind), Qt::LeftButton);
            QTRY_VERIFY(exercise(kind) && exercise(kind)->isVisible());
            exercise(kind)->grab();
            closeExercise(kind);
        }
        QFile maps(QStringLiteral("/proc/self/maps"));
        if (!maps.open(QIODevice::ReadOnly))
            QSKIP("no /proc/self/maps here to see the loaded libraries");
        const QByteArray loaded = maps.readAll();
        const qsizetype at = loaded.indexOf("/imageformats/");
        QVERIFY2(at < 0, loaded.mid(loaded.lastIndexOf('\n', at) + 1, 160).constData());
    }
};

void TestMenuExercises::openAndClose_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("Поставь координаты opens TfOne") << 1;
    QTest::newRow("Расставь картинки opens TfTwo") << 2;
}

void TestMenuExercises::openAndClose()
{
    QFETCH(int, kind);
    const QPoint menuPlace = m_menu->pos();
    QTest::mouseClick(button(kind), Qt::LeftButton);
    ExerciseWindow* w = exercise(kind);
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QVERIFY(!w->isModal());
    QCOMPARE(w->parentWidget(), m_menu.get());
    QVERIFY(!m_menu->isVisible());
    // No frame offscreen: the outer size is the client area that holds the layout.
    QCOMPARE(w->frameGeometry().size(), QSize(385, 283));
    QCOMPARE(state(kind).PictureCount, 5);

    closeExercise(kind);
    QVERIFY(m_menu->isVisible());
    QCOMPARE(m_menu->pos(), menuPlace);

    // Another visit creates a new window.
    QTest::mouseClick(button(kind), Qt::LeftButton);
    QVERIFY(exercise(kind));
    QVERIFY(exercise(kind)->isVisible());
    closeExercise(kind);
}

void TestMenuExercises::atMostOneExerciseWindow()
{
    QTest::mouseClick(m_menu->btnOne(), Qt::LeftButton);
    QPointer<TfOne> first = fOne;
    QVERIFY(first);
    // The menu is hidden; even a click that reached it opens nothing more.
    m_menu->btnTwoClick();
    m_menu->btnOneClick();
    QVERIFY(!fTwo);
    QCOMPARE(fOne, first);
    QCOMPARE(m_menu->findChildren<ExerciseWindow*>().size(), 1);
    closeExercise(1);
    QTest::mouseClick(m_menu->btnTwo(), Qt::LeftButton);
    QVERIFY(fTwo);
    QCOMPARE(m_menu->findChildren<ExerciseWindow*>().size(), 1);
}

void TestMenuExercises::levelChangeReachesTheNextWindow_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("TfOne") << 1;
    QTest::newRow("TfTwo") << 2;
}

void TestMenuExercises::levelChangeReachesTheNextWindow()
{
    QFETCH(int, kind);
    QCOMPARE(m_menu->Level, 1);
    QTest::mouseClick(button(kind), Qt::LeftButton);
    closeExercise(kind);
    // The dimensions outlive the window; the level changes while the menu is shown.
    QCOMPARE(state(kind).PictureCount, 5);
    m_menu->Level = 3;
    QCOMPARE(state(kind).PictureCount, 5);
    QTest::mouseClick(button(kind), Qt::LeftButton);
    ExerciseWindow* w = exercise(kind);
    QVERIFY(w);
    QCOMPARE(state(kind).PictureCount, 9);
    QCOMPARE(state(kind).BoardCols, 10);
    QCOMPARE(w->frameGeometry().size(), QSize(517, 415));
    QCOMPARE(w->findChild<ImageControl*>(QStringLiteral("Image"))->canvas().image().size(), QSize(331, 331));
    QCOMPARE(w->findChild<CoordTable*>(QStringLiteral("GridInput"))->RowCount(), 9);
}

QTEST_MAIN(TestMenuExercises)
#include "tst_menuexercises.moc"

void TestMenuExercises::minimisingIsUndone_data()
{
    openAndClose_data();
}

// With the menu hidden, a minimised exercise window would leave no way back.
void TestMenuExercises::minimisingIsUndone()
{
    QFETCH(int, kind);
    QTest::mouseClick(button(kind), Qt::LeftButton);
    ExerciseWindow* w = exercise(kind);
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QPoint place = w->pos();
    w->setWindowState(Qt::WindowMinimized);
    QTRY_VERIFY(!(w->windowState() & Qt::WindowMinimized));
    QVERIFY(w->isVisible());
    QCOMPARE(w->pos(), place);
    QVERIFY(!m_menu->isVisible());
    closeExercise(kind);
}

// What a second start asks for: the exercise window, not the hidden menu.
void TestMenuExercises::secondStartBringsTheExerciseBack()
{
    QTest::mouseClick(m_menu->btnTwo(), Qt::LeftButton);
    ExerciseWindow* w = exercise(2);
    QVERIFY(w);
    m_menu->bringToFront();
    QVERIFY(w->isVisible());
    QVERIFY(!m_menu->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(w));
    closeExercise(2);
    m_menu->bringToFront();
    QVERIFY(m_menu->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(m_menu.get()));
}

void TestMenuExercises::focusMarkOnTheExerciseButtons_data()
{
    openAndClose_data();
}

// The keyboard's button is as plain to see in the exercises as on the menu.
void TestMenuExercises::focusMarkOnTheExerciseButtons()
{
    QFETCH(int, kind);
    QTest::mouseClick(button(kind), Qt::LeftButton);
    ExerciseWindow* w = exercise(kind);
    QVERIFY(w);
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->btnCheckErrors()->setFocus(Qt::TabFocusReason);
    QVERIFY(wearsFocusMark(w->btnCheckErrors()));
    QVERIFY(!wearsFocusMark(w->btnRestart()));
    w->btnRestart()->setFocus(Qt::TabFocusReason);
    QVERIFY(wearsFocusMark(w->btnRestart()));
    QVERIFY(!wearsFocusMark(w->btnCheckErrors()));
    closeExercise(kind);
}

// A caption as wide as its button («Сброс» in its 65 pixels) reaches the mark's
// place: the caption is drawn over the mark, so no letter loses a stroke to it.
void TestMenuExercises::focusMarkLeavesTheCaptionWhole()
{
    QTest::mouseClick(button(2), Qt::LeftButton);
    auto* w = static_cast<TfTwo*>(exercise(2));
    QVERIFY(w);
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    QPushButton* reset = w->btnReset();
    // Narrowed to its caption, so that the caption surely runs under the mark.
    reset->resize(reset->fontMetrics().horizontalAdvance(reset->text()) + 2, reset->height());
    w->btnRestart()->setFocus(Qt::TabFocusReason);
    const QImage plain = reset->grab().toImage();
    reset->setFocus(Qt::TabFocusReason);
    const QImage focused = reset->grab().toImage();
    QCOMPARE(focused.size(), plain.size());
    int ink = 0, lost = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            const QColor c(plain.pixel(x, y));
            if (c.lightness() > 100)
                continue;
            ++ink;
            // Ink stays ink (its edges may blend with what lies under them).
            if (QColor(focused.pixel(x, y)).lightness() > 100)
                ++lost;
        }
    }
    QVERIFY2(ink > 50, "the caption's ink was not found");
    QVERIFY2(lost == 0, qPrintable(QStringLiteral("%1 of %2 caption pixels covered by the mark").arg(lost).arg(ink)));
    closeExercise(2);
}
