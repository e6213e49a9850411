#include "checkhistory.h"
#include "coordtable.h"
#include "criticalbox.h"
#include "fakemenuhost.h"
#include "frmOne.h"
#include "geometry.h"
#include "imagecontrol.h"
#include "imagelist.h"
#include "menuhost.h"
#include "overlay.h"
#include "randomsource.h"
#include "scriptedrandom.h"
#include "tableverdicts.h"
#include "tcolor.h"
#include "texts.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

namespace
{

struct BoxSeen {
    QWidget* owner = nullptr;
    QString caption;
    QString text;
};

// Where picture k stands: its column and row from the top.
Cell cellOfPicture(int k)
{
    for (int c = 0; c < frmOne::BoardCols; ++c)
        for (int r = 0; r < frmOne::BoardRows; ++r)
            if (frmOne::Board[c][r] == k)
                return { c, r };
    return { -1, -1 };
}

// A table as a new task leaves it: `rows` rows of zeros, every row white.
void compareFreshTable(const CoordTable* grid, int rows)
{
    QCOMPARE(grid->RowCount(), rows);
    for (int row = 0; row < rows; ++row) {
        QCOMPARE(grid->CellText(0, row), u"0"_qs);
        QCOMPARE(grid->CellText(1, row), u"0"_qs);
    }
    QCOMPARE(rowVerdicts(grid), QString(rows, u'W'));
}

QString rightX(int row)
{
    return QString::number(cellOfPicture(row + 1).c);
}

QString rightY(int row)
{
    return QString::number(frmOne::BoardRows - 1 - cellOfPicture(row + 1).r);
}

// Scripts three placements for a level: what FormShow draws twice and one "Заново".
// Placement p puts picture k at column 1 + (k - 1 + p) % (cols - 1), row k - 1.
QVector<int> threePlacements(int level)
{
    const int pictures = level * 2 + 3;
    const int cols = pictures + 1;
    QVector<int> script;
    for (int p = 0; p < 3; ++p)
        for (int k = 1; k <= pictures; ++k)
            script << 1 + (k - 1 + p) % (cols - 1) << k - 1;
    return script;
}

}

class TestFrmOne : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void opensWithSecondPlacementAndZeros();
    void picturesDrawnAtTheirCells_data();
    void picturesDrawnAtTheirCells();
    void keyboardStartsOnRestart_data();
    void keyboardStartsOnRestart();
    void allRightTypedByAChild_data();
    void allRightTypedByAChild();
    void someRowsWrong();
    void checkRightAfterOpening();
    void wrongXWithLettersInYRaisesNoBox();
    void rightXWithEmptyYStopsWithTheBox();
    void lastTypedTextSeenWithoutEnter();
    void enterWalksTheTable_data();
    void enterWalksTheTable();
    void cellClickWhitensOnlyThatCell_data();
    void cellClickWhitensOnlyThatCell();
    void restartAfterCheck();
    void keyboardOnlyRound_data();
    void keyboardOnlyRound();
    void cellsReachedByKeyboardTakeWholeNumbers_data();
    void cellsReachedByKeyboardTakeWholeNumbers();
    void typingWhitensItsCell();
    void mistakesFramedUntilTheTableChanges();
    void wrongAnswerPointsWithAPaleCopy_data();
    void wrongAnswerPointsWithAPaleCopy();
    void balloonNamesTheMistakes();
    void patternRuleBeforeTheNextTask_data();
    void patternRuleBeforeTheNextTask();
    void streakInvitesToAHarderLevel_data();
    void streakInvitesToAHarderLevel();
    void realErrorBoxIsAnsweredWithOk();

private:
    void open(int level, RandomSource* source = nullptr);
    void clickCell(int column, int row, Qt::MouseButton button = Qt::LeftButton);
    void typeText(const QString& text);
    void pressEnter(Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void typeRow(const QString& x, const QString& y);
    void pressCheck();

    std::unique_ptr<FakeMenuHost> host;
    TfOne* window = nullptr;
    CoordTable* grid = nullptr;
    QList<BoxSeen> boxes;
};

void TestFrmOne::init()
{
    ExerciseWindow::streakOfChecks() = CheckStreak();
    host = std::make_unique<FakeMenuHost>();
    boxes.clear();
    criticalbox::setHandler([this](QWidget* owner, const QString& caption, const QString& text) {
        boxes.append({ owner, caption, text });
    });
}

void TestFrmOne::cleanup()
{
    delete window;
    window = nullptr;
    grid = nullptr;
    host.reset();
    frmOne::taskRandom.replace(nullptr);
    criticalbox::setHandler({});
}

void TestFrmOne::open(int level, RandomSource* source)
{
    host->currentLevel = level;
    frmOne::taskRandom.replace(source);
    window = new TfOne(*host);
    grid = window->GridInput();
    window->show();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
}

void TestFrmOne::clickCell(int column, int row, Qt::MouseButton button)
{
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    QTest::mouseClick(grid->viewport(), button, Qt::NoModifier, cell.center());
}

// Keys go where the keyboard is: the table, or the editor that the first key opened.
void TestFrmOne::typeText(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        QWidget* target = QApplication::focusWidget();
        QVERIFY(target);
        if (ch.unicode() < 0x80)
            QTest::keyClick(target, ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

void TestFrmOne::pressEnter(Qt::KeyboardModifiers modifiers)
{
    QWidget* target = QApplication::focusWidget();
    QVERIFY(target);
    QTest::keyClick(target, Qt::Key_Return, modifiers);
}

// The way a child fills a row when the cursor stands on its X cell: type the X,
// Enter, type the Y, Enter. One Enter commits the text and moves on.
void TestFrmOne::typeRow(const QString& x, const QString& y)
{
    typeText(x);
    pressEnter();
    typeText(y);
    pressEnter();
}

void TestFrmOne::pressCheck()
{
    QTest::mouseClick(window->btnCheckErrors(), Qt::LeftButton);
}

// FormShow draws twice; the second placement is the one on the board and in Board.
void TestFrmOne::opensWithSecondPlacementAndZeros()
{
    ScriptedRandom random(threePlacements(1));
    open(1, &random);
    QCOMPARE(random.seeds, 2);
    QCOMPARE(frmOne::PictureCount, 5);
    for (int k = 1; k <= 5; ++k) {
        const Cell cell = cellOfPicture(k);
        QCOMPARE(cell.c, 1 + (k - 1 + 1) % 5);
        QCOMPARE(cell.r, k - 1);
    }
    compareFreshTable(grid, 5);
}

void TestFrmOne::picturesDrawnAtTheirCells_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("easy") << 1;
    QTest::newRow("normal") << 2;
    QTest::newRow("hard") << 3;
}

// Each picture's opaque pixels stand at (33c + x, 33r + y), over the cell's top and
// left grid lines; the cell's last pixel column and row stay white.
void TestFrmOne::picturesDrawnAtTheirCells()
{
    QFETCH(int, level);
    open(level);
    const QImage board = window->Image()->canvas().image();
    QCOMPARE(board.width(), 33 * frmOne::BoardCols + 1);
    for (int k = 1; k <= frmOne::PictureCount; ++k) {
        const Cell cell = cellOfPicture(k);
        QVERIFY(cell.c >= 1 && cell.c <= frmOne::BoardCols - 1);
        QVERIFY(cell.r >= 0 && cell.r <= frmOne::BoardRows - 2);
        const QImage picture = host->images.image(k - 1).convertToFormat(QImage::Format_ARGB32);
        int opaque = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const QRgb p = picture.pixel(x, y);
                if (qAlpha(p) != 255)
                    continue;
                ++opaque;
                QCOMPARE(board.pixel(33 * cell.c + x, 33 * cell.r + y) & 0xFFFFFF, p & 0xFFFFFF);
            }
        }
        QVERIFY(opaque > 0);
        // Column 1 lies against the Y axis and the top row against nothing; the inside of
        // the cell's last column and row is white.
        for (int i = 1; i < 32; ++i) {
            QCOMPARE(board.pixel(33 * cell.c + 32, 33 * cell.r + i) & 0xFFFFFF, 0xFFFFFFu);
            QCOMPARE(board.pixel(33 * cell.c + i, 33 * cell.r + 32) & 0xFFFFFF, 0xFFFFFFu);
        }
    }
}

void TestFrmOne::keyboardStartsOnRestart_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("space") << int(Qt::Key_Space);
    QTest::newRow("enter") << int(Qt::Key_Return);
}

// The keyboard is on "Заново" when the window opens; Space or Enter makes a new task.
void TestFrmOne::keyboardStartsOnRestart()
{
    QFETCH(int, key);
    ScriptedRandom random(threePlacements(1));
    open(1, &random);
    QCOMPARE(QApplication::focusWidget(), window->btnRestart());
    grid->setCellText(0, 0, u"4"_qs);
    grid->setCellColor(1, 2, colors::clRed);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(random.seeds, 3);
    QCOMPARE(cellOfPicture(1).c, 1 + 2 % 5);
    QCOMPARE(grid->CellText(0, 0), u"0"_qs);
    QCOMPARE(rowVerdicts(grid), u"WWWWW"_qs);
}

void TestFrmOne::allRightTypedByAChild_data()
{
    picturesDrawnAtTheirCells_data();
}

void TestFrmOne::allRightTypedByAChild()
{
    QFETCH(int, level);
    open(level);
    clickCell(0, 0);
    for (int row = 0; row < frmOne::PictureCount; ++row)
        typeRow(rightX(row), rightY(row));
    for (int row = 0; row < frmOne::PictureCount; ++row) {
        QCOMPARE(grid->CellText(0, row), rightX(row));
        QCOMPARE(grid->CellText(1, row), rightY(row));
    }
    pressCheck();
    QCOMPARE(rowVerdicts(grid), QString(frmOne::PictureCount, u'G'));
    QCOMPARE(host->announcements, QStringList { u"success: Молодец! Все поля заполнены правильно."_qs });
    QVERIFY(boxes.isEmpty());
}

void TestFrmOne::someRowsWrong()
{
    open(1);
    clickCell(0, 0);
    typeRow(rightX(0), rightY(0));
    typeRow(QString::number(frmOne::BoardCols), rightY(1)); // X one past the board
    typeRow(rightX(2), rightY(2));
    typeRow(rightX(3), u"-"_qs + rightY(3)); // Y negated: a whole number, simply wrong
    const bool diagonal = rightY(4) == rightX(4);
    typeRow(diagonal ? u"0"_qs : rightY(4), rightX(4)); // X and Y swapped
    pressCheck();
    // The right half of a row keeps its green and its tick; the row is one error all the same.
    QCOMPARE(rowVerdicts(grid), diagonal ? u"GYGXY"_qs : u"GYGXR"_qs);
    QCOMPARE(host->announcements.size(), 1);
    QVERIFY(host->announcements[0].startsWith(u"failure: Количество ошибок: 3. "_qs));
    if (!diagonal)
        QVERIFY(host->announcements[0].contains(u"У картинки 5 перепутаны X и Y"_qs));
    QVERIFY(boxes.isEmpty());
    // Seen on the table: the right X in green beside its red Y, and the other way round.
    const QImage shown = grid->grab().toImage();
    const auto background = [&](int column, int row) {
        const QRect cell = grid->visualRect(grid->model()->index(row, column));
        return shown.pixel(grid->viewport()->mapTo(grid, cell.topLeft() + QPoint(3, 3))) & 0xFFFFFF;
    };
    QCOMPARE(background(0, 3), toQColor(colors::clGreen).rgb() & 0xFFFFFF);
    QCOMPARE(background(1, 3), toQColor(colors::clRed).rgb() & 0xFFFFFF);
    QCOMPARE(background(0, 1), toQColor(colors::clRed).rgb() & 0xFFFFFF);
    QCOMPARE(background(1, 1), toQColor(colors::clGreen).rgb() & 0xFFFFFF);
}

void TestFrmOne::checkRightAfterOpening()
{
    open(1);
    pressCheck();
    QCOMPARE(rowVerdicts(grid), u"RRRRR"_qs);
    QCOMPARE(
        host->announcements, QStringList { u"failure: Количество ошибок: 5. У картинки 1 строка не заполнена."_qs });
    QVERIFY(boxes.isEmpty());
}

// Letters in Y beside a wrong X are a wrong Y, not filled in: no box, both cells red.
void TestFrmOne::wrongXWithLettersInYRaisesNoBox()
{
    open(1);
    clickCell(0, 0);
    typeRow(u"0"_qs, u"пять"_qs);
    for (int row = 1; row < 5; ++row)
        typeRow(rightX(row), rightY(row));
    QCOMPARE(grid->CellText(1, 0), u"пять"_qs);
    pressCheck();
    QVERIFY(boxes.isEmpty());
    QCOMPARE(rowVerdicts(grid), u"RGGGG"_qs);
    QCOMPARE(
        host->announcements, QStringList { u"failure: Количество ошибок: 1. У картинки 1 строка не заполнена."_qs });
}

// X right and Y empty: the box, owned by the window; the rows before have their
// verdicts, the failing row is red, the rows after turn white instead of keeping an
// earlier check's verdicts; nothing said.
void TestFrmOne::rightXWithEmptyYStopsWithTheBox()
{
    open(1);
    pressCheck(); // every row red
    host->announcements.clear();
    clickCell(0, 3); // row 3: X white, Y still red
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

    clickCell(0, 0);
    typeRow(rightX(0), rightY(0));
    typeText(rightX(1));
    pressEnter();
    QCOMPARE(grid->CurrentColumn(), 1);
    QCOMPARE(grid->CurrentRow(), 1);
    clickCell(1, 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    pressEnter();
    QTRY_COMPARE(grid->CellText(1, 1), QString());

    pressCheck();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].owner, window);
    QCOMPARE(boxes[0].caption, u"Ошибка"_qs);
    QCOMPARE(boxes[0].text, u"Заполни все поля целыми числами - координатами."_qs);
    QVERIFY(host->announcements.isEmpty());
    QCOMPARE(rowVerdicts(grid), u"GRWWW"_qs);
}

// A text typed into the last cell and never committed with Enter is what the check reads.
void TestFrmOne::lastTypedTextSeenWithoutEnter()
{
    open(1);
    clickCell(0, 0);
    for (int row = 0; row < 4; ++row)
        typeRow(rightX(row), rightY(row));
    typeText(rightX(4));
    pressEnter();
    typeText(rightY(4));
    QVERIFY(grid->isEditing());
    pressCheck();
    QCOMPARE(grid->CellText(1, 4), rightY(4));
    QCOMPARE(rowVerdicts(grid), u"GGGGG"_qs);
    QCOMPARE(host->announcements, QStringList { u"success: Молодец! Все поля заполнены правильно."_qs });
}

void TestFrmOne::enterWalksTheTable_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("easy, Enter") << 1 << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("easy, keypad Enter") << 1 << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("normal, Shift+Enter") << 2 << int(Qt::Key_Return) << int(Qt::ShiftModifier);
    QTest::newRow("hard, Ctrl+Alt+Enter") << 3 << int(Qt::Key_Return) << int(Qt::ControlModifier | Qt::AltModifier);
}

// X -> Y of the same row, Y -> X of the next row; from the last row's Y the keyboard
// goes to "Проверка" and the cursor stays on that cell, so the next Enter checks.
void TestFrmOne::enterWalksTheTable()
{
    QFETCH(int, level);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    open(level);
    clickCell(0, 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), grid);
    const int rows = frmOne::PictureCount;
    for (int row = 0; row < rows; ++row) {
        QCOMPARE(grid->CurrentColumn(), 0);
        QCOMPARE(grid->CurrentRow(), row);
        QTest::keyClick(grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(grid->CurrentColumn(), 1);
        QCOMPARE(grid->CurrentRow(), row);
        QTest::keyClick(grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    }
    QCOMPARE(grid->CurrentColumn(), 1);
    QCOMPARE(grid->CurrentRow(), rows - 1);
    QCOMPARE(QApplication::focusWidget(), window->btnCheckErrors());
    QVERIFY(host->announcements.isEmpty());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(host->announcements.size(), 1);
    for (int row = 0; row < rows; ++row)
        QCOMPARE(grid->CellText(0, row), u"0"_qs);
}

void TestFrmOne::cellClickWhitensOnlyThatCell_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("column");
    QTest::newRow("left click on X") << int(Qt::LeftButton) << 0;
    QTest::newRow("right click on Y") << int(Qt::RightButton) << 1;
}

void TestFrmOne::cellClickWhitensOnlyThatCell()
{
    QFETCH(int, button);
    QFETCH(int, column);
    open(1);
    pressCheck();
    QCOMPARE(rowVerdicts(grid), u"RRRRR"_qs);
    clickCell(column, 2, Qt::MouseButton(button));
    QCOMPARE(grid->CellColor(column, 2), colors::clWhite);
    QCOMPARE(grid->CellColor(1 - column, 2), colors::clRed);
    QCOMPARE(rowVerdicts(grid), u"RR?RR"_qs);
    QCOMPARE(grid->isEditing(), button == Qt::LeftButton);
}

// "Заново" after a check: a new placement, every cell "0" and white.
void TestFrmOne::restartAfterCheck()
{
    ScriptedRandom random(threePlacements(2));
    open(2, &random);
    clickCell(0, 0);
    typeRow(rightX(0), rightY(0));
    typeRow(u"abc"_qs, u"1"_qs);
    pressCheck();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(rowVerdicts(grid).left(2), u"GR"_qs);
    const QImage before = window->Image()->canvas().image();

    QTest::mouseClick(window->btnRestart(), Qt::LeftButton);
    QVERIFY(!random.exhausted);
    QCOMPARE(random.remaining(), 0);
    for (int k = 1; k <= 7; ++k) {
        const Cell cell = cellOfPicture(k);
        QCOMPARE(cell.c, 1 + (k - 1 + 2) % 7);
        QCOMPARE(cell.r, k - 1);
    }
    int taken = 0;
    for (const auto& column : frmOne::Board)
        for (const qint32 v : column)
            taken += v != 0;
    QCOMPARE(taken, 7);
    QVERIFY(window->Image()->canvas().image() != before);
    compareFreshTable(grid, 7);
}

// Without a test's handler the box is a real modal one: error icon, caption, text, a
// single OK button, owned by the window.
void TestFrmOne::realErrorBoxIsAnsweredWithOk()
{
    open(1);
    criticalbox::setHandler({});
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString caption;
    QString text;
    QWidget* owner = nullptr;
    int buttons = 0;
    Qt::TextFormat format = Qt::AutoText;
    // Answered from the box's own event loop, once it is there.
    std::function<void()> answer = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            QTimer::singleShot(0, this, answer);
            return;
        }
        icon = box->icon();
        caption = box->windowTitle();
        text = box->text();
        owner = box->parentWidget();
        buttons = int(box->buttons().size());
        format = box->textFormat();
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    };
    QTimer::singleShot(0, this, answer);
    grid->setCellText(0, 0, QString());
    pressCheck();
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(caption, u"Ошибка"_qs);
    QCOMPARE(text, u"Заполни все поля целыми числами - координатами."_qs);
    QCOMPARE(owner, window);
    QCOMPARE(buttons, 1);
    QCOMPARE(format, Qt::PlainText);
    QVERIFY(!QApplication::activeModalWidget());
}

void TestFrmOne::keyboardOnlyRound_data()
{
    picturesDrawnAtTheirCells_data();
}

// From the first key to the praise with the keyboard alone: the keyboard starts on
// "Заново", two Tabs reach the table's first X, one Enter after each number, and from
// the last Y the keyboard is on "Проверка", where Enter checks.
void TestFrmOne::keyboardOnlyRound()
{
    QFETCH(int, level);
    open(level);
    QStringList keys;
    const auto key = [&keys](int k) {
        QWidget* target = QApplication::focusWidget();
        QVERIFY(target);
        QTest::keyClick(target, Qt::Key(k));
        keys << QKeySequence(k).toString();
    };
    QCOMPARE(QApplication::focusWidget(), window->btnRestart());
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), grid);
    QCOMPARE(grid->CurrentColumn(), 0);
    QCOMPARE(grid->CurrentRow(), 0);
    for (int row = 0; row < frmOne::PictureCount; ++row) {
        key(Qt::Key_0 + rightX(row).toInt());
        key(Qt::Key_Return);
        key(Qt::Key_0 + rightY(row).toInt());
        key(Qt::Key_Return);
    }
    QCOMPARE(QApplication::focusWidget(), window->btnCheckErrors());
    key(Qt::Key_Return);
    QCOMPARE(rowVerdicts(grid), QString(frmOne::PictureCount, u'G'));
    QCOMPARE(host->announcements, QStringList { u"success: Молодец! Все поля заполнены правильно."_qs });
    const QString shots = qEnvironmentVariable("KLETOMIR_SHOTS_DIR");
    if (!shots.isEmpty()) {
        QFile out(shots + QStringLiteral("/keys-entry-level%1.txt").arg(level));
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Text));
        out.write(keys.join(QLatin1Char(' ')).toUtf8() + '\n');
    }
}

void TestFrmOne::cellsReachedByKeyboardTakeWholeNumbers_data()
{
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::newRow("two digits") << u"12"_qs << u"10"_qs;
    QTest::newRow("a sign") << u"-3"_qs << u"+4"_qs;
    QTest::newRow("a leading zero") << u"03"_qs << u"007"_qs;
    QTest::newRow("one digit") << u"5"_qs << u"2"_qs;
}

// Tab, Tab from «Заново» onto the first X, then the keys of a number one after the
// other: the cell takes the whole number, as after a click, and so does the Y that
// Enter moves on to.
void TestFrmOne::cellsReachedByKeyboardTakeWholeNumbers()
{
    QFETCH(QString, x);
    QFETCH(QString, y);
    open(1);
    QCOMPARE(QApplication::focusWidget(), window->btnRestart());
    QTest::keyClick(window->btnRestart(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), grid);
    typeRow(x, y);
    QCOMPARE(grid->CellText(0, 0), x);
    QCOMPARE(grid->CellText(1, 0), y);
    QCOMPARE(grid->CurrentRow(), 1);
}

// An editor opened by typing whitens its cell, as a click does; the row's other cell
// keeps its verdict.
void TestFrmOne::typingWhitensItsCell()
{
    open(1);
    pressCheck();
    QCOMPARE(rowVerdicts(grid), u"RRRRR"_qs);
    grid->setFocus();
    grid->MoveCursor(1, 2);
    QTest::keyClick(grid, Qt::Key_3);
    QVERIFY(grid->isEditing());
    QCOMPARE(grid->CellColor(1, 2), colors::clWhite);
    QCOMPARE(grid->CellColor(0, 2), colors::clRed);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    QCOMPARE(editor->palette().color(QPalette::Base), QColor(Qt::white));
}

// After a check the pictures of the wrong rows are framed red on the board, over the
// drawing; the next change of the table takes the frames away. A check stopped by a
// text that is no number frames the rows found wrong up to there.
void TestFrmOne::mistakesFramedUntilTheTableChanges()
{
    ScriptedRandom random(threePlacements(1));
    open(1, &random);
    clickCell(0, 0);
    typeRow(rightX(0), rightY(0));
    typeRow(rightX(1), u"9"_qs);
    typeRow(rightX(2), rightY(2));
    const QImage drawn = window->Image()->canvas().image();
    pressCheck();
    QCOMPARE(rowVerdicts(grid), u"GXGRR"_qs);
    QCOMPARE(window->mistakes(), (QVector<Cell> { cellOfPicture(2), cellOfPicture(4), cellOfPicture(5) }));
    QCOMPARE(window->Image()->canvas().image(), drawn);
    const QImage shown = window->Image()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const Cell two = cellOfPicture(2);
    QCOMPARE(shown.pixel(33 * two.c, 33 * two.r + 16), overlay::MistakeColor.rgb());
    QCOMPARE(shown.pixel(33 * two.c + 33, 33 * two.r + 16), overlay::MistakeColor.rgb());
    const Cell one = cellOfPicture(1);
    QCOMPARE(shown.pixel(33 * one.c + 33, 33 * one.r + 16), drawn.pixel(33 * one.c + 33, 33 * one.r + 16));

    clickCell(1, 1);
    QVERIFY(window->mistakes().isEmpty());
    QVERIFY(window->Image()->overlayShapes().isEmpty());

    // Stopped at row 3 by letters: rows 1 and 3 framed, the rows after white.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    grid->setCellText(0, 3, u"abc"_qs);
    pressCheck();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(rowVerdicts(grid), u"GXGRW"_qs);
    QCOMPARE(window->mistakes(), (QVector<Cell> { cellOfPicture(2), cellOfPicture(4) }));
    QTest::mouseClick(window->btnRestart(), Qt::LeftButton);
    QVERIFY(window->mistakes().isEmpty());
}

void TestFrmOne::wrongAnswerPointsWithAPaleCopy_data()
{
    QTest::addColumn<QString>("event");
    QTest::newRow("a click on a cell clears it") << u"click"_qs;
    QTest::newRow("typing into a cell clears it") << u"type"_qs;
    QTest::newRow("«Заново» clears it") << u"restart"_qs;
}

// After a check, a wrong pair that names an empty cell of the board shows a pale copy of
// its picture there, over the drawing: a third of the way from the board to the picture.
// A pair naming a cell that holds another picture, one off the board and an untouched
// row show nothing. The copy goes with the red frames.
void TestFrmOne::wrongAnswerPointsWithAPaleCopy()
{
    QFETCH(QString, event);
    // Picture k stands at X = 1 + k % 5, Y = 6 - k: (2, 5), (3, 4), (4, 3), (5, 2), (1, 1).
    ScriptedRandom random(threePlacements(1));
    open(1, &random);
    clickCell(0, 0);
    typeRow(u"5"_qs, u"2"_qs); // swapped: picture 4 stands there
    typeRow(u"3"_qs, u"3"_qs); // one off: an empty cell
    typeRow(u"4"_qs, u"6"_qs); // one off, above the board
    typeRow(u"1"_qs, u"1"_qs); // picture 5 stands there
    const QImage drawn = window->Image()->canvas().image().convertToFormat(QImage::Format_ARGB32);
    pressCheck();
    QCOMPARE(rowVerdicts(grid), u"RXXRR"_qs);

    const Cell named { 3, 2 };
    QCOMPARE(window->pointedCells().size(), 1);
    QCOMPARE(window->pointedCells()[0].cell, named);
    QCOMPARE(window->Image()->canvas().image().convertToFormat(QImage::Format_ARGB32), drawn);
    const QImage picture = host->images.image(1).convertToFormat(QImage::Format_ARGB32);
    const auto shownBoard = [this] { return window->Image()->grab().toImage().convertToFormat(QImage::Format_ARGB32); };
    const QImage shown = shownBoard();
    int pale = 0;
    int farFromPicture = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QPoint at(33 * named.c + x, 33 * named.r + y);
            const QRgb under = drawn.pixel(at);
            const QRgb full = picture.pixel(x, y);
            const double a = qAlpha(full) / 255.0 / 3.0;
            const auto channel = [&](int (*of)(QRgb)) { return of(under) * (1 - a) + of(full) * a; };
            const QRgb got = shown.pixel(at);
            // The red frame of a neighbour's picture lies over the shared grid line.
            if (got == overlay::MistakeColor.rgb())
                continue;
            const QString where = QStringLiteral("(%1, %2)").arg(x).arg(y);
            QVERIFY2(std::abs(qRed(got) - channel(qRed)) <= 2, qPrintable(where));
            QVERIFY2(std::abs(qGreen(got) - channel(qGreen)) <= 2, qPrintable(where));
            QVERIFY2(std::abs(qBlue(got) - channel(qBlue)) <= 2, qPrintable(where));
            if (qAbs(qGray(got) - qGray(under)) >= 10)
                ++pale;
            if (qAlpha(full) == 255 && qAbs(qGray(got) - qGray(full)) >= 40)
                ++farFromPicture;
        }
    }
    // There, and plainly not the picture itself.
    QVERIFY2(pale >= 100, qPrintable(QString::number(pale)));
    QVERIFY2(farFromPicture >= 100, qPrintable(QString::number(farFromPicture)));
    // Nowhere else but the red frames of the wrong rows' pictures.
    int changedElsewhere = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (!QRect(33 * named.c, 33 * named.r, 32, 32).contains(x, y) && shown.pixel(x, y) != drawn.pixel(x, y)
                && shown.pixel(x, y) != overlay::MistakeColor.rgb())
                ++changedElsewhere;
    QCOMPARE(changedElsewhere, 0);

    if (event == u"click") {
        clickCell(0, 4);
    } else if (event == u"type") {
        grid->MoveCursor(1, 4);
        grid->setFocus();
        typeText(u"2"_qs);
    } else {
        QTest::mouseClick(window->btnRestart(), Qt::LeftButton);
    }
    QVERIFY(window->pointedCells().isEmpty());
    QVERIFY(window->mistakes().isEmpty());
    QVERIFY(window->Image()->overlayShapes().isEmpty());
    const QImage after = shownBoard();
    const QImage now = window->Image()->canvas().image().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(after.copy(33 * named.c, 33 * named.r, 32, 32), now.copy(33 * named.c, 33 * named.r, 32, 32));
}

// The balloon keeps the count first, exactly, then names the most telling mistakes, and
// says them too.
void TestFrmOne::balloonNamesTheMistakes()
{
    // Picture k stands at X = 1 + k % 5, Y = 6 - k: (2, 5), (3, 4), (4, 3), (5, 2), (1, 1).
    ScriptedRandom random(threePlacements(1));
    open(1, &random);
    const QStringList answers { u"5"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"4"_qs, u"4"_qs, u"5"_qs, u"2"_qs, u"1"_qs,
        u"5"_qs };
    for (int i = 0; i < answers.size(); ++i)
        grid->setCellText(i % 2, i / 2, answers[i]);
    pressCheck();
    QCOMPARE(rowVerdicts(grid), u"RGXGX"_qs);
    QCOMPARE(host->announcements,
        QStringList { u"failure: Количество ошибок: 3. У картинки 1 перепутаны X и Y. "
                      u"У картинки 5 Y считают снизу."_qs });
    QCOMPARE(host->lastSpoken,
        u"Три ошибки. У картинки один перепутаны икс и игрек. У картинки пять игрек считают снизу."_qs);
}

void TestFrmOne::patternRuleBeforeTheNextTask_data()
{
    QTest::addColumn<bool>("fromTop");
    QTest::newRow("X and Y swapped twice") << false;
    QTest::newRow("Y from the top twice") << true;
}

// The same persistent mistake in two checks in a row: the next new task begins with the
// rule, in a passing hint, once.
void TestFrmOne::patternRuleBeforeTheNextTask()
{
    QFETCH(bool, fromTop);
    open(1);
    const auto wrongCheck = [&] {
        for (int row = 0; row < 5; ++row) {
            const int x = rightX(row).toInt();
            const int y = rightY(row).toInt();
            // The middle row is its own mirror, the diagonal its own swap.
            if (fromTop ? y == 3 : x == y)
                continue;
            grid->setCellText(0, row, QString::number(fromTop ? x : y));
            grid->setCellText(1, row, QString::number(fromTop ? 6 - y : x));
            pressCheck();
            return;
        }
        QFAIL("no row to make the mistake in");
    };
    wrongCheck();
    QVERIFY(host->lastText.contains(fromTop ? u"Y считают снизу"_qs : u"перепутаны X и Y"_qs));
    QTest::mouseClick(window->btnRestart(), Qt::LeftButton);
    QVERIFY(host->tips.isEmpty());
    wrongCheck();
    QVERIFY(host->tips.isEmpty());
    QTest::mouseClick(window->btnRestart(), Qt::LeftButton);
    const Phrase rule = fromTop ? texts::ruleForFromTop() : texts::ruleForSwapped();
    QCOMPARE(host->tips, QStringList { rule.written });
    QVERIFY(rule.written.contains(u"X"_qs) || fromTop);
    QTest::mouseClick(window->btnRestart(), Qt::LeftButton);
    QCOMPARE(host->tips.size(), 1);
}

void TestFrmOne::streakInvitesToAHarderLevel_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("added");
    QTest::newRow("easy: an invitation") << 1 << texts::tryHarderLevel().written;
    QTest::newRow("hard: praise only") << 3 << texts::streakAtHardest().written;
}

// Three checks without an error in a row at one level, across windows: the praise,
// exactly, and then the invitation; once in the run for that level.
void TestFrmOne::streakInvitesToAHarderLevel()
{
    QFETCH(int, level);
    QFETCH(QString, added);
    const auto rightCheck = [this] {
        for (int row = 0; row < frmOne::PictureCount; ++row) {
            grid->setCellText(0, row, rightX(row));
            grid->setCellText(1, row, rightY(row));
        }
        pressCheck();
    };
    const QString praise = u"success: Молодец! Все поля заполнены правильно."_qs;
    open(level);
    rightCheck();
    rightCheck();
    // The window closed and another opened: the row goes on.
    delete window;
    open(level);
    rightCheck();
    QCOMPARE(host->announcements, (QStringList { praise, praise, praise + u" "_qs + added }));
    QVERIFY(added.contains(u"без ошибок"_qs));
    QCOMPARE(added.contains(u"«Сложность»"_qs), level < 3);
    rightCheck();
    rightCheck();
    rightCheck();
    QCOMPARE(host->announcements.mid(3), (QStringList { praise, praise, praise }));
}

QTEST_MAIN(TestFrmOne)
#include "tst_frmone.moc"
