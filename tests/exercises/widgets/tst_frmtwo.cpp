#include "checkhistory.h"
#include "coordtable.h"
#include "fakemenuhost.h"
#include "frmTwo.h"
#include "imagecontrol.h"
#include "scriptedrandom.h"
#include "tableverdicts.h"
#include "tcolor.h"
#include "texts.h"

#include <QApplication>
#include <QKeySequence>
#include <QPushButton>
#include <QSet>
#include <QtTest>

namespace
{

using Pair = QPair<int, int>;

// A picture-placement window shown at a level, driven as a child drives it.
struct Round {
    explicit Round(int level = 1)
    {
        host.currentLevel = level;
        window = new TfTwo(host);
        window->show();
    }
    ~Round() { delete window.data(); }

    int rows() const { return window->GridInput()->RowCount(); }
    Pair pair(int row) const
    {
        return { window->GridInput()->CellText(0, row).toInt(), window->GridInput()->CellText(1, row).toInt() };
    }
    QString verdicts() const { return rowVerdicts(window->GridInput()); }

    void pressStrip(int py, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(window->ImageR(), button, {}, QPoint(16, py));
    }
    void pressBoard(QPoint p, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(window->Image(), button, {}, p);
    }
    // The middle of the cell with coordinates (X, Y).
    QPoint cellCentre(int x, int y) const { return QPoint(33 * x + 16, 33 * (frmTwo::BoardRows - 1 - y) + 16); }
    // Picture k (1-based) chosen in the strip and put on (X, Y).
    void put(int k, Pair at)
    {
        pressStrip(33 * (k - 1) + 10);
        pressBoard(cellCentre(at.first, at.second));
    }
    void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // The window active, as a child finds it on the screen: keys go where the keyboard is.
    void activate()
    {
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget();
        QVERIFY(target);
        QTest::keyClick(target, Qt::Key(key), modifiers);
        keys << QKeySequence(key | modifiers).toString();
    }
    // Arrow keys from the keyboard's cell to (X, Y).
    void walkTo(Pair at)
    {
        while (window->cursorCell().X != at.first)
            key(window->cursorCell().X < at.first ? Qt::Key_Right : Qt::Key_Left);
        while (window->cursorCell().Y != at.second)
            key(window->cursorCell().Y < at.second ? Qt::Key_Up : Qt::Key_Down);
    }
    // The board as the child sees it, overlay included.
    QImage shown() const { return window->Image()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    QImage board() const { return window->Image()->canvas().image(); }

    FakeMenuHost host;
    QStringList keys;
    QPointer<TfTwo> window;
};

int nonZeroEntries()
{
    int count = 0;
    for (const auto& column : frmTwo::Board)
        for (const qint32 v : column)
            count += v != 0;
    return count;
}

// The 32 x 32 inside of the cell with coordinates (X, Y) in the board image.
QRect inside(Pair at)
{
    return QRect(33 * at.first + 1, 33 * (frmTwo::BoardRows - 1 - at.second) + 1, 32, 32);
}

QImage picture(const FakeMenuHost& host, int index)
{
    return host.images.bitmap(index).convertToFormat(QImage::Format_RGB32);
}

QImage whiteSquare()
{
    QImage img(32, 32, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

// Every pixel outside `except` is the same in both images.
bool sameOutside(const QImage& a, const QImage& b, QRect except)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!except.contains(x, y) && a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

QImage part(const QImage& img, QRect r)
{
    return img.copy(r).convertToFormat(QImage::Format_RGB32);
}

}

class TestFrmTwo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void showingMakesANewTask_data();
    void showingMakesANewTask();
    void realTasksNeverRepeatAPair();
    void scriptedSourceWritesItsList();
    void stripPress_data();
    void stripPress();
    void choiceOutlivesTheWindow();
    void boardPress_data();
    void boardPress();
    void pictureOnTheBoardIsNotPlacedAgain();
    void pictureDrawnOverIsFreed();
    void checkEmptyBoard_data();
    void checkEmptyBoard();
    void checkEveryPictureOnItsPair_data();
    void checkEveryPictureOnItsPair();
    void checkPicturesOnEachOthersPairs();
    void resetAfterACheck();
    void restartAfterACheck();
    void keyboardOnlyRound_data();
    void keyboardOnlyRound();
    void digitsChooseWhereverTheKeyboardIs();
    void stripShowsTheDigitsWhileTheBoardHasTheKeyboard_data();
    void stripShowsTheDigitsWhileTheBoardHasTheKeyboard();
    void keysOnTheBoard();
    void stripShowsChoiceAndPlaced();
    void mistakesFramedUntilTheBoardChanges();
    void movedPicturesLoseTheirVerdicts();
    void pressesExplainedAtOnce();
    void patternRuleBeforeTheNextTask();
};

void TestFrmTwo::init()
{
    frmTwo::SelectedPicture = 0;
    ExerciseWindow::streakOfChecks() = CheckStreak();
}

// A press refused because the chosen picture stands elsewhere, and a picture put over
// another, are explained at once in a passing hint; nothing else changes.
void TestFrmTwo::pressesExplainedAtOnce()
{
    Round round;
    round.activate();
    round.put(1, { 2, 3 });
    QVERIFY(round.host.tips.isEmpty());
    // Picture 1 is still chosen: another cell refuses it, with words.
    round.pressBoard(round.cellCentre(4, 4));
    QCOMPARE(frmTwo::Board[4][4], 0);
    QCOMPARE(round.host.tips, QStringList { texts::alreadyOnBoard(1).written });
    QVERIFY(round.host.tips[0].contains(u"уже на доске"_qs));
    QVERIFY(round.host.tips[0].startsWith(u"Картинка 1 "_qs));
    // Its own cell again: nothing to say.
    round.pressBoard(round.cellCentre(2, 3));
    QCOMPARE(round.host.tips.size(), 1);
    // Picture 2 put over picture 1 sends it back to the strip.
    round.put(2, { 2, 3 });
    QCOMPARE(frmTwo::Board[2][3], 2);
    QVERIFY(!round.window->IsPicturePlaced(1));
    QCOMPARE(round.host.tips.last(), texts::backToStrip(1).written);
    QVERIFY(round.host.tips.last().startsWith(u"Картинка 1 "_qs));
    // From the keyboard the same: 3 onto picture 2, and 3 again elsewhere.
    QCOMPARE(QApplication::focusWidget(), round.window->Image());
    round.key(Qt::Key_3);
    round.walkTo({ 2, 3 });
    round.key(Qt::Key_Space);
    QCOMPARE(round.host.tips.last(), texts::backToStrip(2).written);
    round.walkTo({ 5, 5 });
    round.key(Qt::Key_Return);
    QCOMPARE(round.host.tips.last(), texts::alreadyOnBoard(3).written);
    QCOMPARE(round.host.tips.size(), 4);
    // An erasing press and a press on an empty cell say nothing.
    round.key(Qt::Key_Delete);
    round.key(Qt::Key_4);
    round.key(Qt::Key_Space);
    QCOMPARE(round.host.tips.size(), 4);
    QCOMPARE(QApplication::focusWidget(), round.window->Image());
}

// Two checks in a row with a picture on its pair swapped: the next task begins with the rule.
void TestFrmTwo::patternRuleBeforeTheNextTask()
{
    Round round;
    const auto swappedCheck = [&round] {
        int row = 0;
        while (round.pair(row).first == round.pair(row).second)
            ++row;
        round.click(round.window->btnReset());
        round.put(row + 1, { round.pair(row).second, round.pair(row).first });
        round.click(round.window->btnCheckErrors());
        QVERIFY(round.host.lastText.contains(u"перепутаны X и Y"_qs));
    };
    swappedCheck();
    round.click(round.window->btnRestart());
    QVERIFY(round.host.tips.isEmpty());
    swappedCheck();
    swappedCheck();
    QVERIFY(round.host.tips.isEmpty());
    round.click(round.window->btnRestart());
    QCOMPARE(round.host.tips, QStringList { texts::ruleForSwapped().written });
    round.click(round.window->btnRestart());
    QCOMPARE(round.host.tips.size(), 1);
}

void TestFrmTwo::showingMakesANewTask_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("count");
    QTest::newRow("easy: 5 rows in 1..5") << 1 << 5;
    QTest::newRow("normal: 7 rows in 1..7") << 2 << 7;
    QTest::newRow("hard: 9 rows in 1..9") << 3 << 9;
}

void TestFrmTwo::showingMakesANewTask()
{
    QFETCH(int, level);
    QFETCH(int, count);
    Round round(level);
    CoordTable* grid = round.window->GridInput();
    QVERIFY(grid->isReadOnly());
    QCOMPARE(round.rows(), count);
    QSet<Pair> pairs;
    for (int row = 0; row < count; ++row) {
        const Pair p = round.pair(row);
        QVERIFY(p.first >= 1 && p.first <= count);
        QVERIFY(p.second >= 1 && p.second <= count);
        pairs.insert(p);
    }
    QCOMPARE(pairs.size(), count);
    QCOMPARE(round.verdicts(), QString(count, u'W'));
    QCOMPARE(nonZeroEntries(), 0);
    QCOMPARE(grid->ColumnWidth(0), 35);
    QCOMPARE(grid->ColumnWidth(1), 35);
    QCOMPARE(frmTwo::SelectedBitmap, QImage());

    // Typing into the table changes nothing.
    const QString text = grid->CellText(grid->CurrentColumn(), grid->CurrentRow());
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_7);
    QVERIFY(!grid->isEditing());
    QCOMPARE(grid->CellText(grid->CurrentColumn(), grid->CurrentRow()), text);
}

void TestFrmTwo::realTasksNeverRepeatAPair()
{
    Round round(3);
    for (int task = 0; task < 300; ++task) {
        round.click(round.window->btnRestart());
        QSet<Pair> pairs;
        QSet<int> xs;
        QSet<int> ys;
        for (int row = 0; row < 9; ++row) {
            const Pair p = round.pair(row);
            QVERIFY2(row == 0 || !(xs.contains(p.first) && ys.contains(p.second)),
                "a pair of an earlier X and an earlier Y");
            pairs.insert(p);
            xs.insert(p.first);
            ys.insert(p.second);
        }
        QCOMPARE(pairs.size(), 9);
    }
}

// A source put in place of the clock's writes exactly its list, and every new task
// draws from it again: a seeded run replays the same tasks.
void TestFrmTwo::scriptedSourceWritesItsList()
{
    // Row 0 takes 1 + draw; the later rows take the draws themselves. The fourth row's
    // first pair (1, 2) repeats row 0 and is drawn again.
    ScriptedRandom script({ 0, 1, 2, 3, 3, 3, 1, 2, 4, 4, 5, 5, /* the restart: */ 4, 4, 1, 1, 2, 2, 3, 3, 4, 4 });
    frmTwo::taskRandom.replace(&script);
    {
        Round round(1);
        QCOMPARE(round.rows(), 5);
        QVector<Pair> pairs;
        for (int row = 0; row < 5; ++row)
            pairs.append(round.pair(row));
        QCOMPARE(pairs, QVector<Pair>({ { 1, 2 }, { 2, 3 }, { 3, 3 }, { 4, 4 }, { 5, 5 } }));

        round.click(round.window->btnRestart());
        pairs.clear();
        for (int row = 0; row < 5; ++row)
            pairs.append(round.pair(row));
        QCOMPARE(pairs, QVector<Pair>({ { 5, 5 }, { 1, 1 }, { 2, 2 }, { 3, 3 }, { 4, 4 } }));
    }
    QVERIFY(!script.exhausted);
    QCOMPARE(script.seeds, 4);
    frmTwo::taskRandom.replace(nullptr);
}

void TestFrmTwo::stripPress_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("py");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("chosen"); // -1: the earlier choice stays

    QTest::newRow("top pixel row: picture 1") << 1 << 0 << int(Qt::LeftButton) << 0;
    QTest::newRow("last pixel row of place 0: picture 1") << 1 << 32 << int(Qt::LeftButton) << 0;
    QTest::newRow("line above place 1: picture 2") << 1 << 33 << int(Qt::LeftButton) << 1;
    QTest::newRow("right button chooses too") << 1 << 70 << int(Qt::RightButton) << 2;
    QTest::newRow("middle button chooses too") << 1 << 140 << int(Qt::MiddleButton) << 4;
    QTest::newRow("easy: bottom frame row chooses nothing") << 1 << 165 << int(Qt::LeftButton) << -1;
    QTest::newRow("normal: bottom frame row chooses nothing") << 2 << 231 << int(Qt::RightButton) << -1;
    QTest::newRow("hard: last place") << 3 << 296 << int(Qt::LeftButton) << 8;
    QTest::newRow("hard: bottom frame row chooses nothing") << 3 << 297 << int(Qt::LeftButton) << -1;
}

void TestFrmTwo::stripPress()
{
    QFETCH(int, level);
    QFETCH(int, py);
    QFETCH(int, button);
    QFETCH(int, chosen);
    Round round(level);
    // An earlier choice: picture 4.
    round.pressStrip(33 * 3 + 5);
    QCOMPARE(frmTwo::SelectedPicture, 3);
    const QImage strip = round.window->ImageR()->canvas().image();

    round.pressStrip(py, Qt::MouseButton(button));
    const int expected = chosen < 0 ? 3 : chosen;
    QCOMPARE(frmTwo::SelectedPicture, expected);
    QCOMPARE(frmTwo::SelectedBitmap, round.host.images.bitmap(expected));
    QCOMPARE(frmTwo::SelectedBitmap.size(), QSize(32, 32));
    // The strip shows no mark of the choice.
    QCOMPARE(round.window->ImageR()->canvas().image(), strip);
}

void TestFrmTwo::choiceOutlivesTheWindow()
{
    {
        Round first;
        first.pressStrip(33 * 2 + 1);
        QVERIFY(first.window->close());
        QTRY_VERIFY(first.window.isNull());
    }
    QCOMPARE(frmTwo::SelectedPicture, 2);

    Round second;
    QCOMPARE(frmTwo::SelectedPicture, 2);
    QCOMPARE(frmTwo::SelectedBitmap, QImage());
    // No picture chosen in this window yet: a left press on a data cell does nothing.
    const QImage before = second.board();
    second.pressBoard(second.cellCentre(3, 3));
    QCOMPARE(nonZeroEntries(), 0);
    QCOMPARE(second.board(), before);
    // Erasing needs no choice.
    second.pressBoard(second.cellCentre(3, 3), Qt::RightButton);
    QCOMPARE(frmTwo::Board[3][3], -1);
    // Once chosen here, the picture goes on the board.
    second.pressStrip(2);
    second.pressBoard(second.cellCentre(3, 3));
    QCOMPARE(frmTwo::Board[3][3], 1);
    QCOMPARE(part(second.board(), inside({ 3, 3 })), picture(second.host, 0));
}

// Before each press: picture 2 stands on (2, 3) and picture 1 is chosen.
void TestFrmTwo::boardPress_data()
{
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<int>("button");
    QTest::addColumn<Pair>("cell"); // the cell that changes, (0, 0) for none
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shows"); // 0 nothing changes, 1 picture 1, 2 white inside

    const struct {
        const char* name;
        QPoint pixel;
    } offBoard[] = {
        { "Y-label column", QPoint(10, 50) },
        { "Y-label column at the axis", QPoint(32, 80) },
        { "X-label row", QPoint(70, 180) },
        { "X-label row at the axis", QPoint(70, 165) },
        { "right frame line", QPoint(198, 50) },
        { "bottom frame line", QPoint(70, 198) },
        { "bottom-right corner", QPoint(198, 198) },
        { "bottom-left corner cell", QPoint(5, 190) },
    };
    const struct {
        const char* name;
        Qt::MouseButton button;
    } buttons[] = { { "left", Qt::LeftButton }, { "right", Qt::RightButton }, { "middle", Qt::MiddleButton } };

    for (const auto& b : buttons)
        for (const auto& p : offBoard)
            QTest::addRow("%s press on the %s: nothing", b.name, p.name)
                << p.pixel << int(b.button) << Pair(0, 0) << 0 << 0;

    const QPoint empty(140, 110); // (4, 2)
    const QPoint emptyCorner(132, 99); // the top-left pixel of (4, 2), on its grid lines
    const QPoint taken(80, 80); // (2, 3), picture 2
    QTest::newRow("left on an empty cell places") << empty << int(Qt::LeftButton) << Pair(4, 2) << 1 << 1;
    QTest::newRow("left on a cell's top-left grid pixel places")
        << emptyCorner << int(Qt::LeftButton) << Pair(4, 2) << 1 << 1;
    QTest::newRow("left on another picture replaces it") << taken << int(Qt::LeftButton) << Pair(2, 3) << 1 << 1;
    QTest::newRow("right on a picture erases") << taken << int(Qt::RightButton) << Pair(2, 3) << -1 << 2;
    QTest::newRow("middle on a picture erases") << taken << int(Qt::MiddleButton) << Pair(2, 3) << -1 << 2;
    QTest::newRow("right on an empty cell stores -1") << empty << int(Qt::RightButton) << Pair(4, 2) << -1 << 2;
    QTest::newRow("top-right data cell") << QPoint(197, 0) << int(Qt::LeftButton) << Pair(5, 5) << 1 << 1;
    QTest::newRow("bottom-right data cell") << QPoint(197, 164) << int(Qt::RightButton) << Pair(5, 1) << -1 << 2;
}

void TestFrmTwo::boardPress()
{
    QFETCH(QPoint, pixel);
    QFETCH(int, button);
    QFETCH(Pair, cell);
    QFETCH(int, stored);
    QFETCH(int, shows);
    Round round;
    round.put(2, { 2, 3 });
    QCOMPARE(frmTwo::Board[2][3], 2);
    round.pressStrip(0);
    const auto boardBefore = frmTwo::Board;
    const QImage before = round.board();

    round.pressBoard(pixel, Qt::MouseButton(button));

    auto expectedBoard = boardBefore;
    if (cell != Pair(0, 0))
        expectedBoard[cell.first][cell.second] = stored;
    QVERIFY(frmTwo::Board == expectedBoard);
    const QImage after = round.board();
    if (shows == 0) {
        QCOMPARE(after, before);
        return;
    }
    const QRect in = inside(cell);
    // The grid lines and the rest of the board stay as they were.
    QVERIFY(sameOutside(after, before, in));
    QCOMPARE(part(after, in), shows == 1 ? picture(round.host, 0) : whiteSquare());
    // What the control shows is its canvas.
    QCOMPARE(round.window->Image()->grab().toImage().copy(in).convertToFormat(QImage::Format_RGB32), part(after, in));
}

void TestFrmTwo::pictureOnTheBoardIsNotPlacedAgain()
{
    Round round;
    round.put(1, { 1, 1 });
    const QImage placed = round.board();
    // Wherever the press, picture 1 is not put down a second time.
    round.pressBoard(round.cellCentre(4, 4));
    round.pressBoard(round.cellCentre(1, 1));
    QCOMPARE(nonZeroEntries(), 1);
    QCOMPARE(frmTwo::Board[1][1], 1);
    QCOMPARE(round.board(), placed);

    // Erased, it can be placed again.
    round.pressBoard(round.cellCentre(1, 1), Qt::RightButton);
    QCOMPARE(frmTwo::Board[1][1], -1);
    round.pressBoard(round.cellCentre(4, 4));
    QCOMPARE(frmTwo::Board[4][4], 1);
    QCOMPARE(part(round.board(), inside({ 4, 4 })), picture(round.host, 0));
    QCOMPARE(part(round.board(), inside({ 1, 1 })), whiteSquare());
}

void TestFrmTwo::pictureDrawnOverIsFreed()
{
    Round round;
    round.put(3, { 2, 2 });
    round.put(4, { 2, 2 });
    QCOMPARE(frmTwo::Board[2][2], 4);
    QCOMPARE(part(round.board(), inside({ 2, 2 })), picture(round.host, 3));
    QVERIFY(!round.window->IsPicturePlaced(3));
    round.put(3, { 5, 5 });
    QCOMPARE(frmTwo::Board[5][5], 3);
    QCOMPARE(nonZeroEntries(), 2);
}

void TestFrmTwo::checkEmptyBoard_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("count");
    QTest::newRow("easy: 5 errors") << 1 << 5;
    QTest::newRow("hard: 9 errors") << 3 << 9;
}

void TestFrmTwo::checkEmptyBoard()
{
    QFETCH(int, level);
    QFETCH(int, count);
    Round round(level);
    const QImage before = round.board();
    round.click(round.window->btnCheckErrors());
    QCOMPARE(round.verdicts(), QString(count, u'R'));
    QCOMPARE(round.host.announcements,
        QStringList { QStringLiteral("failure: Количество ошибок: %1. Картинка 1 не на доске.").arg(count) });
    QCOMPARE(round.board(), before);
}

void TestFrmTwo::checkEveryPictureOnItsPair_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("easy") << 1;
    QTest::newRow("normal") << 2;
    QTest::newRow("hard") << 3;
}

void TestFrmTwo::checkEveryPictureOnItsPair()
{
    QFETCH(int, level);
    Round round(level);
    for (int k = 1; k <= round.rows(); ++k)
        round.put(k, round.pair(k - 1));
    round.click(round.window->btnCheckErrors());
    QCOMPARE(round.verdicts(), QString(round.rows(), u'G'));
    QCOMPARE(round.host.announcements,
        QStringList { QStringLiteral("success: Молодец! Все картинки расставлены правильно.") });
    for (int k = 1; k <= round.rows(); ++k)
        QCOMPARE(part(round.board(), inside(round.pair(k - 1))), picture(round.host, k - 1));
}

void TestFrmTwo::checkPicturesOnEachOthersPairs()
{
    Round round;
    round.put(1, round.pair(1));
    round.put(2, round.pair(0));
    for (int k = 3; k <= 5; ++k)
        round.put(k, round.pair(k - 1));
    round.click(round.window->btnCheckErrors());
    QCOMPARE(round.verdicts(), u"RRGGG"_qs);
    // What follows the count hangs on the random pairs: the kinds are tested with the check.
    QCOMPARE(round.host.announcements.size(), 1);
    QVERIFY(round.host.announcements[0].startsWith(QStringLiteral("failure: Количество ошибок: 2. ")));
}

void TestFrmTwo::resetAfterACheck()
{
    Round round;
    const QImage empty = round.board();
    round.put(1, round.pair(0));
    round.put(2, round.pair(0)); // drawn over picture 1: row 0 wrong, row 1 wrong
    round.put(3, round.pair(2));
    round.click(round.window->btnCheckErrors());
    QCOMPARE(round.verdicts(), u"RRGRR"_qs);
    QVector<Pair> task;
    for (int row = 0; row < 5; ++row)
        task.append(round.pair(row));
    const int cursor = round.window->GridInput()->CurrentRow();

    round.click(round.window->btnReset());
    QCOMPARE(nonZeroEntries(), 0);
    QCOMPARE(round.board(), empty);
    // An empty board shows no verdicts.
    QCOMPARE(round.verdicts(), u"WWWWW"_qs);
    for (int row = 0; row < 5; ++row)
        QCOMPARE(round.pair(row), task[row]);
    QCOMPARE(round.window->GridInput()->CurrentRow(), cursor);
    QCOMPARE(round.window->GridInput()->ColumnWidth(0), 35);
    QCOMPARE(round.window->GridInput()->ColumnWidth(1), 35);
    // The choice stays: picture 3 goes straight on the board.
    QCOMPARE(frmTwo::SelectedPicture, 2);
    round.pressBoard(round.cellCentre(task[2].first, task[2].second));
    QCOMPARE(frmTwo::Board[task[2].first][task[2].second], 3);
}

void TestFrmTwo::restartAfterACheck()
{
    Round round;
    const QImage empty = round.board();
    for (int k = 1; k <= 5; ++k)
        round.put(k, round.pair(k - 1));
    round.click(round.window->btnCheckErrors());
    QCOMPARE(round.verdicts(), u"GGGGG"_qs);

    round.click(round.window->btnRestart());
    QCOMPARE(round.verdicts(), u"WWWWW"_qs);
    QCOMPARE(nonZeroEntries(), 0);
    QCOMPARE(round.board(), empty);
    QSet<Pair> pairs;
    for (int row = 0; row < 5; ++row)
        pairs.insert(round.pair(row));
    QCOMPARE(pairs.size(), 5);
    QCOMPARE(round.window->GridInput()->ColumnWidth(0), 35);
    QCOMPARE(round.window->GridInput()->ColumnWidth(1), 35);
}

void TestFrmTwo::keyboardOnlyRound_data()
{
    checkEveryPictureOnItsPair_data();
}

// From the first key to the praise with the keyboard alone: the board has the keyboard
// when the window opens, its cursor at (1, 1); a digit chooses, arrows walk, Space
// places; Tab goes on to "Проверка" and Enter checks.
void TestFrmTwo::keyboardOnlyRound()
{
    QFETCH(int, level);
    Round round(level);
    round.activate();
    QCOMPARE(QApplication::focusWidget(), round.window->Image());
    QCOMPARE(round.window->cursorCell(), (Coords { 1, 1 }));
    for (int k = 1; k <= round.rows(); ++k) {
        round.key(Qt::Key_0 + k);
        round.walkTo(round.pair(k - 1));
        round.key(k % 2 ? Qt::Key_Space : Qt::Key_Return);
    }
    for (const char* name : { "GridInput", "btnReset", "btnRestart", "btnCheckErrors" }) {
        round.key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QLatin1String(name));
    }
    round.key(Qt::Key_Return);
    QCOMPARE(round.host.announcements,
        QStringList { QStringLiteral("success: Молодец! Все картинки расставлены правильно.") });
    QCOMPARE(round.verdicts(), QString(round.rows(), u'G'));
    const QString shots = qEnvironmentVariable("KLETOMIR_SHOTS_DIR");
    if (!shots.isEmpty()) {
        QFile out(shots + QStringLiteral("/keys-placement-level%1.txt").arg(level));
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Text));
        out.write(round.keys.join(QLatin1Char(' ')).toUtf8() + '\n');
    }
}

void TestFrmTwo::digitsChooseWhereverTheKeyboardIs()
{
    Round round;
    round.activate();
    round.window->btnRestart()->setFocus();
    round.key(Qt::Key_3);
    QCOMPARE(frmTwo::SelectedPicture, 2);
    round.window->GridInput()->setFocus();
    round.key(Qt::Key_2, Qt::KeypadModifier);
    QCOMPARE(frmTwo::SelectedPicture, 1);
    // Past the task's pictures a digit chooses nothing.
    for (int key = Qt::Key_6; key <= Qt::Key_9; ++key)
        round.key(key);
    round.key(Qt::Key_0);
    QCOMPARE(frmTwo::SelectedPicture, 1);
    QCOMPARE(round.window->GridInput()->CellText(0, 0), QString::number(round.pair(0).first));
}

void TestFrmTwo::stripShowsTheDigitsWhileTheBoardHasTheKeyboard_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("easy") << 1;
    QTest::newRow("normal") << 2;
    QTest::newRow("hard") << 3;
}

// While the board has the keyboard, where the digit keys choose pictures, each picture of
// the strip shows its digit in its top-left corner, dark on white; with the keyboard on
// the table or a button the strip shows the pictures alone again.
void TestFrmTwo::stripShowsTheDigitsWhileTheBoardHasTheKeyboard()
{
    QFETCH(int, level);
    Round round(level);
    round.activate();
    QVERIFY(round.window->Image()->hasFocus());
    const auto cornerInk = [&round](int place) {
        const QImage shown = round.window->ImageR()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage drawn = round.window->ImageR()->canvas().image().convertToFormat(QImage::Format_RGB32);
        int ink = 0;
        for (int y = place * 33 + 3; y < place * 33 + 15; ++y)
            for (int x = 3; x < 12; ++x)
                ink += qGray(shown.pixel(x, y)) < 96 && shown.pixel(x, y) != drawn.pixel(x, y);
        return ink;
    };
    QStringList digits;
    for (const overlay::Shape& shape : round.window->ImageR()->overlayShapes())
        if (shape.kind == overlay::Shape::Kind::Label)
            digits << shape.text;
    QCOMPARE(digits.size(), round.rows());
    for (int place = 0; place < round.rows(); ++place) {
        QCOMPARE(digits.value(place), QString::number(place + 1));
        QVERIFY2(cornerInk(place) >= 6, qPrintable(QString::number(place)));
    }
    round.key(Qt::Key_Tab);
    QVERIFY(!round.window->Image()->hasFocus());
    for (int place = 0; place < round.rows(); ++place)
        QCOMPARE(cornerInk(place), 0);
    round.window->Image()->setFocus(Qt::BacktabFocusReason);
    QVERIFY(cornerInk(0) >= 6);
}

// Arrows stop at the edges of the data cells; Space and Enter place as a left press,
// Delete and Backspace erase as a right press; before any choice Space does nothing.
void TestFrmTwo::keysOnTheBoard()
{
    Round round;
    round.activate();
    const QImage empty = round.board();
    round.key(Qt::Key_Space);
    QCOMPARE(nonZeroEntries(), 0);
    QCOMPARE(round.board(), empty);
    round.key(Qt::Key_Left);
    round.key(Qt::Key_Down);
    QCOMPARE(round.window->cursorCell(), (Coords { 1, 1 }));
    for (int i = 0; i < 7; ++i) {
        round.key(Qt::Key_Right);
        round.key(Qt::Key_Up);
    }
    QCOMPARE(round.window->cursorCell(), (Coords { 5, 5 }));
    // The cursor is a thick dark frame inside its cell, over the drawing.
    QCOMPARE(round.shown().pixel(33 * 5 + 3, 16), overlay::CursorColor.rgb());
    QCOMPARE(round.board().pixel(33 * 5 + 3, 16), qRgb(255, 255, 255));

    round.key(Qt::Key_4);
    round.key(Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(frmTwo::Board[5][5], 4);
    QCOMPARE(part(round.board(), inside({ 5, 5 })), picture(round.host, 3));
    round.key(Qt::Key_Backspace);
    QCOMPARE(frmTwo::Board[5][5], -1);
    QCOMPARE(part(round.board(), inside({ 5, 5 })), whiteSquare());
    round.key(Qt::Key_Space);
    QCOMPARE(frmTwo::Board[5][5], 4);
    round.key(Qt::Key_Delete);
    QCOMPARE(frmTwo::Board[5][5], -1);

    // A press with the mouse moves the keyboard's cell there; without the keyboard the cursor is not drawn.
    round.pressBoard(round.cellCentre(2, 3), Qt::RightButton);
    QCOMPARE(round.window->cursorCell(), (Coords { 2, 3 }));
    round.window->btnReset()->setFocus();
    QVERIFY(round.window->Image()->overlayShapes().isEmpty());
}

// The chosen picture is framed in the strip, the placed ones veiled; a new window shows
// no choice until the child makes one, so a press on the board visibly does nothing.
void TestFrmTwo::stripShowsChoiceAndPlaced()
{
    Round round;
    const QImage strip = round.window->ImageR()->canvas().image();
    QVERIFY(round.window->ImageR()->overlayShapes().isEmpty());
    round.put(2, round.pair(1));
    round.pressStrip(33 * 3 + 5);
    const overlay::Shapes shapes = round.window->ImageR()->overlayShapes();
    QCOMPARE(shapes, overlay::stripShapes(frmTwo::boardState, overlay::StripMarks { 3, { 1 } }));
    const QImage shown = round.window->ImageR()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.pixel(1, 33 * 3 + 16), overlay::CursorColor.rgb());
    // The placed picture 2 shows paler than drawn.
    int veiled = 0;
    for (int y = 33 + 3; y < 66 - 3; ++y)
        for (int x = 3; x < 30; ++x)
            veiled += qGray(shown.pixel(x, y)) > qGray(strip.pixel(x, y));
    QVERIFY(veiled > 100);
    // The strip's own drawing is untouched.
    QCOMPARE(round.window->ImageR()->canvas().image(), strip);

    Round second;
    QVERIFY(second.window->ImageR()->overlayShapes().isEmpty());
}

// After a check the pictures on wrong cells are framed red; not-placed pictures have no
// cell to frame. The frames go with the next change of the board; the canvas never
// carries them.
void TestFrmTwo::mistakesFramedUntilTheBoardChanges()
{
    Round round;
    round.put(1, round.pair(1));
    round.put(3, round.pair(2));
    const Pair free = [&] {
        for (int x = 1; x <= 5; ++x)
            for (int y = 1; y <= 5; ++y)
                if (frmTwo::Board[x][y] == 0 && !QVector<Pair> { round.pair(0), round.pair(3) }.contains(Pair { x, y }))
                    return Pair { x, y };
        return Pair { 0, 0 };
    }();
    round.put(4, free);
    const QImage drawn = round.board();
    round.click(round.window->btnCheckErrors());
    QCOMPARE(round.verdicts(), u"RRGRR"_qs);
    const auto cellOf = [](Pair at) { return Cell { at.first, frmTwo::BoardRows - 1 - at.second }; };
    QCOMPARE(round.window->mistakes(), (QVector<Cell> { cellOf(round.pair(1)), cellOf(free) }));
    QCOMPARE(round.board(), drawn);
    const QImage shown = round.shown();
    const QRect bounds(33 * free.first, 33 * (frmTwo::BoardRows - 1 - free.second), 34, 34);
    QCOMPARE(shown.pixel(bounds.left(), bounds.center().y()), overlay::MistakeColor.rgb());
    QCOMPARE(shown.pixel(bounds.center().x(), bounds.bottom() - 1), overlay::MistakeColor.rgb());

    round.pressBoard(round.cellCentre(free.first, free.second), Qt::RightButton);
    QVERIFY(round.window->mistakes().isEmpty());
    QVERIFY(round.window->Image()->overlayShapes().isEmpty());
}

// A row whose picture leaves its cell or comes onto the board turns white; the others
// keep their verdicts. An empty board after "Сброс" shows no green row.
void TestFrmTwo::movedPicturesLoseTheirVerdicts()
{
    Round round;
    for (int k = 1; k <= 5; ++k)
        round.put(k, round.pair(k - 1));
    round.click(round.window->btnCheckErrors());
    QCOMPARE(round.verdicts(), u"GGGGG"_qs);
    round.pressBoard(round.cellCentre(round.pair(1).first, round.pair(1).second), Qt::RightButton);
    QCOMPARE(round.verdicts(), u"GWGGG"_qs);
    round.pressStrip(33 * 1 + 3);
    round.pressBoard(round.cellCentre(round.pair(3).first, round.pair(3).second));
    // Picture 2 put over picture 4: both rows lose their verdicts.
    QCOMPARE(round.verdicts(), u"GWGWG"_qs);
    // A press that changes nothing changes no colour.
    round.click(round.window->btnCheckErrors());
    round.pressBoard(round.cellCentre(round.pair(0).first, round.pair(0).second));
    QCOMPARE(round.verdicts(), u"GRGRG"_qs);
}

QTEST_MAIN(TestFrmTwo)
#include "tst_frmtwo.moc"
