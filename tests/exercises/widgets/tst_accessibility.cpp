#include "coordtable.h"
#include "fakemenuhost.h"
#include "frmOne.h"
#include "frmTwo.h"
#include "imagecontrol.h"
#include "scriptedrandom.h"
#include "tcolor.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

// What a screen reader finds in the exercise windows: the board and the strip, which
// the game paints itself, as lists of named items; the table's cells with their verdicts.
namespace
{

const QStringList PictureNames { u"яблоко"_qs, u"солнце"_qs, u"рыбка"_qs, u"машина"_qs, u"цветок"_qs, u"дерево"_qs,
    u"домик"_qs, u"мяч"_qs, u"звезда"_qs };

QAccessibleInterface* accessibleOf(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

QStringList childNames(QWidget* widget)
{
    QStringList names;
    QAccessibleInterface* list = accessibleOf(widget);
    for (int i = 0; i < list->childCount(); ++i)
        names << list->child(i)->text(QAccessible::Name);
    return names;
}

enum class Flag { Focused, Selected };
// The names of the items in the given state.
QStringList namesWhere(QWidget* widget, Flag flag)
{
    QStringList names;
    QAccessibleInterface* list = accessibleOf(widget);
    for (int i = 0; i < list->childCount(); ++i) {
        const QAccessible::State st = list->child(i)->state();
        if (flag == Flag::Focused ? st.focused : st.selected)
            names << list->child(i)->text(QAccessible::Name);
    }
    return names;
}

QString coords(int x, int y)
{
    return u"икс %1, игрек %2"_qs.arg(x).arg(y);
}

// A picture-placement window at a level, active, driven as a child drives it.
struct Placement {
    explicit Placement(int level)
    {
        host.currentLevel = level;
        window = new TfTwo(host);
        window->show();
        QApplication::setActiveWindow(window);
        if (!QTest::qWaitForWindowActive(window))
            qWarning("window did not become active");
    }
    ~Placement() { delete window.data(); }

    QPoint cellCentre(int x, int y) const { return QPoint(33 * x + 16, 33 * (frmTwo::BoardRows - 1 - y) + 16); }
    QPair<int, int> pair(int row) const
    {
        return { window->GridInput()->CellText(0, row).toInt(), window->GridInput()->CellText(1, row).toInt() };
    }
    void put(int k, QPair<int, int> at)
    {
        QTest::mousePress(window->ImageR(), Qt::LeftButton, {}, QPoint(16, 33 * (k - 1) + 10));
        QTest::mousePress(window->Image(), Qt::LeftButton, {}, cellCentre(at.first, at.second));
    }
    void key(int key) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(key)); }

    FakeMenuHost host;
    QPointer<TfTwo> window;
};

}

class TestAccessibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { frmTwo::SelectedPicture = 0; }

    void stripPlacesSayPictureBoardAndChoice_data();
    void stripPlacesSayPictureBoardAndChoice();
    void boardSaysItsPicturesAndTheKeyboardsCell();
    void boardSaysTheFramedMistakesAfterACheck();
    void entryBoardSaysPicturesMistakesAndPaleCopies();
    void checkedCellsSayTheirVerdict();
};

void TestAccessibility::stripPlacesSayPictureBoardAndChoice_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("easy") << 1;
    QTest::newRow("normal") << 2;
    QTest::newRow("hard") << 3;
}

// Each strip place is a list item named with its digit and its picture, whether that
// picture stands on the board and whether it is the chosen one; the chosen one is
// also selected, the only one.
void TestAccessibility::stripPlacesSayPictureBoardAndChoice()
{
    QFETCH(int, level);
    Placement round(level);
    QWidget* strip = round.window->ImageR();
    QAccessibleInterface* list = accessibleOf(strip);
    QVERIFY(list);
    QCOMPARE(list->role(), QAccessible::List);
    QCOMPARE(list->text(QAccessible::Name), u"Картинки"_qs);
    const int pictures = level * 2 + 3;
    QCOMPARE(list->childCount(), pictures);
    for (int place = 0; place < pictures; ++place) {
        QAccessibleInterface* item = list->child(place);
        QCOMPARE(item->role(), QAccessible::ListItem);
        QCOMPARE(
            item->text(QAccessible::Name), u"Картинка %1 — %2, не на доске"_qs.arg(place + 1).arg(PictureNames[place]));
        QCOMPARE(item->parent(), list);
        QCOMPARE(list->indexOfChild(item), place);
    }
    QVERIFY(namesWhere(strip, Flag::Selected).isEmpty());

    // Picture 2 on its cell, then the last one chosen by its digit key.
    round.put(2, round.pair(1));
    round.key(Qt::Key_0 + pictures);
    QCOMPARE(list->child(1)->text(QAccessible::Name), u"Картинка 2 — солнце, на доске"_qs);
    const QString last = u"Картинка %1 — %2, не на доске, выбрана"_qs.arg(pictures).arg(PictureNames[pictures - 1]);
    QCOMPARE(list->child(pictures - 1)->text(QAccessible::Name), last);
    QCOMPARE(namesWhere(strip, Flag::Selected), QStringList { last });
    // The reader finds the place under a point of the screen, as the child's finger would.
    const QPoint third = strip->mapToGlobal(QPoint(16, 33 * 2 + 16));
    QCOMPARE(list->childAt(third.x(), third.y()), list->child(2));
    QCOMPARE(list->child(2)->rect(), QRect(strip->mapToGlobal(QPoint(0, 66)), QSize(33, 34)));

    // The chosen picture goes on the board and stays chosen; "Сброс" takes it off.
    round.put(pictures, round.pair(pictures - 1));
    QCOMPARE(list->child(pictures - 1)->text(QAccessible::Name),
        u"Картинка %1 — %2, на доске, выбрана"_qs.arg(pictures).arg(PictureNames[pictures - 1]));
    QTest::mouseClick(round.window->btnReset(), Qt::LeftButton);
    QCOMPARE(list->child(1)->text(QAccessible::Name), u"Картинка 2 — солнце, не на доске"_qs);
}

// The board is a list of the pictures standing on it, each with its cell; while it has
// the keyboard its framed cell is the focused item, an item of its own where it is empty.
void TestAccessibility::boardSaysItsPicturesAndTheKeyboardsCell()
{
    Placement round(1);
    QWidget* board = round.window->Image();
    QVERIFY(board->hasFocus());
    QAccessibleInterface* list = accessibleOf(board);
    QCOMPARE(list->role(), QAccessible::List);
    QCOMPARE(list->text(QAccessible::Name), u"Доска"_qs);
    QCOMPARE(childNames(board), QStringList { coords(1, 1) + u", пусто"_qs });
    QCOMPARE(namesWhere(board, Flag::Focused), QStringList { coords(1, 1) + u", пусто"_qs });
    QCOMPARE(list->focusChild(), list->child(0));

    // Picture 3 chosen by its key and put on (2, 3) by the arrows and Space.
    round.key(Qt::Key_3);
    round.key(Qt::Key_Right);
    round.key(Qt::Key_Up);
    round.key(Qt::Key_Up);
    round.key(Qt::Key_Space);
    QCOMPARE(childNames(board), QStringList { u"рыбка, "_qs + coords(2, 3) });
    QCOMPARE(namesWhere(board, Flag::Focused), QStringList { u"рыбка, "_qs + coords(2, 3) });
    QCOMPARE(
        list->child(0)->rect(), QRect(board->mapToGlobal(QPoint(66, 33 * (frmTwo::BoardRows - 4))), QSize(34, 34)));

    // Picture 1 put with the mouse on (4, 1); pictures are listed in their order.
    QTest::mousePress(round.window->ImageR(), Qt::LeftButton, {}, QPoint(16, 10));
    QTest::mousePress(board, Qt::LeftButton, {}, round.cellCentre(4, 1));
    QCOMPARE(childNames(board), (QStringList { u"яблоко, "_qs + coords(4, 1), u"рыбка, "_qs + coords(2, 3) }));
    QCOMPARE(namesWhere(board, Flag::Focused), QStringList { u"яблоко, "_qs + coords(4, 1) });

    // Off the board the keyboard's cell is neither framed nor heard; the pictures stay.
    round.key(Qt::Key_Tab);
    QVERIFY(!board->hasFocus());
    QCOMPARE(childNames(board), (QStringList { u"яблоко, "_qs + coords(4, 1), u"рыбка, "_qs + coords(2, 3) }));
    QVERIFY(namesWhere(board, Flag::Focused).isEmpty());
    QCOMPARE(list->indexOfChild(list->focusChild()), -1);
    // A right press erases: the picture is gone from what the reader hears.
    QTest::mousePress(board, Qt::RightButton, {}, round.cellCentre(2, 3));
    QCOMPARE(childNames(board).mid(0, 1), QStringList { u"яблоко, "_qs + coords(4, 1) });
    QVERIFY(!childNames(board).join(u'|').contains(u"рыбка"_qs));
}

// After a check the pictures framed red say so; the words go with the frames.
void TestAccessibility::boardSaysTheFramedMistakesAfterACheck()
{
    Placement round(1);
    round.put(1, round.pair(0));
    round.put(2, round.pair(0)); // over picture 1: both rows wrong, 2 on 1's cell
    round.put(3, round.pair(2));
    QTest::mouseClick(round.window->btnCheckErrors(), Qt::LeftButton);
    QWidget* board = round.window->Image();
    const QPair<int, int> first = round.pair(0);
    const QPair<int, int> third = round.pair(2);
    QCOMPARE(childNames(board),
        (QStringList { u"солнце, "_qs + coords(first.first, first.second) + u", ошибка"_qs,
            u"рыбка, "_qs + coords(third.first, third.second) }));

    // A change of the board takes the frames away, and their words.
    QTest::mousePress(board, Qt::RightButton, {}, round.cellCentre(third.first, third.second));
    QCOMPARE(childNames(board).value(0), u"солнце, "_qs + coords(first.first, first.second));
}

// In coordinate entry the board lists the task's pictures with their cells; after a
// check a wrong row's picture says «ошибка», and a pale copy where the answer points
// says whose answer it is.
void TestAccessibility::entryBoardSaysPicturesMistakesAndPaleCopies()
{
    // Picture k stands at column k, row k - 1 from the top: X k, Y 6 - k at level 1.
    QVector<int> script;
    for (int p = 0; p < 3; ++p)
        for (int k = 1; k <= 5; ++k)
            script << k << k - 1;
    ScriptedRandom random(script);
    frmOne::taskRandom.replace(&random);
    FakeMenuHost host;
    host.currentLevel = 1;
    auto* window = new TfOne(host);
    window->show();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    QWidget* board = window->Image();
    QStringList pictures;
    for (int k = 1; k <= 5; ++k)
        pictures << PictureNames[k - 1] + u", "_qs + coords(k, 6 - k);
    QCOMPARE(childNames(board), pictures);
    QCOMPARE(childNames(window->ImageR()),
        (QStringList { u"Картинка 1 — яблоко"_qs, u"Картинка 2 — солнце"_qs, u"Картинка 3 — рыбка"_qs,
            u"Картинка 4 — машина"_qs, u"Картинка 5 — цветок"_qs }));

    // Every row right but the first, which names the empty cell (1, 1).
    CoordTable* grid = window->GridInput();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
    for (int row = 0; row < 5; ++row) {
        for (const int value : { row == 0 ? 1 : row + 1, row == 0 ? 1 : 5 - row }) {
            for (const QChar ch : QString::number(value))
                QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
    }
    QTest::mouseClick(window->btnCheckErrors(), Qt::LeftButton);
    QStringList checked = pictures;
    checked[0] += u", ошибка"_qs;
    checked << coords(1, 1) + u", сюда показывает ответ к картинке 1"_qs;
    QCOMPARE(childNames(board), checked);

    // "Заново" clears the marks and what they said.
    QTest::mouseClick(window->btnRestart(), Qt::LeftButton);
    QCOMPARE(childNames(board).size(), 5);
    QVERIFY(!childNames(board).join(u'|').contains(u"ошибка"_qs));
    delete window;
    frmOne::taskRandom.replace(nullptr);
}

// The table's cells say their verdict beside their text, as their colour and mark show
// it; a cell whitened by a click says its text alone.
void TestAccessibility::checkedCellsSayTheirVerdict()
{
    Placement round(1);
    round.put(1, round.pair(2));
    round.put(2, round.pair(1));
    QTest::mouseClick(round.window->btnCheckErrors(), Qt::LeftButton);
    QAccessibleInterface* table = accessibleOf(round.window->GridInput());
    QVERIFY(table && table->tableInterface());
    const auto cellName
        = [&](int row, int column) { return table->tableInterface()->cellAt(row, column)->text(QAccessible::Name); };
    const QString x0 = QString::number(round.pair(0).first);
    const QString x1 = QString::number(round.pair(1).first);
    QCOMPARE(cellName(0, 0), x0 + u", неверно"_qs);
    QCOMPARE(cellName(1, 0), x1 + u", верно"_qs);
    QCOMPARE(table->tableInterface()->cellAt(1, 0)->role(), QAccessible::Cell);
    // The axes' letters over the columns and beside the table are heard as words.
    QStringList headers;
    for (int i = 0; i < table->childCount(); ++i)
        if (table->child(i)->role() == QAccessible::ColumnHeader)
            headers << table->child(i)->text(QAccessible::Name);
    QCOMPARE(headers, (QStringList { u"икс"_qs, u"игрек"_qs }));
    QCOMPARE(accessibleOf(round.window->lblX())->text(QAccessible::Name), u"икс"_qs);
    QCOMPARE(accessibleOf(round.window->lblY())->text(QAccessible::Name), u"игрек"_qs);
    QCOMPARE(round.window->lblX()->text(), u"X"_qs);
    // Moving picture 2 off its cell takes its row's verdict away.
    QTest::mousePress(
        round.window->Image(), Qt::RightButton, {}, round.cellCentre(round.pair(1).first, round.pair(1).second));
    QCOMPARE(cellName(1, 0), x1);
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
