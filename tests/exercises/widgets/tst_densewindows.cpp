// The windows on a screen of device pixel ratio above 1 (the screen file of the
// test gives the ratio): the board and strip at the device's resolution, the
// frog from its larger frames with an outline at device pixels, and the icons
// drawn for the screen rather than enlarged.
#include "actorfile.h"
#include "assistant.h"
#include "balloon.h"
#include "characterwindow.h"
#include "coordtable.h"
#include "criticalbox.h"
#include "fakemenuhost.h"
#include "frmOne.h"
#include "frmTwo.h"
#include "imagecontrol.h"
#include "pixelblocks.h"
#include "tcolor.h"
#include "testpaths.h"
#include "texts.h"

#include <QApplication>
#include <QBitmap>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace
{
// Whether `picture` appears one to one somewhere in `shot`: every opaque pixel
// of it is there unchanged, as a picture drawn without any scaling is.
bool appearsUnscaled(const QImage& shot, const QImage& picture)
{
    const QImage s = shot.convertToFormat(QImage::Format_ARGB32);
    const QImage p = picture.convertToFormat(QImage::Format_ARGB32);
    QVector<QPoint> opaque;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            if (qAlpha(p.pixel(x, y)) == 255)
                opaque.append(QPoint(x, y));
    if (opaque.isEmpty())
        return false;
    for (int oy = 0; oy + p.height() <= s.height(); ++oy)
        for (int ox = 0; ox + p.width() <= s.width(); ++ox)
            if (std::all_of(opaque.begin(), opaque.end(),
                    [&](QPoint at) { return (s.pixel(at + QPoint(ox, oy)) | 0xff000000) == p.pixel(at); }))
                return true;
    return false;
}

// The art file drawn for `ratio`: "<stem>@1.25x.png" and so on.
QImage artFor(const QString& stem, qreal ratio)
{
    QImage image(QStringLiteral("%1@%2x.png").arg(stem, QString::number(ratio)));
    image.setDevicePixelRatio(1);
    return image;
}
}

class TestDenseWindows : public QObject
{
    Q_OBJECT

    qreal m_ratio = 1;

private Q_SLOTS:
    void initTestCase()
    {
        m_ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
        QVERIFY2(m_ratio > 1, "the test screen is to have a device pixel ratio above 1");
    }

    // The board of "Поставь координаты" at the screen's ratio: the surface has
    // the device's pixels, the lines and digits only the written colours, and
    // the picture cells come from the larger drawings, not doubled pixels.
    void boardAtTheDeviceResolution()
    {
        FakeMenuHost host;
        host.currentLevel = 2;
        TfOne window(host);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.Image()->repaint();
        const Canvas& canvas = window.Image()->canvas();
        QCOMPARE(canvas.devicePixelRatio(), m_ratio);
        QCOMPARE(window.ImageR()->canvas().devicePixelRatio(), m_ratio);
        const QImage& image = canvas.image();
        const int side = frmOne::BoardCols * frmOne::CellWidth + 1;
        QCOMPARE(image.size(), QSize(surfaceSide(side, m_ratio), surfaceSide(side, m_ratio)));

        const QSet<QRgb> written { toQRgb(colors::clWhite), toQRgb(colors::clGray), toQRgb(colors::clBlack),
            toQRgb(colors::clGreen), toQRgb(colors::clRed) };
        int cells = 0;
        for (int c = 0; c < frmOne::BoardCols; ++c) {
            for (int r = 0; r < frmOne::BoardRows; ++r) {
                const int x = c * frmOne::CellWidth;
                const int y = r * frmOne::CellHeight;
                // Where a picture stands its 32 x 32 logical pixels are its own.
                const QRect inside(toDevice(x + 1, m_ratio), toDevice(y + 1, m_ratio),
                    toDevice(x + 33, m_ratio) - toDevice(x + 1, m_ratio),
                    toDevice(y + 33, m_ratio) - toDevice(y + 1, m_ratio));
                if (frmOne::Board[c][r] > 0) {
                    ++cells;
                    const QRect picture(
                        toDevice(x, m_ratio), toDevice(y, m_ratio), toDevice(32, m_ratio), toDevice(32, m_ratio));
                    const double share = uniformBlockShare(image, picture);
                    QVERIFY2(
                        share < 0.9, qPrintable(QStringLiteral("cell %1,%2: %3 doubled").arg(c).arg(r).arg(share)));
                    continue;
                }
                for (int dy = inside.top(); dy <= inside.bottom(); ++dy)
                    for (int dx = inside.left(); dx <= inside.right(); ++dx)
                        QVERIFY2(written.contains(image.pixel(dx, dy)),
                            qPrintable(QStringLiteral("pixel %1,%2").arg(dx).arg(dy)));
            }
        }
        QCOMPARE(cells, frmOne::PictureCount);
        // The grid's lines: the device rows of each horizontal line hold the
        // gray and white dot pattern and nothing else.
        for (int r = 0; r <= frmOne::BoardRows; ++r) {
            const int y = r * frmOne::CellHeight;
            if (r == frmOne::BoardRows - 1)
                continue; // the X axis, solid black
            for (int dy = toDevice(y, m_ratio); dy < toDevice(y, m_ratio) + lineWidth(m_ratio); ++dy)
                for (int dx = toDevice(frmOne::CellWidth + 1, m_ratio); dx < image.width(); ++dx) {
                    const QRgb p = image.pixel(dx, dy);
                    QVERIFY2(p == toQRgb(colors::clGray) || p == toQRgb(colors::clWhite),
                        qPrintable(QStringLiteral("line %1, pixel %2,%3 is %4").arg(r).arg(dx).arg(dy).arg(p, 0, 16)));
                }
        }
    }

    // What the screen shows of «Расставь картинки», as the window paints
    // itself: the board's lines and the table's lines each have one device
    // width, wherever they lie, at every level.
    void linesOnScreenHaveOneWidth_data()
    {
        QTest::addColumn<int>("level");
        QTest::newRow("easy") << 1;
        QTest::newRow("normal") << 2;
        QTest::newRow("hard") << 3;
    }

    void linesOnScreenHaveOneWidth()
    {
        QFETCH(int, level);
        FakeMenuHost host;
        host.currentLevel = level;
        TfTwo window(host);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage shot = window.grab().toImage();
        QCOMPARE(shot.devicePixelRatio(), m_ratio);
        const int width = lineWidth(m_ratio);
        // A control at a fractional device position covers one device pixel
        // more on either side, depending on rounding: taken as well.
        auto deviceRect = [this, &window](const QWidget* w, const QRect& r) {
            const QPoint at = w->mapTo(&window, r.topLeft());
            return QRect(QPoint(toDevice(at.x(), m_ratio), toDevice(at.y(), m_ratio)),
                QPoint(toDevice(at.x() + r.width(), m_ratio), toDevice(at.y() + r.height(), m_ratio)));
        };
        auto describe = [](const QVector<QPair<int, int>>& runs) {
            QStringList found;
            for (const auto& run : runs)
                found << QStringLiteral("%1+%2").arg(run.first).arg(run.second);
            return found.join(u' ');
        };
        auto oneWidth = [width](const QVector<QPair<int, int>>& runs) {
            return std::all_of(runs.begin(), runs.end(), [width](const auto& run) { return run.second == width; });
        };

        // The board: runs of its lines' colours across a row and a column of
        // cells clear of the digits, two logical pixels each so the dots join.
        const ImageControl* board = window.Image();
        const QRect onBoard = deviceRect(board, board->rect());
        const QImage boardShot = shot.copy(onBoard);
        const QRgb gray = toQRgb(colors::clGray);
        const QRgb black = toQRgb(colors::clBlack);
        auto isLine = [gray, black](QRgb p) { return p == gray || p == black; };
        auto across = [this](int logical) {
            QVector<int> lines;
            for (int d = toDevice(logical, m_ratio); d < toDevice(logical + 2, m_ratio); ++d)
                lines.append(d);
            return lines;
        };
        const int cells = board->width() / frmTwo::CellWidth;
        const auto vertical = runsWhere(boardShot, true, across(28), isLine);
        QVERIFY2(vertical.size() == cells + 1 && oneWidth(vertical), qPrintable(describe(vertical)));
        const auto horizontal = runsWhere(boardShot, false, across(76), isLine);
        QVERIFY2(horizontal.size() == cells + 1 && oneWidth(horizontal), qPrintable(describe(horizontal)));

        // The table: its grid's lines between and below the cells, in the
        // grid's own colour, inside the cells' area.
        CoordTable* table = window.GridInput();
        QWidget* cellsArea = table->viewport();
        const QRgb grid = table->palette().color(QPalette::Button).rgb();
        const int rows = table->RowCount();
        const int rowHeight = table->rowHeight(0);
        const int columnsWidth = table->ColumnWidth(0) + table->ColumnWidth(1);
        const QImage tableShot = shot.copy(deviceRect(cellsArea, QRect(0, 0, columnsWidth, rows * rowHeight)));
        auto isGrid = [grid](QRgb p) { return p == grid; };
        // Above the digits.
        const int clearRow = toDevice(3, m_ratio);
        const auto columns = runsWhere(tableShot, true, { clearRow }, isGrid);
        QVERIFY2(columns.size() == CoordTable::ColumnCount && oneWidth(columns), qPrintable(describe(columns)));
        const int middleColumn = toDevice(table->ColumnWidth(0) / 2 - 6, m_ratio);
        const auto lines = runsWhere(tableShot, false, { middleColumn }, isGrid);
        QVERIFY2(lines.size() == rows && oneWidth(lines), qPrintable(describe(lines)));
    }

    // The frog is drawn from its larger frames, and the window's outline is
    // the frame's own at device pixels, finer than the logical pixels.
    void frogAtTheDeviceResolution()
    {
        Assistant assistant;
        QString error;
        QVERIFY2(assistant.setActorLibrary(QStringLiteral(KLETOMIR_RANA_AAL), &error), qPrintable(error));
        const Actor& actor = *assistant.actor();
        QVERIFY(actor.hasLargerPictures());
        QCOMPARE(actor.frameSpans2x.size(), actor.frameCount());
        assistant.setFastShowHide(true);
        assistant.moveStage(100, 100);
        assistant.setVisible(true);
        CharacterWindow* window = assistant.characterWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->size(), QSize(actor.width, actor.height));
        const QImage& frame = window->frame();
        QCOMPARE(frame.devicePixelRatio(), m_ratio);
        QCOMPARE(frame.size(), QSize(qRound(actor.width * m_ratio), qRound(actor.height * m_ratio)));

        const int shown = actor.animations[actor.idleAnimation].steps.first().frame;
        QImage large
            = actorfile::decodeFrame(actorfile::picture(actor, shown, true), 2 * actor.width, 2 * actor.height);
        if (large.size() != frame.size())
            large = large.scaled(frame.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        large.setDevicePixelRatio(m_ratio);
        QCOMPARE(frame.convertToFormat(QImage::Format_ARGB32), large.convertToFormat(QImage::Format_ARGB32));
        const QRegion expected(QBitmap::fromImage(large.createAlphaMask()));
        QCOMPARE(window->shape(), expected);
        // Not the logical outline enlarged: that one has steps of whole logical pixels.
        const QImage small = actorfile::decodeFrame(actorfile::picture(actor, shown, false), actor.width, actor.height);
        const QRegion enlarged
            = QTransform::fromScale(m_ratio, m_ratio).map(QRegion(QBitmap::fromImage(small.createAlphaMask())));
        QVERIFY(window->shape() != enlarged);
        assistant.setVisible(false);
    }

    // The buttons' glyphs come from drawings made for the screen's ratio and
    // reach the screen one to one, at 1.25 and 1.5 as at 2.
    void buttonGlyphsAtTheDeviceSize()
    {
        FakeMenuHost host;
        TfTwo window(host);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const std::pair<QPushButton*, QString> buttons[]
            = { { window.btnRestart(), QStringLiteral(":/glyphs/restart") },
                  { window.btnCheckErrors(), QStringLiteral(":/glyphs/check") } };
        for (const auto& [button, stem] : buttons) {
            const QImage drawing = artFor(stem, m_ratio);
            QCOMPARE(drawing.size(), QSize(qRound(32 * m_ratio), qRound(32 * m_ratio)));
            QImage chosen = button->icon().pixmap(button->iconSize(), m_ratio).toImage();
            chosen.setDevicePixelRatio(1);
            QCOMPARE(chosen.convertToFormat(QImage::Format_ARGB32), drawing.convertToFormat(QImage::Format_ARGB32));
            QVERIFY2(appearsUnscaled(window.grab().toImage(), drawing), qPrintable(stem));
        }
    }

    // The balloon's icon is drawn for the screen: a picture of the device's pixels.
    void balloonIconForTheScreen()
    {
        Assistant assistant;
        QVERIFY(assistant.setActorLibrary(QStringLiteral(KLETOMIR_RANA_AAL)));
        assistant.setFastShowHide(true);
        assistant.setVisible(true);
        QPixmap icon;
        QImage shot;
        auto connection = connect(&assistant, &Assistant::balloonOpened, this, [&icon, &shot](Balloon* balloon) {
            icon = balloon->findChild<QLabel*>(QStringLiteral("icon"))->pixmap();
            shot = balloon->grab().toImage();
            QTest::mouseClick(balloon->findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
        });
        assistant.MessageDlg(texts::entryAllRight());
        disconnect(connection);
        QCOMPARE(icon.devicePixelRatio(), m_ratio);
        QCOMPARE(icon.size(), QSize(qRound(32 * m_ratio), qRound(32 * m_ratio)));
        // And it reaches the screen one to one.
        QImage drawn = icon.toImage();
        drawn.setDevicePixelRatio(1);
        QVERIFY(appearsUnscaled(shot, drawn));
        assistant.setVisible(false);
    }

    // The error box keeps its kind and gets the game's error icon at the device's pixels.
    void errorBoxIconForTheScreen()
    {
        QWidget owner;
        owner.show();
        QPixmap icon;
        QMessageBox::Icon kind = QMessageBox::NoIcon;
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            kind = box->icon();
            icon = box->iconPixmap();
            box->button(QMessageBox::Ok)->click();
        });
        criticalbox::show(
            &owner, QStringLiteral("Ошибка"), QStringLiteral("Заполни все поля целыми числами - координатами."));
        QCOMPARE(kind, QMessageBox::Critical);
        QVERIFY2(icon.devicePixelRatio() >= m_ratio,
            qPrintable(QStringLiteral("%1 px at %2").arg(icon.width()).arg(icon.devicePixelRatio())));
        QVERIFY(icon.width() >= qRound(32 * m_ratio));
        // Drawn for this very ratio, not made smaller from a larger drawing.
        QImage shown = icon.toImage();
        shown.setDevicePixelRatio(1);
        QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32),
            artFor(QStringLiteral(":/icons/error"), m_ratio).convertToFormat(QImage::Format_ARGB32));
    }
};

QTEST_MAIN(TestDenseWindows)
#include "tst_densewindows.moc"
