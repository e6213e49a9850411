/*
 * Checks the coordinate table widget through its public calls and through simulated keys, clicks,
 * help events and screen grabs. Tests of plain data use a bare CoordTable that is never shown;
 * those needing focus, painting or an editor build a Fixture, a live window with the table and a
 * button that can take the keyboard away. Colours go into the table as BGR numbers and come back
 * as RGB pixels, so the helpers at the top convert between the two and measure contrast and ink in
 * the grabbed image. Cell positions are given as column first, then row, except where Qt's own
 * model and accessibility calls want the row first.
 */
#include "coordtable.h"
#include "overlay.h"

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolTip>
#include <QtTest>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace
{

// The table's colours hold red in the lowest byte and blue in the highest, the reverse of QRgb:
// 0x0000FF is pure red here.
constexpr quint32 White = 0xFFFFFF;
constexpr quint32 Green = 0x008000;
constexpr quint32 Red = 0x0000FF;

// Swaps the outer bytes and drops the alpha that qRgb sets to 0xFF, so the result compares
// directly with rgbAt(). Red, 0x0000FF, becomes 0xFF0000; Green, 0x008000, keeps its value because
// its byte is the middle one.
QRgb bgrToRgb(quint32 c)
{
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)) & 0xFFFFFF;
}

// Masks the alpha byte away, since an opaque pixel reads as 0xFFrrggbb and would never equal a
// plain 0xrrggbb value.
QRgb rgbAt(const QImage& image, QPoint p)
{
    return image.pixel(p) & 0xFFFFFF;
}

// Renderings of a picture as some children see it. The colour-blind ones are the
// dichromat projections of Viénot, Brettel and Mollon (1999), applied in linear RGB.
double toLinear(int v)
{
    // The channel is scaled to 0..1 before the sRGB curve is undone. The curve is a straight line
    // near black and a power above it, so both branches are needed. toSrgb() is the way back.
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

int toSrgb(double c)
{
    // The projection can leave the range slightly: with its coefficients of -0.02234 and 0.02234,
    // full green and blue without red give 1.02234, and pure red gives a negative blue. Unclamped,
    // the result would not fit a byte.
    c = std::clamp(c, 0.0, 1.0);
    const double v = c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
    return int(std::lround(v * 255));
}

// Multiplies each pixel's linear (r, g, b) by the 3 x 3 matrix m, stored row by row, and converts
// back. The rows passed by rendered() each add up to 1, so greys, white and black come through
// unchanged and only hues collapse.
QImage projected(const QImage& in, const std::array<double, 9>& m)
{
    // RGB32 stores one QRgb per pixel, which the cast of the scan line below relies on. The
    // non-const scanLine() detaches the copy, so the caller's picture stays as it was and can be
    // rendered again another way.
    QImage out = in.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const double r = toLinear(qRed(line[x]));
            const double g = toLinear(qGreen(line[x]));
            const double b = toLinear(qBlue(line[x]));
            // All three channels were read into locals first, because this assignment overwrites
            // the pixel they come from.
            line[x] = qRgb(toSrgb(m[0] * r + m[1] * g + m[2] * b), toSrgb(m[3] * r + m[4] * g + m[5] * b),
                toSrgb(m[6] * r + m[7] * g + m[8] * b));
        }
    }
    return out;
}

// Picks the rendering by name. A name it does not know, such as "colour", falls through to the
// last line and returns the picture with its colours as they are, so a misspelt name would
// silently test the plain colours.
QImage rendered(const QImage& in, const QString& how)
{
    if (how == QLatin1String("greyscale")) {
        // The usual luma of a black-and-white print or screen: 0.299 R + 0.587 G + 0.114 B.
        QImage out = in.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < out.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < out.width(); ++x) {
                // The weighting works on the stored sRGB values, not on linear light. Green (0,
                // 128, 0) gives 0.587 * 128 = 75.1, so 75; red (255, 0, 0) gives 0.299 * 255 =
                // 76.2, so 76.
                const int v
                    = int(std::lround(0.299 * qRed(line[x]) + 0.587 * qGreen(line[x]) + 0.114 * qBlue(line[x])));
                line[x] = qRgb(v, v, v);
            }
        }
        return out;
    }
    if (how == QLatin1String("deuteranopia"))
        return projected(in, { 0.29275, 0.70725, 0, 0.29275, 0.70725, 0, -0.02234, 0.02234, 1 });
    if (how == QLatin1String("protanopia"))
        return projected(in, { 0.11238, 0.88762, 0, 0.11238, 0.88762, 0, 0.00401, -0.00401, 1 });
    return in.convertToFormat(QImage::Format_RGB32);
}

// The pixels of area that stand out from the background by at least 2 : 1.
QVector<bool> inkMask(const QImage& image, const QRect& area, const QColor& background, double* strongest)
{
    // The mask runs row by row from the top left, so masks of two areas of the same size can be
    // compared index by index, as the test of the verdict marks does.
    QVector<bool> mask;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const double ratio = overlay::contrastRatio(QColor::fromRgb(image.pixel(x, y)), background);
            *strongest = std::max(*strongest, ratio);
            mask.append(ratio >= 2.0);
        }
    }
    return mask;
}

}

// A window as the exercises build it: the table 102 x 209 beside a button.
struct Fixture {
    // Owns the window, and through Qt's parent link the table and the button too. The two raw
    // pointers below are valid as long as the Fixture lives and must not be deleted.
    std::unique_ptr<QWidget> window;
    CoordTable* table = nullptr;
    QPushButton* button = nullptr;

    explicit Fixture(int rows = 5, int columnWidth = 35)
        : window(std::make_unique<QWidget>())
    {
        window->resize(300, 240);
        table = new CoordTable(window.get());
        table->setGeometry(10, 10, 102, 209);
        button = new QPushButton(QStringLiteral("Проверка"), window.get());
        button->setGeometry(130, 10, 100, 30);
        // The rows are added before the window is shown, and the current cell stays at column 0,
        // row 0 until a test moves it.
        table->AddRows(rows);
        table->setColumnWidth(0, columnWidth);
        table->setColumnWidth(1, columnWidth);
        window->show();
        QApplication::setActiveWindow(window.get());
        // The focus is set after the window has become active, because a widget does not have the
        // keyboard in an inactive window. A timeout only prints a warning here; the test then goes
        // on and its focus checks fail.
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("window did not become active");
        table->setFocus();
    }

    // Takes the column first, like the table's own methods, and swaps the two for the model, which
    // wants the row first. The helpers below build on this order.
    QModelIndex index(int column, int row) const { return table->model()->index(row, column); }

    // A point of the cell in the table's viewport.
    QPoint cellPoint(int column, int row) const { return table->visualRect(index(column, row)).center(); }

    // The cell's rectangle in the table's own coordinates, without its grid line.
    QRect cellRect(int column, int row) const
    {
        // Adding the viewport's position turns viewport coordinates into those of a grab of the
        // whole table. Cutting one pixel at the right and bottom removes the grid line: a 35-pixel
        // column gives a cell 34 wide. For mouse positions cellPoint() is the right helper, as it
        // stays in viewport coordinates.
        return table->visualRect(index(column, row)).translated(table->viewport()->pos()).adjusted(0, 0, -1, -1);
    }

    // A pixel of the cell's background, away from its text, its mark and the cursor frame:
    // above the text, left of the mark in the top-right corner.
    static QPoint backgroundPoint(const QRect& cell) { return cell.topLeft() + QPoint(3, 3); }
    QRgb backgroundOf(int column, int row) const
    {
        return rgbAt(table->grab().toImage(), backgroundPoint(cellRect(column, row)));
    }

    // Whether the cell's edges carry the current cell's dark frame, all four of them.
    bool framed(int column, int row) const
    {
        // Probes the middle of each edge at two depths, eight points in all, so a frame one pixel
        // thick or missing one side fails. It samples and does not follow the whole outline. The
        // pixels must be pure black.
        const QImage image = table->grab().toImage();
        const QRect r = cellRect(column, row);
        const QPoint mid = r.center();
        for (const QPoint p : { QPoint(r.left(), mid.y()), QPoint(r.left() + 1, mid.y()), QPoint(r.right(), mid.y()),
                 QPoint(r.right() - 1, mid.y()), QPoint(mid.x(), r.top()), QPoint(mid.x(), r.top() + 1),
                 QPoint(mid.x(), r.bottom()), QPoint(mid.x(), r.bottom() - 1) }) {
            if (rgbAt(image, p) != 0x000000)
                return false;
        }
        return true;
    }

    void click(int column, int row, Qt::MouseButton button = Qt::LeftButton) const
    {
        // Press and release both land on the viewport, the child widget in which an item view
        // receives its mouse events, and on the same cell.
        QTest::mouseClick(table->viewport(), button, Qt::NoModifier, cellPoint(column, row));
    }

    // Finds the open editor through the keyboard focus, so it returns null when no line edit has
    // the focus. Call it anew after each opening, since every editing session may have its own
    // widget, and check the result before using it.
    QLineEdit* editor() const { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }

    // Lists the texts row by row, column 0 before column 1, so five rows give ten strings.
    // Comparing two such lists shows that no cell changed in between.
    QStringList texts() const
    {
        QStringList all;
        for (int row = 0; row < table->RowCount(); ++row)
            all << table->CellText(0, row) << table->CellText(1, row);
        return all;
    }
};

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills a table, and the
// slot of the same name without the ending runs once for each row of it, reading the values with
// QFETCH. No state is kept in the class, so each run builds its own widgets.
class TestCoordTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void addRowsFillsZeros();
    void cellTextOutside_data();
    void cellTextOutside();
    void layoutOfHeaderRowsAndGrid();
    void cellColorIsPainted_data();
    void cellColorIsPainted();
    void currentCellLook_data();
    void currentCellLook();
    void findInColumn_data();
    void findInColumn();
    void findInColumnTwiceWalksTheHits();
    void cursorPastLastRowComesBack_data();
    void cursorPastLastRowComesBack();
    void clickEvents_data();
    void clickEvents();
    void leftClickOrder();
    void clickThenTypeReplacesZero();
    void typingOpensEditorWithCaretAfterTheChar();
    void cyrillicTextIsKept();
    void enterCommitsThenReachesTheTable();
    void editorOpenIsAnnounced_data();
    void editorOpenIsAnnounced();
    void verdictMarksWithoutColour();
    void escapeRestores();
    void buttonPressCommitsFirst();
    void clickOnAnotherCellCommitsFirst();
    void tabCommitsAndLeaves();
    void longTextEllipsisAndHint();
    void shortTextStandsWholeBesideItsMark_data();
    void shortTextStandsWholeBesideItsMark();
    void readOnlyTypingChangesNothing();
    void cellNameSaysItsVerdict_data();
    void cellNameSaysItsVerdict();
};

void TestCoordTable::addRowsFillsZeros()
{
    CoordTable table;
    QCOMPARE(table.RowCount(), 0);
    QCOMPARE(table.CurrentColumn(), 0);
    QCOMPARE(table.CurrentRow(), 0);
    table.AddRows(5);
    QCOMPARE(table.RowCount(), 5);
    const QRgb window = table.palette().color(QPalette::Base).rgb() & 0xFFFFFF;
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 2; ++column) {
            QCOMPARE(table.CellText(column, row), QStringLiteral("0"));
            QCOMPARE(bgrToRgb(table.CellColor(column, row)), window);
        }
    }
    // A count of zero or less is ignored: the table neither shrinks nor gets into a bad state.
    table.AddRows(0);
    table.AddRows(-3);
    QCOMPARE(table.RowCount(), 5);
    table.setCellText(0, 4, QStringLiteral("9"));
    // New rows go below the old ones and leave them alone: of seven rows, row 4 still holds its
    // "9" and row 6, the last, starts at zero.
    table.AddRows(2);
    QCOMPARE(table.RowCount(), 7);
    QCOMPARE(table.CellText(0, 4), QStringLiteral("9"));
    QCOMPARE(table.CellText(1, 6), QStringLiteral("0"));
}

void TestCoordTable::cellTextOutside_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    // With five rows the valid ones are 0 to 4, so row 5 is the first one outside.
    QTest::newRow("row equal to RowCount") << 0 << 5;
    QTest::newRow("negative row") << 1 << -1;
    QTest::newRow("negative column") << -1 << 0;
    QTest::newRow("column 2") << 2 << 0;
    QTest::newRow("far outside") << 1000 << 1000;
}

void TestCoordTable::cellTextOutside()
{
    QFETCH(int, column);
    QFETCH(int, row);
    CoordTable table;
    table.AddRows(5);
    // Writing outside the table must have no effect at all: no crash, no added row, no spill into
    // a neighbour. The loop below looks at all ten real cells to prove it.
    table.setCellText(column, row, QStringLiteral("7"));
    table.setCellColor(column, row, Red);
    // QString compares null and empty strings as equal, so this holds for either kind of empty
    // result.
    QCOMPARE(table.CellText(column, row), QString());
    QCOMPARE(table.RowCount(), 5);
    for (int r = 0; r < 5; ++r) {
        QCOMPARE(table.CellText(0, r), QStringLiteral("0"));
        QCOMPARE(table.CellText(1, r), QStringLiteral("0"));
        QVERIFY(table.CellColor(0, r) != Red && table.CellColor(1, r) != Red);
    }
    // The last valid cell still takes a text, so the bounds check is not one too strict.
    table.setCellText(1, 4, QStringLiteral("inside"));
    QCOMPARE(table.CellText(1, 4), QStringLiteral("inside"));
}

void TestCoordTable::layoutOfHeaderRowsAndGrid()
{
    Fixture f;
    // Sends the keyboard elsewhere, so that the cursor frame of cell (0, 0) is not drawn while the
    // lines around it are sampled.
    f.button->setFocus();
    QCOMPARE(f.table->ColumnWidth(0), 35);
    QCOMPARE(f.table->ColumnWidth(1), 35);
    // Asking for the width of a column that does not exist gives 0.
    QCOMPARE(f.table->ColumnWidth(2), 0);
    // One-pixel border, then the 18-pixel header, then rows of 32 pixels plus a grid line.
    QCOMPARE(f.table->viewport()->pos(), QPoint(1, 19));
    QCOMPARE(f.cellRect(0, 0), QRect(1, 19, 34, 32));
    // Each step is the cell plus its grid line: the second column starts at 1 + 35 = 36, the
    // second row at 19 + 33 = 52.
    QCOMPARE(f.cellRect(1, 1), QRect(36, 52, 34, 32));
    QVERIFY(!f.table->horizontalScrollBar()->isVisible());
    QVERIFY(!f.table->verticalScrollBar()->isVisible());

    const QImage image = f.table->grab().toImage();
    const QRgb buttonFace = f.table->palette().color(QPalette::Button).rgb() & 0xFFFFFF;
    // The three points lie in the header, on the grid line under row 0 (19 + 32 = 51) and on the
    // grid line right of column 0 (1 + 34 = 35). All three share the button colour.
    QCOMPARE(rgbAt(image, QPoint(30, 1)), buttonFace);
    QCOMPARE(rgbAt(image, QPoint(20, 51)), buttonFace);
    QCOMPARE(rgbAt(image, QPoint(35, 30)), buttonFace);
    // Column 0 of the image is the border and column 1 the first cell, so they have to differ.
    QVERIFY(rgbAt(image, QPoint(0, 100)) != rgbAt(image, QPoint(1, 100)));

    f.table->setColumnWidth(0, 50);
    QCOMPARE(f.table->ColumnWidth(0), 50);
    // One pixel of border plus the new width of 50: widening the first column pushes the second
    // along.
    QCOMPARE(f.cellRect(1, 0).left(), 51);
}

void TestCoordTable::cellColorIsPainted_data()
{
    QTest::addColumn<quint32>("color");
    QTest::newRow("white") << White;
    QTest::newRow("green") << Green;
    QTest::newRow("red") << Red;
    // A pure blue shows whether the bytes are taken in the right order, as 0xFF0000 must reach the
    // screen as RGB 0x0000FF. Green alone could not tell, for it reads the same both ways.
    QTest::newRow("blue in the high byte") << quint32(0xFF0000);
}

void TestCoordTable::cellColorIsPainted()
{
    QFETCH(quint32, color);
    Fixture f;
    f.button->setFocus();
    f.table->setCellColor(1, 2, color);
    QCOMPARE(f.table->CellColor(1, 2), color);
    QCOMPARE(f.backgroundOf(1, 2), bgrToRgb(color));
    // The neighbour in the same row keeps the base colour, so the colour belongs to one cell and
    // not to its row.
    QCOMPARE(f.backgroundOf(0, 2), f.table->palette().color(QPalette::Base).rgb() & 0xFFFFFF);
}

void TestCoordTable::currentCellLook_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<quint32>("color");
    QTest::newRow("editable, focused, red: framed") << false << true << Red;
    QTest::newRow("editable, focused, green: framed") << false << true << Green;
    QTest::newRow("editable, focused, white: framed") << false << true << White;
    QTest::newRow("editable, keyboard elsewhere: no frame") << false << false << Red;
    QTest::newRow("read-only, focused: framed") << true << true << Green;
    QTest::newRow("read-only, keyboard elsewhere: no frame") << true << false << Green;
}

// The current cell keeps its own colour whatever has the keyboard, so no verdict is
// covered; while the table has the keyboard a dark 2-pixel frame shows it, and the text
// stands out from the cell by at least 4.5 : 1.
void TestCoordTable::currentCellLook()
{
    QFETCH(bool, readOnly);
    QFETCH(bool, focused);
    QFETCH(quint32, color);
    Fixture f;
    f.table->setReadOnly(readOnly);
    f.table->setCellColor(0, 1, color);
    f.table->setCellText(0, 1, QStringLiteral("8"));
    // The cursor is moved before the focus is decided, so that both the focused and the unfocused
    // cases look at the same current cell.
    f.table->MoveCursor(0, 1);
    if (focused)
        f.table->setFocus();
    else
        f.button->setFocus();
    QCOMPARE(f.table->hasFocus(), focused);

    const QRgb base = f.table->palette().color(QPalette::Base).rgb() & 0xFFFFFF;
    QCOMPARE(f.backgroundOf(0, 1), bgrToRgb(color));
    QCOMPARE(f.framed(0, 1), focused);
    QCOMPARE(f.backgroundOf(1, 1), base);
    QVERIFY(!f.framed(1, 1));

    // The darkest or lightest text pixel, whichever differs from the cell: at least 4.5 : 1.
    const QImage image = f.table->grab().toImage();
    // The scan stays inside the frame and ends at 15 pixels from the left. In a cell 34 wide the
    // verdict mark begins 20 pixels from the left, so its ink cannot be mistaken for the digit's.
    const QRect cell = f.cellRect(0, 1);
    const QColor background = QColor::fromRgb(bgrToRgb(color));
    double best = 1.0;
    for (int y = cell.top() + 3; y <= cell.bottom() - 3; ++y)
        for (int x = cell.left() + 2; x <= cell.left() + 15; ++x)
            best = std::max(best, overlay::contrastRatio(QColor::fromRgb(image.pixel(x, y)), background));
    QVERIFY2(best >= 4.5, qPrintable(QString::number(best)));

    // Its editor opens inside the frame, on the cell's own colour.
    if (!readOnly && focused) {
        QTest::keyClick(f.table, Qt::Key_4);
        QVERIFY(f.table->isEditing());
        QCOMPARE(f.editor()->palette().color(QPalette::Base).rgb() & 0xFFFFFF, bgrToRgb(color));
        QCOMPARE(f.editor()->palette().color(QPalette::Text), overlay::inkOn(background));
        // The frame must survive while the editor is open, so the editor has to leave the two
        // outer pixels of the cell free.
        QVERIFY(f.framed(0, 1));
        QCOMPARE(f.backgroundOf(0, 1), bgrToRgb(color));
    }
}

void TestCoordTable::findInColumn_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("row");

    // The data below is searched with the cursor on row 1. Column 0 holds 1, 3, 5, 3, so a search
    // for "3" passes the "5" on row 2 and stops on row 3, not on the "3" it started from.
    QTest::newRow("example: 3 from row 1 hits row 3") << 0 << QStringLiteral("3") << true << 3;
    QTest::newRow("no hit keeps the cursor") << 0 << QStringLiteral("9") << false << 1;
    // The search goes past the end and on from the top: from row 1 it tries rows 2 and 3, then
    // finds "12" on row 0.
    QTest::newRow("prefix: 1 finds 12") << 1 << QStringLiteral("1") << true << 0;
    QTest::newRow("empty text hits the next row") << 1 << QString() << true << 2;
    QTest::newRow("a-z without case") << 1 << QStringLiteral("AB") << true << 2;
    // The only candidate is the small "ж" on row 1. Capital and small letters count as the same
    // for a-z only.
    QTest::newRow("Cyrillic keeps its case") << 1 << QStringLiteral("Ж") << false << 1;
    QTest::newRow("column outside the table") << 2 << QStringLiteral("3") << false << 1;
}

void TestCoordTable::findInColumn()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(bool, found);
    QFETCH(int, row);
    CoordTable table;
    table.AddRows(4);
    const QStringList x { QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("3") };
    const QStringList y { QStringLiteral("12"), QStringLiteral("ж"), QStringLiteral("ab"), QStringLiteral("7") };
    for (int r = 0; r < 4; ++r) {
        table.setCellText(0, r, x.at(r));
        table.setCellText(1, r, y.at(r));
    }
    table.MoveCursor(0, 1);
    QCOMPARE(table.FindInColumn(column, text), found);
    QCOMPARE(table.CurrentRow(), row);
    // The cursor's column stays 0 even when column 1 was searched; a hit moves the row alone.
    QCOMPARE(table.CurrentColumn(), 0);
}

void TestCoordTable::findInColumnTwiceWalksTheHits()
{
    Fixture f(9);
    const QStringList x { QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("3") };
    // Only rows 1 and 3 of the first column hold "3"; rows 4 to 8 are filled with zeros, so the
    // second search has to run over them, wrap at the end and come back to row 1.
    for (int r = 0; r < 9; ++r)
        f.table->setCellText(0, r, r < 4 ? x.at(r) : QStringLiteral("0"));
    f.table->setCellText(1, 8, QStringLiteral("3"));
    f.table->MoveCursor(0, 1);
    QVERIFY(f.table->FindInColumn(0, QStringLiteral("3")));
    QCOMPARE(f.table->CurrentRow(), 3);
    QVERIFY(f.table->FindInColumn(0, QStringLiteral("3")));
    QCOMPARE(f.table->CurrentRow(), 1);

    // Nine rows do not fit into 209 pixels: a hit on the last row scrolls it into view.
    QVERIFY(f.table->FindInColumn(1, QStringLiteral("3")));
    QCOMPARE(f.table->CurrentRow(), 8);
    QCOMPARE(f.table->CurrentColumn(), 0);
    const QRect last = f.table->visualRect(f.index(0, 8));
    QVERIFY(f.table->viewport()->rect().contains(last));
    QVERIFY(!f.table->verticalScrollBar()->isVisible());
}

void TestCoordTable::cursorPastLastRowComesBack_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("row");
    // The test starts on row 5, one past the last of five rows. Up steps to row 4 like an ordinary
    // move, and Page Down, with nothing below, also comes back to row 4.
    QTest::newRow("Up: last row") << int(Qt::Key_Up) << 4;
    QTest::newRow("Home: first row") << int(Qt::Key_Home) << 0;
    QTest::newRow("End: last row") << int(Qt::Key_End) << 4;
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << 0;
    QTest::newRow("Page Down: last row") << int(Qt::Key_PageDown) << 4;
}

void TestCoordTable::cursorPastLastRowComesBack()
{
    QFETCH(int, key);
    QFETCH(int, row);
    Fixture f;
    // The cursor may stand one row past the end, and the table reports that row as it is. Code
    // that reads the current cell must therefore expect a row equal to RowCount().
    f.table->MoveCursor(1, 5);
    QCOMPARE(f.table->CurrentColumn(), 1);
    QCOMPARE(f.table->CurrentRow(), 5);
    QVERIFY(f.table->hasFocus());

    // No cell is drawn as current and typing opens no editor.
    for (int r = 0; r < 5; ++r)
        QVERIFY(!f.framed(1, r) && !f.framed(0, r));
    const QStringList before = f.texts();
    QTest::keyClick(f.table, Qt::Key_7);
    QVERIFY(!f.table->isEditing());
    QCOMPARE(f.texts(), before);

    // The key event reaches its handler after the table has moved the cursor.
    int rowSeen = -1;
    QObject::connect(
        f.table, &CoordTable::OnKeyDown, f.table, [&](int, Qt::KeyboardModifiers) { rowSeen = f.table->CurrentRow(); });
    QTest::keyClick(f.table, Qt::Key(key));
    QCOMPARE(f.table->CurrentRow(), row);
    // Home and End move between the rows here, so the column is still 1 after each of the keys.
    QCOMPARE(f.table->CurrentColumn(), 1);
    QCOMPARE(rowSeen, row);
    QVERIFY(f.framed(1, row));
}

void TestCoordTable::clickEvents_data()
{
    QTest::addColumn<int>("button");
    // The points hold a cell and not pixels: x is the column and y the row.
    QTest::addColumn<QPoint>("pressCell");
    QTest::addColumn<QPoint>("releaseCell");
    QTest::addColumn<bool>("fires");
    QTest::addColumn<bool>("editor");
    QTest::newRow("left click: event and editor")
        << int(Qt::LeftButton) << QPoint(1, 2) << QPoint(1, 2) << true << true;
    QTest::newRow("right click: event, no editor")
        << int(Qt::RightButton) << QPoint(1, 3) << QPoint(1, 3) << true << false;
    QTest::newRow("released on another cell: nothing")
        << int(Qt::LeftButton) << QPoint(0, 1) << QPoint(1, 1) << false << false;
}

void TestCoordTable::clickEvents()
{
    QFETCH(int, button);
    QFETCH(QPoint, pressCell);
    QFETCH(QPoint, releaseCell);
    QFETCH(bool, fires);
    QFETCH(bool, editor);
    Fixture f;
    QSignalSpy clicks(f.table, &CoordTable::OnCellClick);
    const auto b = Qt::MouseButton(button);
    QTest::mousePress(f.table->viewport(), b, Qt::NoModifier, f.cellPoint(pressCell.x(), pressCell.y()));
    // The cursor moves on the press, before any release, which is why the checks stand between the
    // two events.
    QCOMPARE(f.table->CurrentColumn(), pressCell.x());
    QCOMPARE(f.table->CurrentRow(), pressCell.y());
    QTest::mouseRelease(f.table->viewport(), b, Qt::NoModifier, f.cellPoint(releaseCell.x(), releaseCell.y()));
    // The click is reported only when the button is let go over the cell where it went down. In
    // the third case the cursor has moved to the pressed cell and stays there, but there is
    // neither an event nor an editor.
    QCOMPARE(clicks.size(), fires ? 1 : 0);
    if (fires)
        QCOMPARE(clicks.at(0), (QVariantList { pressCell.x(), pressCell.y() }));
    QCOMPARE(f.table->isEditing(), editor);
    QCOMPARE(f.table->CurrentColumn(), pressCell.x());
    QCOMPARE(f.table->CurrentRow(), pressCell.y());
}

void TestCoordTable::leftClickOrder()
{
    Fixture f;
    f.table->setCellColor(1, 2, Red);
    QStringList order;
    // The handler writes down what it finds while the signal is being sent. The single entry
    // expected below fixes the order: the cursor is already on the cell and the editor is not open
    // yet.
    QObject::connect(f.table, &CoordTable::OnCellClick, f.table, [&](int column, int row) {
        order << QStringLiteral("click %1,%2 at cursor %3,%4 editing %5")
                     .arg(column)
                     .arg(row)
                     .arg(f.table->CurrentColumn())
                     .arg(f.table->CurrentRow())
                     .arg(f.table->isEditing());
        // What the coordinate-entry exercise does: the clicked cell turns white before its editor opens.
        f.table->setCellColor(column, row, White);
    });
    f.click(1, 2);
    QCOMPARE(order, QStringList { QStringLiteral("click 1,2 at cursor 1,2 editing 0") });
    QVERIFY(f.table->isEditing());
    QLineEdit* editor = f.editor();
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("0"));
    // After a click the old text is selected whole, so the first key typed replaces it. An editor
    // opened by typing starts differently, with nothing selected.
    QCOMPARE(editor->selectedText(), QStringLiteral("0"));
    // The cell was red before the click. White here shows that the editor takes its colour after
    // the click handler has run.
    QCOMPARE(editor->palette().color(QPalette::Base).rgb() & 0xFFFFFF, bgrToRgb(White));
    QCOMPARE(f.backgroundOf(1, 2), bgrToRgb(White));
}

void TestCoordTable::clickThenTypeReplacesZero()
{
    Fixture f;
    f.click(0, 1);
    QVERIFY(f.editor());
    QTest::keyClick(f.editor(), Qt::Key_3);
    QTest::keyClick(f.editor(), Qt::Key_Return);
    // The result is "3" and not "03" or "30", because the selected zero is overwritten.
    QCOMPARE(f.table->CellText(0, 1), QStringLiteral("3"));
    QVERIFY(!f.table->isEditing());
}

// The character that opens the editor stays, with the caret after it, so a number of
// several digits typed on a cell reached by the keyboard arrives whole: 7 then 8 is "78".
void TestCoordTable::typingOpensEditorWithCaretAfterTheChar()
{
    Fixture f;
    QTest::keyClick(f.table, Qt::Key_7);
    QVERIFY(f.table->isEditing());
    QLineEdit* editor = f.editor();
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("7"));
    QCOMPARE(editor->selectedText(), QString());
    QCOMPARE(editor->cursorPosition(), 1);
    // The cell keeps its old text while the editor is open; only the commit by Return writes the
    // new one.
    QCOMPARE(f.table->CellText(0, 0), QStringLiteral("0"));
    QTest::keyClick(editor, Qt::Key_8);
    QCOMPARE(editor->text(), QStringLiteral("78"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(f.table->CellText(0, 0), QStringLiteral("78"));

    // Space is not printable in this sense: no editor.
    QTest::keyClick(f.table, Qt::Key_Space);
    QVERIFY(!f.table->isEditing());

    // Text committed by an input method opens the editor the same way.
    f.table->MoveCursor(1, 4);
    // Composed input arrives as an event of its own without a key press, so the table must handle
    // it apart from its key handling.
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("ю"));
    QApplication::sendEvent(f.table, &composed);
    QVERIFY(f.editor());
    QCOMPARE(f.editor()->text(), QStringLiteral("ю"));
    QCOMPARE(f.editor()->selectedText(), QString());
    QCOMPARE(f.editor()->cursorPosition(), 1);
}

void TestCoordTable::cyrillicTextIsKept()
{
    Fixture f;
    f.table->MoveCursor(1, 3);
    // Besides Cyrillic letters the text holds a tag and an ampersand, which have to be kept as
    // plain characters and not read as markup.
    const QString text = QStringLiteral("жёлтый <b>&");
    f.click(1, 3);
    QVERIFY(f.editor());
    for (int i = 0; i < text.size(); ++i)
        QTest::sendKeyEvent(QTest::KeyAction::Click, f.editor(), Qt::Key_unknown, text.mid(i, 1), Qt::NoModifier);
    QTest::keyClick(f.editor(), Qt::Key_Return);
    QCOMPARE(f.table->CellText(1, 3), text);
}

// One Enter in an editor commits its text and then reaches the handlers as an Enter on
// the table, with the text already in the cell; the table itself keeps its cursor.
void TestCoordTable::enterCommitsThenReachesTheTable()
{
    Fixture f;
    f.table->MoveCursor(1, 2);
    QList<int> keys;
    QString seen;
    QObject::connect(f.table, &CoordTable::OnKeyDown, f.table, [&](int key, Qt::KeyboardModifiers) {
        keys << key;
        // Adds " editing" to the text if the editor were still open when the key arrives, so the
        // one comparison at the end checks both the committed text and the closed editor.
        seen = f.table->CellText(1, 2) + (f.table->isEditing() ? QStringLiteral(" editing") : QString());
    });
    QTest::keyClick(f.table, Qt::Key_5);
    QTest::keyClick(f.editor(), Qt::Key_6);
    // Keys the editor does not use stay with the editing: no cursor move, no key event.
    for (Qt::Key key : { Qt::Key_Left, Qt::Key_Up, Qt::Key_Down, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_F5 })
        QTest::keyClick(f.editor(), key);
    QVERIFY(f.table->isEditing());
    QCOMPARE(f.table->CurrentRow(), 2);
    // The 5 that opened the editor was typed on the table and is reported; the 6 went into the
    // editor and is not.
    QCOMPARE(keys, QList<int> { Qt::Key_5 });
    QTest::keyClick(f.editor(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(f.table->CellText(1, 2), QStringLiteral("56"));
    QVERIFY(!f.table->isEditing());
    QVERIFY(f.table->hasFocus());
    QCOMPARE(f.table->CurrentColumn(), 1);
    QCOMPARE(f.table->CurrentRow(), 2);
    QCOMPARE(keys, (QList<int> { Qt::Key_5, Qt::Key_Enter }));
    QCOMPARE(seen, QStringLiteral("56"));

    // Escape ends the editing without a key event.
    QTest::keyClick(f.table, Qt::Key_7);
    QTest::keyClick(f.editor(), Qt::Key_Escape);
    // The 7 is reported because it was typed on the table; the Escape that followed is not. The
    // text is back at "56".
    QCOMPARE(keys, (QList<int> { Qt::Key_5, Qt::Key_Enter, Qt::Key_7 }));
    QCOMPARE(f.table->CellText(1, 2), QStringLiteral("56"));
}

// Typing or a click announces the editor before it opens; the editor takes the colour
// the handler leaves.
void TestCoordTable::editorOpenIsAnnounced_data()
{
    QTest::addColumn<bool>("byTyping");
    QTest::newRow("typing") << true;
    QTest::newRow("click") << false;
}

void TestCoordTable::editorOpenIsAnnounced()
{
    QFETCH(bool, byTyping);
    Fixture f;
    f.table->setCellColor(0, 3, Red);
    QList<QPoint> opened;
    QObject::connect(f.table, &CoordTable::OnEditorOpen, f.table, [&](int column, int row) {
        opened << QPoint(column, row);
        // A failed QVERIFY in a lambda marks the test as failed but leaves only the lambda, so the
        // rest of the test still runs.
        QVERIFY(!f.table->isEditing());
        f.table->setCellColor(column, row, White);
    });
    if (byTyping) {
        f.table->MoveCursor(0, 3);
        QTest::keyClick(f.table, Qt::Key_2);
    } else {
        f.click(0, 3);
    }
    QCOMPARE(opened, QList<QPoint> { QPoint(0, 3) });
    QVERIFY(f.editor());
    QCOMPARE(f.editor()->palette().color(QPalette::Base).rgb() & 0xFFFFFF, bgrToRgb(White));
    // Read-only: nothing opens, nothing is announced.
    QTest::keyClick(f.editor(), Qt::Key_Escape);
    f.table->setReadOnly(true);
    QTest::keyClick(f.table, Qt::Key_2);
    QCOMPARE(opened.size(), 1);
}

// Green and red are nearly the same grey, and alike to a child without red or green
// cones; the tick and the cross still tell them apart by shape, in a colour that stands
// out from the cell, and the digits stay readable.
void TestCoordTable::verdictMarksWithoutColour()
{
    Fixture f;
    // Rows 0 and 1 are the ones measured below, a tick on row 0 and a cross on row 1.
    const QList<quint32> verdicts { Green, Red, Green, Red };
    for (int row = 0; row < 4; ++row) {
        f.table->setCellText(0, row, QString::number(row + 2));
        f.table->setCellText(1, row, QString::number(7 - row));
        f.table->setCellColor(0, row, verdicts[row]);
        f.table->setCellColor(1, row, verdicts[row]);
    }
    f.table->setCellColor(0, 4, White);
    f.table->setCellColor(1, 4, White);
    // Parks the cursor on a white cell. The table has the keyboard, so its black frame would
    // otherwise be drawn on a cell whose ink is measured.
    f.table->MoveCursor(1, 4);
    QCOMPARE(overlay::verdictMark(Green), overlay::Mark::Right);
    QCOMPARE(overlay::verdictMark(Red), overlay::Mark::Wrong);
    QCOMPARE(overlay::verdictMark(White), overlay::Mark::None);

    const QImage shot = f.table->grab().toImage();
    // When this variable names a folder, each rendering is also saved there at three times its
    // size for a look by eye. Without it the test writes nothing.
    const QString shots = qEnvironmentVariable("KLETOMIR_SHOTS_DIR");
    const QStringList renderings { QStringLiteral("colour"), QStringLiteral("greyscale"),
        QStringLiteral("deuteranopia"), QStringLiteral("protanopia") };
    for (const QString& how : renderings) {
        const QImage image = rendered(shot, how);
        if (!shots.isEmpty())
            image.scaled(image.size() * 3).save(shots + QStringLiteral("/table-%1.png").arg(how));
        QList<QVector<bool>> marks;
        for (int row = 0; row < 2; ++row) {
            const QRect cell = f.cellRect(0, row);
            // The background is sampled in the rendered image, not taken from the verdict colour,
            // since each rendering changes it and the contrast must be measured as that child sees
            // it.
            const QColor background = QColor::fromRgb(image.pixel(Fixture::backgroundPoint(cell)));
            // The mark in the top-right corner, the text below it across the cell.
            double markContrast = 1.0;
            // QRect built from two points includes both, so the area is 12 wide and 11 high, 132
            // entries for either mark. The equal size is what lets the two masks be compared index
            // by index.
            marks << inkMask(image, QRect(cell.topRight() + QPoint(-13, 2), cell.topRight() + QPoint(-2, 12)),
                background, &markContrast);
            QVERIFY2(markContrast >= 3.0, qPrintable(how + QStringLiteral(": mark %1").arg(markContrast)));
            double textContrast = 1.0;
            const QVector<bool> text = inkMask(image,
                QRect(cell.topLeft() + QPoint(2, 13), cell.bottomRight() - QPoint(2, 2)), background, &textContrast);
            QVERIFY2(textContrast >= 3.0, qPrintable(how + QStringLiteral(": text %1").arg(textContrast)));
            QVERIFY(std::count(text.begin(), text.end(), true) >= 20);
        }
        const qsizetype tick = std::count(marks[0].begin(), marks[0].end(), true);
        const qsizetype cross = std::count(marks[1].begin(), marks[1].end(), true);
        qsizetype both = 0;
        qsizetype either = 0;
        for (qsizetype i = 0; i < marks[0].size(); ++i) {
            // A true value adds one: both counts the pixels that are ink in both marks, either
            // those that are ink in at least one.
            both += marks[0][i] && marks[1][i];
            either += marks[0][i] || marks[1][i];
        }
        QVERIFY2(tick >= 12 && cross >= 12, qPrintable(how));
        // Less than half of the ink of the two marks lies in the same place.
        QVERIFY2(both * 2 < either, qPrintable(how + QStringLiteral(": %1 of %2 shared").arg(both).arg(either)));
    }

    // Without the marks the colours alone would not do: in grey the two cells differ by a few levels.
    const QImage grey = rendered(shot, QStringLiteral("greyscale"));
    const QRect right = f.cellRect(0, 0);
    const QRect wrong = f.cellRect(0, 1);
    // The greyscale rendering turns Green into 75 and Red into 76, one level apart, and qGray
    // leaves an equal-channel pixel as it is. Should the verdict colours be changed to ones that
    // differ clearly in grey, this check would fail.
    QVERIFY(std::abs(
                qGray(grey.pixel(Fixture::backgroundPoint(right))) - qGray(grey.pixel(Fixture::backgroundPoint(wrong))))
        < 8);
}

void TestCoordTable::escapeRestores()
{
    Fixture f;
    f.table->setCellText(0, 3, QStringLiteral("4"));
    f.click(0, 3);
    QTest::keyClick(f.editor(), Qt::Key_9);
    QTest::keyClick(f.editor(), Qt::Key_Escape);
    QVERIFY(!f.table->isEditing());
    QCOMPARE(f.table->CellText(0, 3), QStringLiteral("4"));
    QVERIFY(f.table->hasFocus());
    // The Escape ends only the editing. It must not travel on and close the window.
    QVERIFY(f.window->isVisible());
}

void TestCoordTable::buttonPressCommitsFirst()
{
    Fixture f;
    QString seenOnPress;
    QString seenOnClick;
    // Looks at the cell already at the press, the earliest signal of the button. A commit that
    // came only with the release would give the right text in seenOnClick but not here.
    QObject::connect(f.button, &QPushButton::pressed, f.button, [&] { seenOnPress = f.table->CellText(1, 0); });
    QObject::connect(f.button, &QPushButton::clicked, f.button, [&] { seenOnClick = f.table->CellText(1, 0); });
    f.table->MoveCursor(1, 0);
    QTest::keyClick(f.table, Qt::Key_4);
    QTest::keyClick(f.editor(), Qt::Key_A);
    QTest::keyClick(f.editor(), Qt::Key_2);
    QTest::mouseClick(f.button, Qt::LeftButton);
    // The 4 opened the editor with the caret behind it, so the "a" and the 2 follow on. The table
    // does not restrict the text to digits.
    QCOMPARE(seenOnPress, QStringLiteral("4a2"));
    QCOMPARE(seenOnClick, QStringLiteral("4a2"));
    QVERIFY(!f.table->isEditing());
}

void TestCoordTable::clickOnAnotherCellCommitsFirst()
{
    Fixture f;
    f.click(0, 0);
    QTest::keyClick(f.editor(), Qt::Key_6);
    QString seen;
    // The handler reads the first cell during the click on the second. It sees "6" only if the
    // open editor was committed before the new click is announced.
    QObject::connect(f.table, &CoordTable::OnCellClick, f.table, [&] { seen = f.table->CellText(0, 0); });
    f.click(1, 1);
    QCOMPARE(seen, QStringLiteral("6"));
    QCOMPARE(f.table->CellText(0, 0), QStringLiteral("6"));
    QVERIFY(f.table->isEditing());
    // The new editor belongs to cell (1, 1) and starts from that cell's own zero, not from the
    // text just typed elsewhere.
    QCOMPARE(f.editor()->text(), QStringLiteral("0"));

    // A click on the header ends the editing too.
    QTest::keyClick(f.editor(), Qt::Key_8);
    // The point lies in the 18-pixel header, above the first column. No cell is hit, yet the text
    // is committed and the keyboard returns to the table.
    QTest::mouseClick(f.table->horizontalHeader()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 9));
    QVERIFY(!f.table->isEditing());
    QCOMPARE(f.table->CellText(1, 1), QStringLiteral("8"));
    QVERIFY(f.table->hasFocus());
}

void TestCoordTable::tabCommitsAndLeaves()
{
    Fixture f;
    QTest::keyClick(f.table, Qt::Key_3);
    QTest::keyClick(f.editor(), Qt::Key_Tab);
    QCOMPARE(f.table->CellText(0, 0), QStringLiteral("3"));
    QVERIFY(!f.table->isEditing());
    // Tab goes on to the next widget of the window, not to the next cell as a Qt item view would
    // do by default.
    QCOMPARE(QApplication::focusWidget(), f.button);
}

void TestCoordTable::longTextEllipsisAndHint()
{
    // A column of 80 pixels gives the ellipsis room after a good run of digits and still fits
    // whole into the table, which is 102 wide.
    Fixture f(5, 80);
    f.button->setFocus();
    const QString longText = QStringLiteral("1234567890123");
    f.table->setCellText(0, 2, longText);
    f.table->setCellText(0, 1, QStringLiteral("12"));

    // A text that fits has no hint.
    QHelpEvent shortHelp(QEvent::ToolTip, f.cellPoint(0, 1), f.table->viewport()->mapToGlobal(f.cellPoint(0, 1)));
    QApplication::sendEvent(f.table->viewport(), &shortHelp);
    QVERIFY(!QToolTip::isVisible());

    // The shown text ends in the dots of an ellipsis: the rightmost ink lies only low in the text line.
    const QImage image = f.table->grab().toImage();
    const QRect cell = f.cellRect(0, 2);
    // The box starts inside out, left at the right edge and top at the bottom, so each dark pixel
    // can only widen it. If nothing is drawn, right stays smaller than left and the next check
    // fails.
    int left = cell.right(), right = cell.left(), top = cell.bottom(), bottom = cell.top();
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 96) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    QVERIFY2(right > left + 30, "the text is drawn");
    QVERIFY2(right < cell.right() - 1, "the text stops short of the cell's edge");
    const int height = bottom - top + 1;
    QVERIFY(height >= 10);
    for (int y = top; y <= bottom; ++y) {
        for (int x = right - 1; x <= right; ++x) {
            if (qGray(image.pixel(x, y)) < 96)
                QVERIFY2(y > bottom - height / 3, "ink at the end of the text sits on the baseline only");
        }
    }

    QHelpEvent help(QEvent::ToolTip, f.cellPoint(0, 2), f.table->viewport()->mapToGlobal(f.cellPoint(0, 2)));
    QApplication::sendEvent(f.table->viewport(), &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), longText);
    // Takes the hint away, as it belongs to the application and not to the fixture, and the next
    // test expects none to be visible.
    QToolTip::hideText();
}

void TestCoordTable::shortTextStandsWholeBesideItsMark_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("color");
    QTest::addColumn<bool>("whole");
    for (const auto& [name, color] :
        { std::pair { "right", Green }, std::pair { "wrong", Red }, std::pair { "no verdict", White } }) {
        // Three characters is the longest length that has to fit; the samples include a minus sign
        // and wide Cyrillic capitals. With the four-digit case each colour gives eight rows.
        for (const QString& text : { u"12"_qs, u"-3"_qs, u"03"_qs, u"10"_qs, u"100"_qs, u"-12"_qs, u"ЖЖЖ"_qs })
            QTest::addRow("%s, %s", name, qPrintable(text)) << text << color << true;
        QTest::addRow("%s, four digits", name) << u"1234"_qs << color << false;
    }
}

// A text of up to three characters is drawn whole, beside the verdict mark as much as
// without one: its last character is a digit or letter, no ellipsis, and it has no hint.
// A longer one that does not fit ends in the dots of an ellipsis and its hint shows it
// whole. The mark stays clear of the text.
void TestCoordTable::shortTextStandsWholeBesideItsMark()
{
    QFETCH(QString, text);
    QFETCH(quint32, color);
    QFETCH(bool, whole);
    Fixture f;
    f.button->setFocus();
    f.table->setCellText(0, 1, text);
    f.table->setCellColor(0, 1, color);
    const QImage image = f.table->grab().toImage();
    const QRect cell = f.cellRect(0, 1);
    // The text's ink: black on green, red and white alike.
    int left = cell.right(), right = cell.left(), top = cell.bottom(), bottom = cell.top();
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) {
            // The limit is tighter than for the text on a base-coloured cell. qGray gives 64 for
            // the green background and 87 for the red one, so at 96 the whole cell would count as
            // ink; with "less than 64" even the green just stays out.
            if (qGray(image.pixel(x, y)) < 64) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    QVERIFY2(right > left + 8 && bottom > top + 3, "the text is drawn");
    QVERIFY2(right < cell.right() - 1, "the text stops short of the cell's edge");
    // An ellipsis ends in a dot on the baseline; a digit or letter reaches up the line.
    const int height = bottom - top + 1;
    bool inkHighAtTheEnd = false;
    for (int y = top; y < top + height / 2; ++y)
        inkHighAtTheEnd = inkHighAtTheEnd || qGray(image.pixel(right, y)) < 64 || qGray(image.pixel(right - 1, y)) < 64;
    QCOMPARE(inkHighAtTheEnd, whole);
    if (overlay::verdictMark(color) != overlay::Mark::None) {
        // The white mark is there, in the top-right corner, and no ink of the text reaches it.
        const QRect corner(cell.topRight() + QPoint(-13, 2), cell.topRight() + QPoint(-2, 12));
        int mark = 0;
        for (int y = corner.top(); y <= corner.bottom(); ++y)
            for (int x = corner.left(); x <= corner.right(); ++x)
                mark += qGray(image.pixel(x, y)) > 200;
        QVERIFY2(mark >= 12, qPrintable(QString::number(mark)));
        // Compares the mark's area with the box around all of the text, which is stricter than
        // comparing single pixels: even a gap between two characters may not reach under the mark.
        QVERIFY2(
            !corner.intersects(QRect(QPoint(left, top), QPoint(right, bottom))), "the mark stays clear of the text");
    }

    QHelpEvent help(QEvent::ToolTip, f.cellPoint(0, 1), f.table->viewport()->mapToGlobal(f.cellPoint(0, 1)));
    // The event is sent straight to the viewport, so the test does not depend on the mouse resting
    // there. Whether a hint appears must agree with whether the text was shortened.
    QApplication::sendEvent(f.table->viewport(), &help);
    if (whole) {
        QVERIFY(!QToolTip::isVisible());
    } else {
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), text);
        QToolTip::hideText();
    }
}

void TestCoordTable::readOnlyTypingChangesNothing()
{
    Fixture f;
    f.table->setReadOnly(true);
    const QStringList before = f.texts();
    QTest::keyClick(f.table, Qt::Key_7);
    // Sends a letter that has no key code of its own, to cover the path that goes by the event's
    // text as well as the one for a plain digit.
    QTest::sendKeyEvent(QTest::KeyAction::Click, f.table, Qt::Key_unknown, QStringLiteral("ж"), Qt::NoModifier);
    QVERIFY(!f.table->isEditing());
    f.click(1, 3);
    QVERIFY(!f.table->isEditing());
    // Read-only stops the editing, not the moving about: the click still sets the cursor, and Up
    // at the end still moves it from row 3 to row 2.
    QCOMPARE(f.table->CurrentColumn(), 1);
    QCOMPARE(f.table->CurrentRow(), 3);
    QTest::keyClick(f.table, Qt::Key_9);
    QTest::keyClick(f.table, Qt::Key_Return);
    QVERIFY(!f.table->isEditing());
    QCOMPARE(f.texts(), before);
    QCOMPARE(QApplication::focusWidget(), f.table);
    QTest::keyClick(f.table, Qt::Key_Up);
    QCOMPARE(f.table->CurrentRow(), 2);
}

void TestCoordTable::cellNameSaysItsVerdict_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<quint32>("color");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("retyped");
    QTest::newRow("white: the text alone") << u"12"_qs << White << u"12"_qs << u"7"_qs;
    QTest::newRow("green: right") << u"12"_qs << Green << u"12, верно"_qs << u"7, верно"_qs;
    QTest::newRow("red: wrong") << u"-3"_qs << Red << u"-3, неверно"_qs << u"7, неверно"_qs;
    QTest::newRow("red, long text") << u"1234"_qs << Red << u"1234, неверно"_qs << u"7, неверно"_qs;
    // Without a text the verdict stands alone, with no comma before it.
    QTest::newRow("green, emptied") << QString() << Green << u"верно"_qs << u"7, верно"_qs;
    // In the table's byte order this is full red and full green, which is neither of the two
    // verdict colours, so nothing is added to the name.
    QTest::newRow("another colour: no verdict") << u"ab"_qs << quint32(0x00FFFF) << u"ab"_qs << u"7"_qs;
}

// A screen reader hears a checked cell's verdict beside the text typed into it, as its
// colour and mark show it; the name follows the cell's later changes.
void TestCoordTable::cellNameSaysItsVerdict()
{
    QFETCH(QString, typed);
    QFETCH(quint32, color);
    QFETCH(QString, name);
    QFETCH(QString, retyped);
    Fixture f;
    f.click(1, 2);
    QVERIFY(f.editor());
    // The click has selected the old "0", so one Backspace empties the cell, and typing replaces
    // the zero without deleting it first.
    if (typed.isEmpty())
        QTest::keyClick(f.editor(), Qt::Key_Backspace);
    else
        QTest::keyClicks(f.editor(), typed);
    QTest::keyClick(f.editor(), Qt::Key_Return);
    // The colour is set after the commit, in the order of a check: first the child types, then the
    // verdict arrives.
    f.table->setCellColor(1, 2, color);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(f.table);
    QVERIFY(table && table->tableInterface());
    // The accessibility interface takes the row first, so this is the cell at column 1, row 2 that
    // was clicked above.
    QAccessibleInterface* cell = table->tableInterface()->cellAt(2, 1);
    QVERIFY(cell);
    QCOMPARE(cell->role(), QAccessible::Cell);
    QCOMPARE(cell->text(QAccessible::Name), name);
    // The neighbour keeps its own.
    QCOMPARE(table->tableInterface()->cellAt(2, 0)->text(QAccessible::Name), u"0"_qs);
    // The words follow the cell: a new text under the same colour, then white.
    f.table->setCellText(1, 2, u"7"_qs);
    // The same cell object is asked again after each change. Its name has to be worked out from
    // the cell at the time of the call and not remembered from the first one.
    QCOMPARE(cell->text(QAccessible::Name), retyped);
    f.table->setCellColor(1, 2, White);
    QCOMPARE(cell->text(QAccessible::Name), u"7"_qs);
}

// Supplies main() with a QApplication, runs the tests and returns the number of failures. The moc
// output is included after it because the class with Q_OBJECT is defined in this .cpp and not in a
// header.
QTEST_MAIN(TestCoordTable)
#include "tst_coordtable.moc"
