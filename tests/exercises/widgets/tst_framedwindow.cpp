#include "drawboard.h"
#include "fakemenuhost.h"
#include "frmOne.h"
#include "frmTwo.h"

#include <QPushButton>
#include <QWindow>
#include <QtTest>

// Run on a platform that draws a frame: the window's outer size, frame included, is
// the layout's, and the client area is smaller by the frame.
class TestFramedWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void outerSizeIncludesFrame_data();
    void outerSizeIncludesFrame();
};

void TestFramedWindow::outerSizeIncludesFrame_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("level");
    for (int kind : { 1, 2 })
        for (int level : { 1, 2, 3 })
            QTest::addRow("%s level %d", kind == 1 ? "TfOne" : "TfTwo", level) << kind << level;
}

void TestFramedWindow::outerSizeIncludesFrame()
{
    QFETCH(int, kind);
    QFETCH(int, level);
    FakeMenuHost host;
    host.currentLevel = level;
    ExerciseWindow* w = kind == 1 ? static_cast<ExerciseWindow*>(new TfOne(host)) : new TfTwo(host);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QMargins frame = w->windowHandle()->frameMargins();
    QVERIFY(!frame.isNull());
    const WindowLayout l = layoutForLevel(level);
    QTRY_COMPARE(w->frameGeometry().size(), l.outer);
    QCOMPARE(w->size(), clientSizeFor(l.outer, frame));
    QCOMPARE(w->frameUsed(), frame);
    QCOMPARE(w->frameGeometry().topLeft(), QPoint((1024 - l.outer.width()) / 2, (768 - l.outer.height()) / 2));
    auto* check = w->findChild<QPushButton*>(QStringLiteral("btnCheckErrors"));
    QCOMPARE(w->width() - (check->x() + check->width()), 10);
    auto* bevel = w->findChild<QWidget*>(QStringLiteral("Bevel1"));
    QCOMPARE(bevel->y(), l.Bevel1Top);
    QCOMPARE(w->width() - (bevel->x() + bevel->width()), kind == 1 ? 9 : 10);
    delete w;
}

QTEST_MAIN(TestFramedWindow)
#include "tst_framedwindow.moc"
