#include "criticalbox.h"
#include "errorbox.h"
#include "focusmarks.h"
#include "fontfaces.h"
#include "frmMain.h"
#include "images.h"
#include "menubuttonplaces.h"
#include "recordedboxes.h"
#include "startup.h"
#include "startupfiles.h"
#include "testpaths.h"

#include <QAccessible>
#include <QApplication>
#include <QDataStream>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace
{

// A background with a see-through white border and an inside of one colour, from
// x = 20 to innerRight (excluded).
QImage menuBackground(int innerRight = 379, QRgb inside = qRgb(60, 140, 90))
{
    QImage image(399, 300, QImage::Format_RGB32);
    image.fill(qRgb(255, 255, 255));
    for (int y = 20; y < 280; ++y)
        for (int x = 20; x < innerRight; ++x)
            image.setPixel(x, y, inside);
    return image;
}

// A 32-bit bitmap with an alpha mask (a V4 header with bit fields), every pixel `argb`.
QByteArray bmp32WithAlpha(int width, int height, QRgb argb)
{
    // Written field by field so that the alpha byte of each pixel surely reaches the file. The
    // height is positive, which means rows stored from the bottom up, but with one colour
    // everywhere the row order makes no difference.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // QDataStream writes big-endian unless told otherwise, while BMP fields are little-endian.
    out.setByteOrder(QDataStream::LittleEndian);
    const quint32 headerSize = 108;
    // Four bytes a pixel need no padding at the end of a row. For 399 by 300 this gives 478800
    // bytes, so the pixels start at 14 + 108 = 122 and the whole file has 478922 bytes.
    const quint32 pixelBytes = quint32(width) * quint32(height) * 4;
    out.writeRawData("BM", 2);
    out << quint32(14 + headerSize + pixelBytes) << quint32(0) << quint32(14 + headerSize);
    out << headerSize << qint32(width) << qint32(height) << quint16(1) << quint16(32) << quint32(3) << pixelBytes
        << qint32(2835) << qint32(2835) << quint32(0) << quint32(0);
    // The masks for red, green, blue and alpha, in that order. They match the layout of QRgb, so a
    // pixel can be written as the plain number `argb`.
    out << quint32(0x00FF0000) << quint32(0x0000FF00) << quint32(0x000000FF) << quint32(0xFF000000);
    out << quint32(0x73524742); // sRGB
    // Fills the header up to its declared size: 40 bytes of basic fields, 16 of masks and 4 of
    // colour space make 60, and twelve zeros of 4 bytes bring it to 108. One more or fewer would
    // shift the pixels away from the offset written above.
    for (int i = 0; i < 12; ++i)
        out << quint32(0);
    for (int i = 0; i < width * height; ++i)
        out << quint32(argb);
    return bytes;
}

}

class TestMainMenu : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The working directory at the start, restored at the end.
    QString m_startDir;
    // The boxes recorded since the last startWith, which empties the list.
    QList<ShownBox> m_boxes;

    // Creates the main menu with the given bg.dat (or none) in the working
    // directory; with readAhead, the files are read ahead as the game's start does.
    std::unique_ptr<TfMain> startWith(const QByteArray* bgDat, bool readAhead = false)
    {
        // A bg.dat left by an earlier test would otherwise be read when bgDat is null, and the
        // "missing" case would find a file.
        QFile::remove(m_dir.path() + u"/bg.dat"_qs);
        // Null means no file at all, while an empty array makes a file of zero bytes. The two have
        // different outcomes in backgroundFailures.
        if (bgDat) {
            QFile file(m_dir.path() + u"/bg.dat"_qs);
            file.open(QIODevice::WriteOnly);
            // The file is closed when this block ends, so its bytes are written out before the
            // read-ahead or the menu opens it.
            file.write(*bgDat);
        }
        // Emptied before the menu is made, because the failures are reported while its constructor
        // runs.
        m_boxes.clear();
        if (readAhead)
            startupfiles::start(QCoreApplication::applicationDirPath());
        return std::make_unique<TfMain>();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The name is expected both as the caption of the error boxes and at the front of the
        // menu's title, so it has to be set before the first menu exists.
        QApplication::setApplicationName(u"Клетомир"_qs);
        m_startDir = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir.path()));
        // With the recorder in place a failing start returns at once. The real box is modal and
        // would wait for an answer.
        recordErrorBoxes(m_boxes);
    }

    void cleanupTestCase()
    {
        criticalbox::setHandler({});
        QDir::setCurrent(m_startDir);
    }

    // The menu as a child meets it, on the game's own background: the whole picture, without
    // a frame, the desktop showing through a little; the four buttons on the places the
    // picture keeps for them, every pixel of them taking a click; each caption whole, in
    // bold dark blue letters of the installed face, and read out by a screen reader as
    // it is written.
    void whatTheMenuShows()
    {
        QFile file(QStringLiteral(KLETOMIR_BG_DAT));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        const QByteArray bg = file.readAll();
        auto menu = startWith(&bg);
        QVERIFY(m_boxes.isEmpty());
        QCOMPARE(menu->windowTitle(), u"Клетомир - Главное меню"_qs);
        // Asked of the window system, which alone shows them.
        QVERIFY(menu->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(menu->windowOpacity(), 215 / 255.0);
        menu->show();
        QVERIFY(QTest::qWaitForWindowExposed(menu.get()));

        const QList<QPushButton*> buttons { menu->btnOne(), menu->btnTwo(), menu->btnConfig(), menu->btnExit() };
        const QStringList captions { u"Поставь координаты"_qs, u"Расставь картинки"_qs, u"Сложность"_qs, u"Выход"_qs };
        const QRegion shape = menu->mask();
        const QImage drawn = menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QRegion buttonArea;
        for (int i = 0; i < buttons.size(); ++i) {
            QPushButton* button = buttons[i];
            QCOMPARE(button->geometry(), menuButtonPlaces[std::size_t(i)]);
            QVERIFY(QRegion(button->geometry()).subtracted(shape).isEmpty());
            buttonArea += button->geometry();
            QCOMPARE(button->text(), captions[i]);
            QCOMPARE(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name), captions[i]);
            QVERIFY2(button->sizeHint().width() <= button->width(), qPrintable(captions[i]));
            QVERIFY(button->icon().isNull());
            // Arial, asked for by the face installed for it, so Qt finds it without a search.
            QCOMPARE(button->font().families().last(), u"Arial"_qs);
            QCOMPARE(button->font().family(), installedFace(u"Arial"_qs));
            QCOMPARE(button->font().pixelSize(), 16);
            QVERIFY(button->font().bold());
            int navy = 0;
            const QRect place = button->geometry();
            for (int y = place.top(); y <= place.bottom(); ++y)
                for (int x = place.left(); x <= place.right(); ++x)
                    navy += drawn.pixel(x, y) == qRgb(0, 0, 128);
            QVERIFY2(navy >= 50, qPrintable(captions[i] + u": "_qs + QString::number(navy)));
        }

        // Around the buttons the picture itself, pixel for pixel where it is not see-through.
        const QImage picture = QImage::fromData(bg).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(drawn.size(), picture.size());
        int differing = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (shape.contains(QPoint(x, y)) && !buttonArea.contains(QPoint(x, y)))
                    differing += drawn.pixel(x, y) != picture.pixel(x, y);
        QCOMPARE(differing, 0);
    }

    void backgroundFailures_data()
    {
        // The index into the list of file contents in backgroundFailures, where 0 also means that
        // no file is written. New rows must keep the two in step.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("hasPicture");
        QTest::addColumn<bool>("readAhead");

        // Taken from the process's working directory and not from m_dir.path(), since the two can
        // be spelt differently where the temporary path goes through a symbolic link.
        const QString path = QDir::currentPath() + u"/bg.dat"_qs;
        // Read by the menu, and read ahead on a thread as the game's start does: the same outcome.
        for (const bool ahead : { false, true }) {
            const char* const how = ahead ? ", read ahead" : "";
            // The %s belongs to the row name, which addRow formats like printf, and the %1 to the
            // expected message, filled by QString::arg.
            QTest::addRow("missing%s", how)
                << 0 << u"Cannot open file \"%1\". No such file or directory."_qs.arg(path) << false << ahead;
            QTest::addRow("no BM signature%s", how) << 1 << u"Bitmap image is not valid."_qs << false << ahead;
            QTest::addRow("shorter than 14 bytes%s", how) << 2 << u"Stream read error."_qs << false << ahead;
            QTest::addRow("damaged body%s", how) << 3 << u"Bitmap image is truncated."_qs << false << ahead;
            // An empty message stands for "no box expected". This row has neither a box nor a
            // picture, which is why hasPicture is a column of its own.
            QTest::addRow("empty file is no failure%s", how) << 4 << QString() << false << ahead;
            QTest::addRow("valid picture%s", how) << 5 << QString() << true << ahead;
        }
    }

    void backgroundFailures()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(bool, hasPicture);
        QFETCH(bool, readAhead);

        const QByteArray good = bmpOf(menuBackground());
        // The third entry is built from a C string, which ends at its zero byte, so it holds three
        // bytes: B, M and 0x10. The fourth keeps the headers and loses about half of the pixels.
        const QList<QByteArray> files { QByteArray(), "PK\x03\x04 not a bitmap at all, but long enough", "BM\x10\x00",
            good.left(good.size() / 2), QByteArray(), good };
        // Only kind 0 passes null. Kind 4 passes a pointer to an empty array, so a file of zero
        // bytes is there to be opened.
        auto menu = startWith(kind == 0 ? nullptr : &files[kind], readAhead);

        // Without a failure the creation runs to its end and the menu becomes translucent, with or
        // without a picture.
        if (message.isEmpty()) {
            QVERIFY(m_boxes.isEmpty());
            QVERIFY(menu->isTranslucent());
        } else {
            QCOMPARE(m_boxes.size(), 1);
            QCOMPARE(m_boxes[0].caption, u"Клетомир"_qs);
            QCOMPARE(m_boxes[0].text, message);
            // The rest of the creation is skipped: opaque, no picture.
            QVERIFY(!menu->isTranslucent());
            QCOMPARE(menu->windowOpacity(), 1.0);
        }
        // The image kept by the menu and the pixmap on its label must agree: both set or both
        // null.
        QCOMPARE(!menu->background().isNull(), hasPicture);
        QCOMPARE(menu->ImageBG()->pixmap().isNull(), !hasPicture);
        if (hasPicture)
            QCOMPARE(menu->background().pixel(200, 150), qRgb(60, 140, 90));
        // Level is 1 even when the creation was cut short by a bad background.
        QCOMPARE(menu->Level, 1);
        // The character was read either way, and the menu took what was read ahead.
        QCOMPARE(menu->Assistant.hasCharacter(), message.isEmpty());
        // An empty result means that nothing read ahead is left waiting, which the next test would
        // otherwise inherit. Rows without read-ahead started none, so it is empty there too.
        QVERIFY(!startupfiles::take(QDir::currentPath(), QCoreApplication::applicationDirPath()));
    }

    // Files read ahead in another working folder are not the menu's: it reads its own.
    void filesReadAheadElsewhereAreReadAgain()
    {
        QTemporaryDir other;
        // Red, to tell this folder's picture from the menu's own by a single pixel.
        QImage red(399, 300, QImage::Format_RGB32);
        red.fill(qRgb(200, 0, 0));
        QFile file(other.filePath(u"bg.dat"_qs));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bmpOf(red));
        // Closed by hand because the read-ahead starts while `file` is still in scope, and
        // buffered bytes would not yet be on the disk.
        file.close();
        QVERIFY(QDir::setCurrent(other.path()));
        // Started while `other` is the working directory, so the files belong to that folder. The
        // test goes back to m_dir before it makes the menu.
        startupfiles::start(QCoreApplication::applicationDirPath());
        const QByteArray good = bmpOf(menuBackground());
        QVERIFY(QDir::setCurrent(m_dir.path()));
        // Called without readAhead: a second start here would replace the situation under test, a
        // read-ahead pending for another folder.
        auto menu = startWith(&good);
        QVERIFY(m_boxes.isEmpty());
        QCOMPARE(menu->background().pixel(200, 150), qRgb(60, 140, 90));
        // Asked for with the very folder it was started in, the read-ahead is still gone: the menu
        // did not use it and did not leave it behind either.
        QVERIFY(!startupfiles::take(other.path(), QCoreApplication::applicationDirPath()));
    }

    // The real box, started from a folder whose name looks like markup: the path is
    // shown as it is, in plain text.
    void realErrorBoxIsAnsweredWithEnter()
    {
        const QString folder = m_dir.path() + u"/x<font size=7 color=red>ОПАСНО"_qs;
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QDir::setCurrent(folder));
        criticalbox::setHandler({});
        QString seenTitle, seenText;
        Qt::TextFormat format = Qt::AutoText;
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            seenTitle = box->windowTitle();
            seenText = box->text();
            format = box->textFormat();
            QCOMPARE(box->icon(), QMessageBox::Critical);
            QCOMPARE(box->buttons().size(), 1);
            QTest::keyClick(box, Qt::Key_Return);
        });
        auto menu = std::make_unique<TfMain>();
        recordErrorBoxes(m_boxes);
        QVERIFY(QDir::setCurrent(m_dir.path()));
        QCOMPARE(seenTitle, u"Клетомир"_qs);
        QCOMPARE(seenText, u"Cannot open file \"%1/bg.dat\". No such file or directory."_qs.arg(folder));
        QCOMPARE(format, Qt::PlainText);
    }

    // The game gives its windows their icon after the menu's first paint; a
    // start-up failure's box, shown before that, wears the game's icon too.
    void startupErrorBoxWearsTheIcon()
    {
        QApplication::setWindowIcon(QIcon());
        criticalbox::setHandler({});
        QList<QSize> sizes;
        QImage drawn;
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            sizes = box->windowIcon().availableSizes();
            drawn = box->windowIcon().pixmap(32).toImage();
            QTest::keyClick(box, Qt::Key_Return);
        });
        const QByteArray damaged("BM\x10\x00");
        auto menu = startWith(&damaged);
        recordErrorBoxes(m_boxes);
        const QIcon icon = applicationIcon();
        QCOMPARE(sizes, icon.availableSizes());
        QCOMPARE(drawn, icon.pixmap(32).toImage());
    }

    void whiteIsSeeThrough()
    {
        const QByteArray bg = bmpOf(menuBackground());
        auto menu = startWith(&bg);
        // The mask is the region where the window exists for drawing and for the mouse; a point
        // outside it belongs to whatever lies behind the menu.
        const QRegion shape = menu->mask();
        QVERIFY(!shape.isEmpty());
        QVERIFY(!shape.contains(QPoint(5, 5)));
        // The last pixel of the window, at the corner opposite to (0, 0).
        QVERIFY(!shape.contains(QPoint(398, 299)));
        QVERIFY(shape.contains(QPoint(30, 30)));
        QVERIFY(shape.contains(QPoint(200, 150)));
        // The buttons are hit even where a picture would be white behind them.
        QVERIFY(shape.contains(menu->btnOne()->geometry().center()));
    }

    // The painted window is clear where it is see-through, so that a window system that
    // ignores the shape shows the desktop there; opaque everywhere the shape holds,
    // the buttons' corners and a smaller picture's margin included.
    void seeThroughIsClearWhenPainted()
    {
        const QByteArray bg = bmpOf(menuBackground(300, qRgb(0, 120, 0)).copy(0, 0, 360, 300));
        auto menu = startWith(&bg);
        menu->show();
        QVERIFY(QTest::qWaitForWindowExposed(menu.get()));
        const QImage drawn = menu->grab().toImage();
        const QRegion shape = menu->mask();
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                const int alpha = qAlpha(drawn.pixel(x, y));
                QVERIFY2(alpha == (shape.contains(QPoint(x, y)) ? 255 : 0),
                    qPrintable(QStringLiteral("%1,%2 has alpha %3").arg(x).arg(y).arg(alpha)));
            }
        }
        QCOMPARE(QColor(drawn.pixel(380, 150)), menu->palette().color(QPalette::Window));
    }

    void smallerPictureLeavesWindowColour()
    {
        // All white and smaller than the window. The point (10, 10) lies on the picture and is cut
        // out, while (60, 10) to its right and (10, 60) below it are not covered by it and stay
        // part of the window.
        QImage small(50, 40, QImage::Format_RGB32);
        small.fill(qRgb(255, 255, 255));
        const QByteArray bg = bmpOf(small);
        auto menu = startWith(&bg);
        const QRegion shape = menu->mask();
        QVERIFY(!shape.contains(QPoint(10, 10)));
        QVERIFY(shape.contains(QPoint(60, 10)));
        QVERIFY(shape.contains(QPoint(10, 60)));
    }

    // Red pixels with alpha 0 are drawn red, not as the window's colour.
    void backgroundAlphaIsIgnored_data()
    {
        QTest::addColumn<QRgb>("pixel");
        QTest::newRow("red, alpha 0") << qRgba(255, 0, 0, 0);
        QTest::newRow("green, half alpha") << qRgba(0, 128, 0, 128);
        QTest::newRow("blue, opaque") << qRgba(0, 0, 255, 255);
    }

    void backgroundAlphaIsIgnored()
    {
        QFETCH(QRgb, pixel);
        const QByteArray bg = bmp32WithAlpha(399, 300, pixel);
        // startWith writes the raw bytes as they are, so the alpha values reach the menu's own
        // reader.
        auto menu = startWith(&bg);
        QVERIFY(m_boxes.isEmpty());
        menu->show();
        QVERIFY(QTest::qWaitForWindowExposed(menu.get()));
        const QImage drawn = menu->grab().toImage();
        // All three points miss the buttons, which span x 96 to 304. The middle one, at y 150,
        // falls in the gap between the second button, ending at 144, and the third, starting at
        // 168.
        for (const QPoint& at : { QPoint(10, 10), QPoint(200, 150), QPoint(390, 290) })
            QCOMPARE(QColor(drawn.pixel(at)), QColor(qRed(pixel), qGreen(pixel), qBlue(pixel)));
    }

    void dragging_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("onButton");
        // The pressed point, in the coordinates of the widget that is pressed: the background
        // label or the second button.
        QTest::addColumn<QPoint>("grip");
        QTest::addColumn<QPoint>("travel");
        // How far the menu should have moved at the end. It equals the travel for a drag, and (0,
        // 0) means that no drag may start at all.
        QTest::addColumn<QPoint>("moved");
        QTest::newRow("left on background")
            << Qt::LeftButton << false << QPoint(40, 40) << QPoint(60, 40) << QPoint(60, 40);
        QTest::newRow("left far from the corner, up and left")
            << Qt::LeftButton << false << QPoint(380, 135) << QPoint(-75, -33) << QPoint(-75, -33);
        QTest::newRow("middle on background")
            << Qt::MiddleButton << false << QPoint(30, 150) << QPoint(-50, 35) << QPoint(-50, 35);
        QTest::newRow("right on background")
            << Qt::RightButton << false << QPoint(40, 40) << QPoint(60, 40) << QPoint(0, 0);
        QTest::newRow("back button on background")
            << Qt::BackButton << false << QPoint(40, 40) << QPoint(60, 40) << QPoint(0, 0);
        QTest::newRow("left on a button") << Qt::LeftButton << true << QPoint(20, 10) << QPoint(60, 40) << QPoint(0, 0);
        QTest::newRow("middle on a button")
            << Qt::MiddleButton << true << QPoint(20, 10) << QPoint(60, 40) << QPoint(0, 0);
    }

    // A drag moves the menu by exactly the pointer's travel, in twenty small
    // steps, keeps the pressed point under the pointer all the way, ends on the
    // release of its own button, and the menu stays put as the pointer moves on.
    void dragging()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, onButton);
        QFETCH(QPoint, grip);
        QFETCH(QPoint, travel);
        QFETCH(QPoint, moved);
        const QByteArray bg = bmpOf(menuBackground());
        auto menu = startWith(&bg);
        menu->show();
        QVERIFY(QTest::qWaitForWindowExposed(menu.get()));
        const QPoint before = menu->pos();
        QWidget* target = onButton ? static_cast<QWidget*>(menu->btnTwo()) : menu->ImageBG();
        // Fixed on the screen before anything moves. The steps are counted from here and not from
        // the menu, which moves along with them.
        const QPoint start = target->mapToGlobal(grip);
        // Each step is sent where the pointer is on the screen, wherever the menu has got to.
        auto pointerAt = [&](const QPoint& global) { return target->mapFromGlobal(global); };
        QTest::mousePress(target, button, {}, grip);
        // isNull is true for (0, 0), so the rows that expect no movement also expect no drag to be
        // counted.
        QCOMPARE(menu->dragsStarted(), moved.isNull() ? 0 : 1);
        for (int step = 1; step <= 20; ++step) {
            // Multiplied before it is divided, so rounding does not add up: for a travel of (-75,
            // -33) the first step is (-4, -2), rounded from (-3.75, -1.65), and step 20 gives the
            // travel exactly.
            const QPoint global = start + travel * step / 20;
            QTest::mouseMove(target, pointerAt(global));
            // The menu's place plus the target's place in it plus the grip is where the pressed
            // point is on the screen now, and that must be the pointer's place after every step,
            // not only at the end.
            if (!moved.isNull())
                QCOMPARE(menu->pos() + grip + target->pos(), global);
        }
        QTest::mouseRelease(target, button, {}, pointerAt(start + travel));
        QCOMPARE(menu->pos(), before + moved);
        QVERIFY(!menu->isDragging());
        // A move with no button held. A drag that had outlived its release would carry the menu
        // another (37, 23).
        QTest::mouseMove(target, pointerAt(start + travel + QPoint(37, 23)));
        QCOMPARE(menu->pos(), before + moved);
    }

    // Another button pressed and released during a drag does not end it or start another.
    void otherButtonDuringDrag()
    {
        const QByteArray bg = bmpOf(menuBackground());
        auto menu = startWith(&bg);
        menu->show();
        QVERIFY(QTest::qWaitForWindowExposed(menu.get()));
        const QPoint before = menu->pos();
        QLabel* bgLabel = menu->ImageBG();
        const QPoint start = bgLabel->mapToGlobal(QPoint(50, 50));
        QTest::mousePress(bgLabel, Qt::MiddleButton, {}, QPoint(50, 50));
        QTest::mouseMove(bgLabel, bgLabel->mapFromGlobal(start + QPoint(10, 5)));
        // A whole click, press and release, of a button that did not start the drag.
        QTest::mouseClick(bgLabel, Qt::RightButton, {}, bgLabel->mapFromGlobal(start + QPoint(10, 5)));
        QVERIFY(menu->isDragging());
        QCOMPARE(menu->dragsStarted(), 1);
        // No move to (20, 10) was sent, the last one went to (10, 5). The final position therefore
        // also shows that the release counts the point it carries.
        QTest::mouseRelease(bgLabel, Qt::MiddleButton, {}, bgLabel->mapFromGlobal(start + QPoint(20, 10)));
        QCOMPARE(menu->pos(), before + QPoint(20, 10));
    }

    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter);
        QTest::newRow("Space, as before") << int(Qt::Key_Space);
    }

    void enterPressesTheFocusedButton()
    {
        QFETCH(int, key);
        const QByteArray bg = bmpOf(menuBackground());
        auto menu = startWith(&bg);
        menu->show();
        // Keyboard focus needs an active window, so the menu is activated and waited for before a
        // button takes the focus.
        QApplication::setActiveWindow(menu.get());
        QVERIFY(QTest::qWaitForWindowActive(menu.get()));
        menu->btnConfig()->setFocus(Qt::TabFocusReason);
        QSignalSpy config(menu->btnConfig(), &QPushButton::clicked);
        // Stands for the buttons without the focus: the key must not reach it.
        QSignalSpy other(menu->btnTwo(), &QPushButton::clicked);
        QTest::keyClick(menu->btnConfig(), Qt::Key(key));
        QCOMPARE(config.count(), 1);
        QCOMPARE(other.count(), 0);
    }

    // The arrow keys walk the four buttons in their order and stop at the first and
    // the last: Up from «Поставь координаты» never lands on «Выход», nor Down from
    // «Выход» on the first. Tab walks them in the same order; Tab and Shift+Tab go round.
    void arrowKeysStopAtTheEnds_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        QTest::newRow("Up on the first stays") << 0 << int(Qt::Key_Up) << 0;
        QTest::newRow("Left on the first stays") << 0 << int(Qt::Key_Left) << 0;
        QTest::newRow("Down on the last stays") << 3 << int(Qt::Key_Down) << 3;
        QTest::newRow("Right on the last stays") << 3 << int(Qt::Key_Right) << 3;
        QTest::newRow("Down from the first") << 0 << int(Qt::Key_Down) << 1;
        QTest::newRow("Right from the second") << 1 << int(Qt::Key_Right) << 2;
        QTest::newRow("Up from the last") << 3 << int(Qt::Key_Up) << 2;
        QTest::newRow("Left from the third") << 2 << int(Qt::Key_Left) << 1;
        QTest::newRow("Tab from the first") << 0 << int(Qt::Key_Tab) << 1;
        QTest::newRow("Tab from the second") << 1 << int(Qt::Key_Tab) << 2;
        QTest::newRow("Tab from the third") << 2 << int(Qt::Key_Tab) << 3;
        QTest::newRow("Tab from the last goes round") << 3 << int(Qt::Key_Tab) << 0;
        QTest::newRow("Shift+Tab from the first goes round") << 0 << int(Qt::Key_Backtab) << 3;
    }

    void arrowKeysStopAtTheEnds()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        const QByteArray bg = bmpOf(menuBackground());
        auto menu = startWith(&bg);
        menu->show();
        QApplication::setActiveWindow(menu.get());
        QVERIFY(QTest::qWaitForWindowActive(menu.get()));
        const QList<QPushButton*> buttons = { menu->btnOne(), menu->btnTwo(), menu->btnConfig(), menu->btnExit() };
        buttons[from]->setFocus(Qt::TabFocusReason);
        QVERIFY(buttons[from]->hasFocus());
        QSignalSpy exits(menu->btnExit(), &QPushButton::clicked);
        QTest::keyClick(buttons[from], Qt::Key(key), key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QVERIFY2(buttons[to]->hasFocus(), qPrintable(QApplication::focusWidget()->objectName()));
        QCOMPARE(exits.count(), 0);
        QVERIFY(menu->isVisible());
    }

    // The focused button carries a thick orange frame; the others do not.
    void focusMarkIsClearlyVisible()
    {
        const QByteArray bg = bmpOf(menuBackground());
        auto menu = startWith(&bg);
        menu->show();
        QApplication::setActiveWindow(menu.get());
        QVERIFY(QTest::qWaitForWindowActive(menu.get()));
        // Gives each button the focus in turn and looks at all four every time, so a mark that
        // stays behind on the previous button is found as well.
        for (QPushButton* focused : { menu->btnOne(), menu->btnTwo(), menu->btnConfig(), menu->btnExit() }) {
            focused->setFocus(Qt::TabFocusReason);
            QVERIFY(focused->hasFocus());
            for (QPushButton* button : { menu->btnOne(), menu->btnTwo(), menu->btnConfig(), menu->btnExit() })
                QCOMPARE(wearsFocusMark(button), button == focused);
        }
    }

    // The game's own icon, at every size a desktop asks for, on every window.
    void windowIcon()
    {
        const QIcon icon = applicationIcon();
        const QList<QSize> sizes = icon.availableSizes();
        for (int size : { 16, 22, 24, 32, 48, 64, 128, 256 }) {
            // The size must be among the icon's own. Without this check a picture scaled from
            // another size could pass the drawing checks below.
            QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
            const QImage drawn = icon.pixmap(QSize(size, size)).toImage();
            QCOMPARE(drawn.size(), QSize(size, size));
            // A middle pixel that is not fully transparent shows that something was drawn at this
            // size.
            QVERIFY(qAlpha(drawn.pixel(size / 2, size / 2)) > 0);
        }
        // Needed here because startupErrorBoxWearsTheIcon cleared the application's icon. The menu
        // is not shown in this test, so its icon must be there without a first paint.
        prepareApplication();
        const QByteArray bg = bmpOf(menuBackground());
        auto menu = startWith(&bg);
        QCOMPARE(menu->windowIcon().availableSizes(), sizes);
        QCOMPARE(menu->windowIcon().pixmap(32).toImage(), icon.pixmap(32).toImage());
        // A child of the menu that lives on the stack. It is declared after `menu`, so it is
        // destroyed first and the menu never tries to delete it.
        QWidget dialog(menu.get(), Qt::Dialog);
        QCOMPARE(dialog.windowIcon().availableSizes(), sizes);
    }

    // Qt's own texts a child can meet (the cell editor's right-click menu) are
    // Russian; the boxes' written "OK" stays as it is.
    void qtTextsInRussian()
    {
        // Comes before the editor and its menu, whose texts are looked up when they are created.
        QVERIFY(installQtTranslation());
        QLineEdit editor;
        // The caller owns the menu that createStandardContextMenu returns.
        std::unique_ptr<QMenu> menu(editor.createStandardContextMenu());
        int texts = 0;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            ++texts;
            // The words, not the shortcut after the tab.
            const QString text = action->text().section(QLatin1Char('\t'), 0, 0);
            // A letter below 0x80 is a Latin one and means an untranslated word. Ampersands and
            // punctuation are not letters and pass.
            QVERIFY2(std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetter() && c.unicode() < 0x80; }),
                qPrintable(text));
        }
        // Keeps the loop from passing on an empty menu.
        QVERIFY(texts >= 5);
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Клетомир"), QStringLiteral("x"), QMessageBox::Ok);
        QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("OK"));
    }

    void exitEndsWithZero()
    {
        const QByteArray bg = bmpOf(menuBackground());
        auto menu = startWith(&bg);
        menu->show();
        QVERIFY(QTest::qWaitForWindowExposed(menu.get()));
        // Queued before exec, so the click arrives once the event loop is running. The button is
        // the timer's context, so the call is dropped if the button is gone.
        QTimer::singleShot(0, menu->btnExit(), [&] { QTest::mouseClick(menu->btnExit(), Qt::LeftButton); });
        // Returns only when the click ends the loop, and its value is what the program would exit
        // with.
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!menu->isVisible());
    }

    // The run ends only when the menu closes: another window of the game
    // closing last (the balloon, an exercise while the menu is hidden) leaves
    // it running.
    void lastOtherWindowClosingEndsNothing()
    {
        prepareApplication();
        // Qt ends a run through a Quit event posted to the application: it is
        // counted here, and kept from ending the test.
        struct QuitCounter : QObject {
            int count = 0;
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                if (watched != qApp || event->type() != QEvent::Quit)
                    return false;
                ++count;
                return true;
            }
        } quits;
        qApp->installEventFilter(&quits);
        QWidget other;
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        // Posted after anything the closing posts.
        QTimer::singleShot(0, &other, [&] {
            other.close();
            QMetaObject::invokeMethod(
                qApp, [] { QCoreApplication::exit(7); }, Qt::QueuedConnection);
        });
        QCOMPARE(QApplication::exec(), 7);
        qApp->removeEventFilter(&quits);
        QCOMPARE(quits.count, 0);
    }

    void messagesEndWithOnePeriod_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a sentence without its period") << u"Cannot open file"_qs << u"Cannot open file."_qs;
        QTest::newRow("a sentence with its period")
            << u"It is not a regular file."_qs << u"It is not a regular file."_qs;
        QTest::newRow("after a closing quote")
            << u"Cannot open file \"bg.dat\""_qs << u"Cannot open file \"bg.dat\""_qs;
        QTest::newRow("after an exclamation mark") << u"Stop!"_qs << u"Stop!"_qs;
        QTest::newRow("empty") << QString() << QString();
    }

    void messagesEndWithOnePeriod()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(errorbox::withPeriod(message), shown);
    }
};

// Supplies main and the QApplication. The class with Q_OBJECT is defined in this source file, so
// its moc output has to be included below it.
QTEST_MAIN(TestMainMenu)
#include "tst_mainmenu.moc"
