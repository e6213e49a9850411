// The keyboard's orange frame at any device pixel ratio: each of its sides is
// the same number of device pixels wide, wherever the button stands on the
// window, as the board's frames are. The screens file of the test puts screens
// of the ratios side by side.
#include "devicepixels.h"
#include "fakemenuhost.h"
#include "focusmark.h"
#include "frmTwo.h"

#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <QtTest>

#include <cmath>

namespace
{

const QRgb Orange = QColor(focusmark::Colour).rgb();

// The run of the mark's colour met first going from `from` by `step` (one
// device pixel at a time) inside `limit`: (its first pixel's distance from
// `from`, its length), or (-1, 0) when there is none.
QPair<int, int> firstRun(const QImage& image, QPoint from, QPoint step, int limit)
{
    int start = -1;
    for (int i = 0; i < limit; ++i) {
        const QPoint at = from + step * i;
        const bool hit = image.rect().contains(at) && image.pixel(at) == Orange;
        if (hit && start < 0)
            start = i;
        if (!hit && start >= 0)
            return { start, i - start };
    }
    return { start, start < 0 ? 0 : limit - start };
}

// The widths of the mark's four sides inside the device rectangle `outer`,
// measured from each edge inwards at a few places along it, clear of the
// corners (and of a caption that reaches the sides, near the top and bottom).
// Each is checked to start within a device pixel of the edge, either way: a
// button at a fractional device position rounds its own pixels.
QString sidesOf(const QImage& image, const QRect& outer, int depth, QList<int>* widths)
{
    const int outside = 2;
    const int reach = depth + outside + 3;
    QStringList trouble;
    auto measure = [&](const char* side, QPoint from, QPoint step) {
        const QPair<int, int> run = firstRun(image, from - step * outside, step, reach);
        widths->append(run.second);
        if (run.first < outside - 1 || run.first > outside + 1)
            trouble << QStringLiteral("%1 side at %2,%3 starts %4 px in")
                           .arg(QLatin1String(side))
                           .arg(from.x())
                           .arg(from.y())
                           .arg(run.first - outside);
    };
    const int clear = depth + 4;
    for (int y : { outer.top() + clear, outer.bottom() - clear }) {
        measure("left", QPoint(outer.left(), y), QPoint(1, 0));
        measure("right", QPoint(outer.right(), y), QPoint(-1, 0));
    }
    for (int x : { outer.left() + outer.width() / 4, outer.center().x(), outer.right() - outer.width() / 4 }) {
        measure("top", QPoint(x, outer.top()), QPoint(0, 1));
        measure("bottom", QPoint(x, outer.bottom()), QPoint(0, -1));
    }
    return trouble.join(QStringLiteral("; "));
}

QString listed(const QList<int>& widths)
{
    QStringList out;
    for (int w : widths)
        out << QString::number(w);
    return out.join(u' ');
}

QScreen* screenOfRatio(qreal ratio)
{
    for (QScreen* screen : QGuiApplication::screens())
        if (qFuzzyCompare(screen->devicePixelRatio(), ratio))
            return screen;
    return nullptr;
}

QImage canvasAt(QSize logical, qreal ratio)
{
    QImage image(
        int(std::ceil(logical.width() * ratio)), int(std::ceil(logical.height() * ratio)), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    return image;
}

}

class TestFocusMark : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void buttonsMarkOfOneWidth_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QString>("button");
        for (qreal ratio : { 1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0 })
            for (const char* button : { "restart", "reset", "check" })
                QTest::addRow("%s at %g", button, ratio) << ratio << QString::fromLatin1(button);
    }

    // The window's buttons as the window paints itself at a ratio, the
    // keyboard on one of them: its frame lies on device pixels, one width on
    // every side, the width of a frame of the mark's logical width.
    void buttonsMarkOfOneWidth()
    {
        QFETCH(qreal, ratio);
        QFETCH(QString, button);
        QScreen* screen = screenOfRatio(ratio);
        QVERIFY2(screen, "the test's screens include one of each ratio");
        FakeMenuHost host;
        TfTwo window(host);
        window.move(screen->geometry().topLeft() + QPoint(40, 40));
        window.show();
        if (window.windowHandle()->screen() != screen)
            window.windowHandle()->setScreen(screen);
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(window.devicePixelRatioF(), ratio);
        QPushButton* focused = button == u"restart" ? window.btnRestart()
            : button == u"reset"                    ? window.btnReset()
                                                    : window.btnCheckErrors();
        focused->setFocus(Qt::TabFocusReason);
        QVERIFY(focused->hasFocus());

        // The window as it paints itself on its screen.
        QImage shot = window.grab().toImage();
        QCOMPARE(shot.devicePixelRatio(), ratio);
        shot.setDevicePixelRatio(1);
        const int inset = focusmark::Inset;
        const QRect outer = devicepixels::area(focused->geometry().adjusted(inset, inset, -inset, -inset), ratio);
        const int width = devicepixels::lineWidth(focusmark::Width, ratio);
        QList<int> widths;
        const QString trouble = sidesOf(shot, outer, width, &widths);
        QVERIFY2(trouble.isEmpty(), qPrintable(trouble));
        QVERIFY2(std::all_of(widths.begin(), widths.end(), [width](int w) { return w == width; }),
            qPrintable(QStringLiteral("sides %1 px wide, not all %2").arg(listed(widths)).arg(width)));
    }

    void markAroundOfOneWidth_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QRect>("around");
        for (qreal ratio : { 1.0, 1.25, 1.5, 1.75, 2.0, 3.0 }) {
            QTest::addRow("at %g", ratio) << ratio << QRect(17, 13, 93, 21);
            QTest::addRow("odd place at %g", ratio) << ratio << QRect(23, 31, 61, 19);
        }
    }

    // The frame around a control too low for it inside (the dialog's
    // choices): one width on every side, just the inset outside the control.
    void markAroundOfOneWidth()
    {
        QFETCH(qreal, ratio);
        QFETCH(QRect, around);
        QImage image = canvasAt(QSize(140, 70), ratio);
        {
            QPainter painter(&image);
            focusmark::paintAround(painter, around);
        }
        image.setDevicePixelRatio(1);
        const int gap = focusmark::Inset + focusmark::Width;
        const QRect outer = devicepixels::area(around.adjusted(-gap, -gap, gap, gap), ratio);
        const int width = devicepixels::lineWidth(focusmark::Width, ratio);
        QList<int> widths;
        const QString trouble = sidesOf(image, outer, width, &widths);
        QVERIFY2(trouble.isEmpty(), qPrintable(trouble));
        QVERIFY2(std::all_of(widths.begin(), widths.end(), [width](int w) { return w == width; }),
            qPrintable(QStringLiteral("sides %1 px wide, not all %2").arg(listed(widths)).arg(width)));
        // Nothing of it on the control itself.
        const QRect inner = devicepixels::area(
            around.adjusted(-focusmark::Inset, -focusmark::Inset, focusmark::Inset, focusmark::Inset), ratio);
        for (int y = inner.top(); y <= inner.bottom(); ++y)
            for (int x = inner.left(); x <= inner.right(); ++x)
                QVERIFY2(image.pixel(x, y) != Orange, qPrintable(QStringLiteral("orange at %1,%2").arg(x).arg(y)));
    }
};

QTEST_MAIN(TestFocusMark)
#include "tst_focusmark.moc"
