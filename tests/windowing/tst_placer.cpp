// Run on a platform that draws a frame (framed.json): a window placed by a rule for
// its outer rectangle ends where the rule puts the outer rectangle with the frame the
// platform really draws, whatever frame it was first placed with.
#include "placer.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtTest>

using namespace windowing;

namespace
{
QPoint centred(QSize outer)
{
    return windowing::centredIn(QGuiApplication::primaryScreen()->geometry(), outer);
}

QRect outerOf(const QWidget& w)
{
    return QRect(w.geometry().topLeft(), w.size()).marginsAdded(w.windowHandle()->frameMargins());
}
}

class TestPlacer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void centredByTheRealFrame_data()
    {
        QTest::addColumn<bool>("beforeShowing");
        QTest::addColumn<QMargins>("guess");
        QTest::newRow("placed before showing, no guess") << true << QMargins();
        QTest::newRow("placed before showing, a wrong guess") << true << QMargins(9, 30, 9, 9);
        QTest::newRow("placed as it shows, no guess") << false << QMargins();
        QTest::newRow("placed as it shows, a wrong guess") << false << QMargins(9, 30, 9, 9);
    }

    void centredByTheRealFrame()
    {
        QFETCH(bool, beforeShowing);
        QFETCH(QMargins, guess);
        QMargins lastFrame = guess;
        QWidget w;
        w.setFixedSize(385, 283);
        auto* placer = new Placer(w, &lastFrame);
        const auto rule = [](QSize outer) { return centred(outer); };
        if (beforeShowing) {
            placer->place(rule);
            w.show();
        } else {
            // As a window that lays itself out in its first showEvent places itself.
            struct Filter : QObject {
                Placer* placer;
                FramePlacement::Rule rule;
                bool eventFilter(QObject*, QEvent* e) override
                {
                    if (e->type() == QEvent::Show)
                        placer->place(rule);
                    return false;
                }
            } filter;
            filter.placer = placer;
            filter.rule = rule;
            w.installEventFilter(&filter);
            w.show();
            w.removeEventFilter(&filter);
        }
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QMargins frame = w.windowHandle()->frameMargins();
        QVERIFY(!frame.isNull());
        QVERIFY(frame != guess);
        QTRY_COMPARE(outerOf(w).topLeft(), centred(w.size().grownBy(frame)));
        QCOMPARE(placer->frame(), frame);
        // The next window of the kind starts from the frame learnt.
        QCOMPARE(lastFrame, frame);
    }

    // Put back where it was: its outer rectangle there, not its client area.
    void standsAtAnOuterCorner()
    {
        QWidget w;
        w.setFixedSize(127, 101);
        auto* placer = new Placer(w);
        placer->place([](QSize outer) { return centred(outer); });
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        placer->standAt(QPoint(40, 30));
        QTRY_COMPARE(outerOf(w).topLeft(), QPoint(40, 30));
        QCOMPARE(w.frameGeometry().topLeft(), QPoint(40, 30));
    }
};

QTEST_MAIN(TestPlacer)
#include "tst_placer.moc"
