#include "fakemenuhost.h"
#include "frmOne.h"
#include "frmTwo.h"
#include "placement.h"
#include "windowlayout.h"

#include <QPushButton>
#include <QWindow>
#include <QtTest>

// Run on a platform that draws a frame other than the written one: the client area
// still holds the whole layout, the outer size is that client area with the real
// frame, and the window is centred by its real outer rectangle.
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
    QVERIFY(frame != windowing::WrittenFrame);
    const WindowLayout l = layoutForLevel(level);
    const QSize client = layoutClientSize(l);
    const QSize outer = client.grownBy(frame);
    QTRY_COMPARE(w->frameGeometry().size(), outer);
    QCOMPARE(w->size(), client);
    QCOMPARE(w->frameUsed(), frame);
    QTRY_COMPARE(w->frameGeometry().topLeft(), QPoint((1024 - outer.width()) / 2, (768 - outer.height()) / 2));
    // Every control inside the client area: nothing cut off by the frame.
    for (const QWidget* child : w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        QVERIFY2(w->rect().contains(child->geometry()), qPrintable(child->objectName()));
    auto* check = w->findChild<QPushButton*>(QStringLiteral("btnCheckErrors"));
    QCOMPARE(w->width() - (check->x() + check->width()), 10);
    auto* bevel = w->findChild<QWidget*>(QStringLiteral("Bevel1"));
    QCOMPARE(bevel->y(), l.Bevel1Top);
    QCOMPARE(w->width() - (bevel->x() + bevel->width()), kind == 1 ? 9 : 10);
    delete w;
}

QTEST_MAIN(TestFramedWindow)
#include "tst_framedwindow.moc"
