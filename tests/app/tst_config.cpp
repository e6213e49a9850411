#include "boardstate.h"
#include "coordtable.h"
#include "criticalbox.h"
#include "focusmarks.h"
#include "fontfaces.h"
#include "fonts.h"
#include "frmConfig.h"
#include "frmMain.h"
#include "frmOne.h"
#include "frmTwo.h"
#include "imagecontrol.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <functional>
#include <memory>

namespace
{

// Runs `act` one turn of the event loop after `widget` has been shown.
class WhenShown : public QObject
{
public:
    // The hook must be alive when the widget is shown and until the queued action has run. It is
    // the timer's context object, so destroying it earlier drops the action.
    WhenShown(QWidget* widget, std::function<void()> act)
        : m_act(std::move(act))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The show event arrives before exec() has entered its own loop. The zero timer puts the
        // action off until that loop is running, so the action can click in the dialog and close
        // it.
        if (event->type() == QEvent::Show && m_act) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [act = std::move(m_act)] { act(); });
            // A moved-from std::function is left in an unspecified state. Clearing it makes the
            // m_act test above false, so the action runs once even if the widget is shown again.
            m_act = nullptr;
        }
        // False lets the event go on to the widget, which still handles its own showing.
        return false;
    }

private:
    std::function<void()> m_act;
};

// Runs `act` one turn of the event loop after the first difficulty dialog,
// whichever it is, has been shown.
class WhenAnyDialogShown : public QObject
{
public:
    explicit WhenAnyDialogShown(std::function<void(TfConfig*)> act)
        : m_act(std::move(act))
    {
        // The dialog does not exist yet when this hook is made, so there is no object to watch.
        // The filter sees the events of the whole application and picks the dialog out by its
        // type.
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<TfConfig*>(watched);
        if (dialog && event->type() == QEvent::Show && m_act) {
            // The filter stays installed until the hook is destroyed, but with m_act empty later
            // showings pass through untouched. The dialog pointer is captured as it is, so the
            // dialog must still exist one event loop turn later.
            QTimer::singleShot(0, this, [dialog, act = std::move(m_act)] { act(dialog); });
            m_act = nullptr;
        }
        return false;
    }

private:
    std::function<void(TfConfig*)> m_act;
};

struct ModalRun {
    // Whether the dialog was still open when `drive` had finished.
    bool stayedOpen = false;
    // Neither Rejected (0) nor Accepted (1), so a value that exec() never set can be told apart.
    int result = -1;
};

// Shows the dialog modally and lets `drive` act in it as a child would.
// Whatever `drive` does, or fails to do, the dialog is closed afterwards.
ModalRun runModal(TfConfig& dialog, const std::function<void()>& drive)
{
    ModalRun run;
    // The lambda works on locals by reference, which holds because exec() below does not return
    // before the dialog is closed. A QVERIFY failing inside `drive` returns from `drive` alone, so
    // the closing steps here still run.
    WhenShown hook(&dialog, [&] {
        drive();
        // Read before the reject() below, which would otherwise hide whether `drive` itself had
        // closed the dialog.
        run.stayedOpen = dialog.isVisible();
        if (dialog.isVisible())
            dialog.reject();
    });
    run.result = dialog.exec();
    return run;
}

bool activate(QWidget* window)
{
    // Key events and focus checks need an active window. The result is false if activation does
    // not come within the default timeout.
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

QRadioButton* buttonOf(const TfConfig& dialog, int level)
{
    const QList<QRadioButton*> all { dialog.rdEasy(), dialog.rdNormal(), dialog.rdHard() };
    // Levels count from 1 and the list from 0, so level 3 gives index 2, the hard button. value()
    // returns a null pointer for a level outside 1 to 3 instead of asserting.
    return all.value(level - 1);
}

void clickOn(QRadioButton* button)
{
    // On the round indicator, which is always part of the button's hit area.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(7, button->height() / 2));
}

// A click that goes through the window system, as a real one does, so that
// a window blocked by a modal dialog does not receive it.
void clickThroughWindow(QWidget* widget)
{
    // The event is sent to the native window, so the widget's centre has to be expressed in that
    // window's coordinates. The window must have been shown already, or windowHandle() may be
    // null.
    QWidget* window = widget->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, widget->rect().center()));
}

int pixelsOf(const QImage& image, const QRect& area, const QColor& colour)
{
    int count = 0;
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence the
    // inclusive bounds. Only exact colour matches count, so the blended pixels at the edges of
    // smoothed letters are left out.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == colour)
                ++count;
    return count;
}

}

class TestConfig : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_startDir;

    // The start-up pair: the main menu, then the dialog created hidden for it.
    struct App {
        // Declared before the dialog so that it is destroyed after it, because the dialog holds a
        // pointer to this menu's Level. Both live on the heap, so that pointer stays valid when
        // App is moved.
        std::unique_ptr<TfMain> menu;
        std::unique_ptr<TfConfig> dialog;
    };
    App start()
    {
        App app;
        app.menu = std::make_unique<TfMain>();
        // The menu is passed along but does not become the parent widget, as descriptionAndStart
        // checks, so the unique_ptr is what owns the dialog.
        app.dialog = std::make_unique<TfConfig>(&app.menu->Level, app.menu.get());
        return app;
    }

    // Brings the dialog to the given level by choosing it as a child would.
    void reach(TfConfig& dialog, int level)
    {
        // A new dialog has easy checked, and clicking the checked button would not close it. The
        // call therefore expects a dialog still at level 1 and does not bring one back from a
        // higher level.
        if (level == 1)
            return;
        runModal(dialog, [&] { clickOn(buttonOf(dialog, level)); });
    }

private Q_SLOTS:
    void initTestCase()
    {
        QApplication::setApplicationName(u"Клетомир"_qs);
        installFontSubstitutes();
        m_startDir = QDir::currentPath();
        // No bg.dat here: the menu comes up without its picture, which these tests do not need.
        QVERIFY(QDir::setCurrent(m_dir.path()));
        criticalbox::setHandler([](QWidget*, const QString&, const QString&) {});
    }

    void cleanupTestCase()
    {
        criticalbox::setHandler({});
        QDir::setCurrent(m_startDir);
    }

    void descriptionAndStart()
    {
        App app = start();
        TfConfig& d = *app.dialog;
        QVERIFY(!d.isVisible());
        QVERIFY(!d.parentWidget());
        QCOMPARE(app.menu->Level, 1);
        QCOMPARE(d.checkedButton(), d.rdEasy());

        QCOMPARE(d.windowTitle(), u"Сложность"_qs);
        // As wide as the caption needs, never narrower than written; as high as written.
        const QSize size(
            dialogClientWidth(127, QFontMetrics(d.font()).horizontalAdvance(d.windowTitle()), CaptionButtonsRoom), 101);
        QVERIFY2(size.width() > 127, "the caption fits in the written width: the widening is not exercised");
        QCOMPARE(d.size(), size);
        QCOMPARE(d.minimumSize(), size);
        QCOMPARE(d.maximumSize(), size);
        QCOMPARE(d.windowType(), Qt::Dialog);
        QVERIFY(d.windowFlags() & Qt::WindowTitleHint);
        QVERIFY(d.windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!(d.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(!(d.windowFlags() & Qt::WindowContextHelpButtonHint));
        QCOMPARE(d.palette().color(QPalette::Window), d.palette().color(QPalette::Button));

        const QList<QRadioButton*> buttons { d.rdEasy(), d.rdNormal(), d.rdHard() };
        const QStringList captions { u"Легко"_qs, u"Нормально"_qs, u"Трудно"_qs };
        const QList<QColor> colours { QColor(0, 128, 0), QColor(255, 128, 0), QColor(255, 0, 0) };
        const QList<int> tops { 8, 40, 72 };
        for (int i = 0; i < buttons.size(); ++i) {
            QRadioButton* b = buttons[i];
            QCOMPARE(b->parentWidget(), &d);
            QCOMPARE(b->geometry(), QRect(8, tops[i], 113, 17));
            QCOMPARE(b->text(), captions[i]);
            QVERIFY(!b->text().contains(u'&'));
            QCOMPARE(b->isChecked(), i == 0);
            QVERIFY(b->autoExclusive());
            // Arial, asked for by the face installed for it, so Qt finds it without a search.
            QCOMPARE(b->font().families().last(), u"Arial"_qs);
            QCOMPARE(b->font().family(), installedFace(u"Arial"_qs));
            QCOMPARE(b->font().pixelSize(), 16);
            QVERIFY(b->font().bold());
            QCOMPARE(b->palette().color(QPalette::WindowText), colours[i]);
        }
        QCOMPARE(d.rdEasy()->nextInFocusChain(), d.rdNormal());
        QCOMPARE(d.rdNormal()->nextInFocusChain(), d.rdHard());

        // The captions are drawn in their colours on the button face.
        const QImage shot = d.grab().toImage();
        const QColor face = d.palette().color(QPalette::Button);
        for (int i = 0; i < buttons.size(); ++i) {
            QVERIFY2(pixelsOf(shot, buttons[i]->geometry(), colours[i]) > 20, qPrintable(captions[i]));
            for (int j = 0; j < buttons.size(); ++j)
                if (j != i)
                    QCOMPARE(pixelsOf(shot, buttons[i]->geometry(), colours[j]), 0);
        }
        QCOMPARE(shot.pixelColor(2, 98), face);
        QCOMPARE(shot.pixelColor(124, 30), face);
        QCOMPARE(shot.pixelColor(d.width() - 3, 30), face);
    }

    void clientWidth_data()
    {
        QTest::addColumn<int>("textWidth");
        QTest::addColumn<int>("room");
        QTest::addColumn<int>("width");
        const int frame = CaptionButtonsRoom;
        const int own = OwnDecorationRoom;
        QTest::newRow("no caption keeps the written width") << 0 << frame << 127;
        QTest::newRow("a short caption keeps it") << 7 << frame << 127;
        QTest::newRow("the last text width that fits") << 127 - frame << frame << 127;
        QTest::newRow("one pixel more widens by one") << 128 - frame << frame << 128;
        QTest::newRow("a long caption") << 100 << frame << 100 + frame;
        // Qt's own caption (native Wayland) needs more room beside the same text.
        QTest::newRow("own caption, fits under a frame") << 127 - frame << own << 127 - frame + own;
        QTest::newRow("own caption, the last that fits") << 127 - own << own << 127;
    }

    void clientWidth()
    {
        QFETCH(int, textWidth);
        QFETCH(int, room);
        QFETCH(int, width);
        QCOMPARE(dialogClientWidth(127, textWidth, room), width);
    }

    void menuButtonShowsItModally()
    {
        App app = start();
        fMain = app.menu.get();
        fConfig = app.dialog.get();
        app.menu->show();
        QVERIFY(QTest::qWaitForWindowExposed(app.menu.get()));
        QVERIFY(activate(app.menu.get()));

        bool modal = false;
        bool transientForMenu = false;
        int menuClicks = -1;
        WhenShown hook(app.dialog.get(), [&] {
            modal = QApplication::activeModalWidget() == app.dialog.get()
                && app.dialog->windowModality() == Qt::ApplicationModal;
            // Kept above the menu by every window manager, not only above the run's group.
            transientForMenu = app.dialog->windowHandle()->transientParent() == app.menu->windowHandle();
            QSignalSpy clicks(app.menu->btnConfig(), &QPushButton::clicked);
            clickThroughWindow(app.menu->btnConfig());
            menuClicks = int(clicks.count());
            if (activate(app.dialog.get()))
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
            if (app.dialog->isVisible())
                app.dialog->reject();
        });
        clickThroughWindow(app.menu->btnConfig());
        QVERIFY(!app.dialog->isVisible());
        QVERIFY(modal);
        QVERIFY(transientForMenu);
        QCOMPARE(menuClicks, 0);
        QCOMPARE(app.menu->Level, 3);
        QCOMPARE(app.dialog->checkedButton(), app.dialog->rdHard());
        fConfig = nullptr;
        fMain = nullptr;
    }

    // A run makes the dialog after the menu's first paint; pressed before that,
    // «Сложность» makes it for the menu and shows it.
    void menuMakesTheDialogWhenFirstAsked()
    {
        auto menu = std::make_unique<TfMain>();
        fMain = menu.get();
        QVERIFY(!fConfig);
        menu->show();
        QVERIFY(QTest::qWaitForWindowExposed(menu.get()));
        bool modal = false;
        WhenAnyDialogShown hook([&](TfConfig* dialog) {
            modal = QApplication::activeModalWidget() == dialog;
            clickOn(dialog->rdNormal());
            if (dialog->isVisible())
                dialog->reject();
        });
        clickThroughWindow(menu->btnConfig());
        QVERIFY(fConfig);
        QVERIFY(modal);
        QVERIFY(!fConfig->isVisible());
        QCOMPARE(menu->Level, 2);
        // Asked again, the same dialog comes.
        TfConfig* const made = fConfig;
        WhenShown again(made, [&] { made->reject(); });
        clickThroughWindow(menu->btnConfig());
        QCOMPARE(fConfig, made);
        // No unique_ptr holds this dialog, so the test deletes it, while the menu it was made for
        // is still alive. The check after it shows that fConfig becomes null by itself when the
        // dialog goes.
        delete made;
        QVERIFY(!fConfig);
        fMain = nullptr;
    }

    void hardReachesBothExercises()
    {
        App app = start();
        fMain = app.menu.get();
        fConfig = app.dialog.get();
        app.menu->show();
        QVERIFY(QTest::qWaitForWindowExposed(app.menu.get()));

        WhenShown choose(app.dialog.get(), [&] { clickOn(app.dialog->rdHard()); });
        clickThroughWindow(app.menu->btnConfig());
        QVERIFY(!app.dialog->isVisible());
        QCOMPARE(app.menu->Level, 3);

        const struct {
            QPushButton* button;
            // A function rather than a pointer, because fOne and fTwo are to be read only after
            // the button has been clicked.
            std::function<ExerciseWindow*()> window;
            // Held by reference, so the checks in the loop see the values set when the exercise
            // opened, not those from when this table was built.
            const BoardState& state;
        } exercises[] = {
            { app.menu->btnOne(), [] { return fOne.data(); }, frmOne::boardState },
            { app.menu->btnTwo(), [] { return fTwo.data(); }, frmTwo::boardState },
        };
        for (const auto& exercise : exercises) {
            QTest::mouseClick(exercise.button, Qt::LeftButton);
            QPointer<ExerciseWindow> w = exercise.window();
            QVERIFY(w);
            QVERIFY(w->isVisible());
            // Nine playable columns and rows besides the two axis strips.
            QCOMPARE(exercise.state.PictureCount, 9);
            QCOMPARE(exercise.state.BoardCols, 10);
            QCOMPARE(exercise.state.BoardRows, 10);
            QCOMPARE(w->findChild<ImageControl*>(u"Image"_qs)->canvas().image().size(), QSize(331, 331));
            QCOMPARE(w->findChild<CoordTable*>(u"GridInput"_qs)->RowCount(), 9);
            QVERIFY(w->close());
            // The window is deleted some time after close() returns, so the test waits for the
            // QPointer to become null before it opens the next exercise.
            QTRY_VERIFY(w.isNull());
            QVERIFY(app.menu->isVisible());
        }

        // The dialog still shows the choice.
        bool hardChecked = false;
        WhenShown look(app.dialog.get(), [&] {
            hardChecked = app.dialog->rdHard()->isChecked();
            app.dialog->reject();
        });
        clickThroughWindow(app.menu->btnConfig());
        QVERIFY(hardChecked);
        QCOMPARE(app.menu->Level, 3);
        fConfig = nullptr;
        fMain = nullptr;
    }

    void choosing_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("closed");

        const QStringList names { QString(), u"easy"_qs, u"normal"_qs, u"hard"_qs };
        // The button an arrow key reaches from each level, wrapping at both ends.
        const int forward[] = { 0, 2, 3, 1 };
        const int backward[] = { 0, 3, 1, 2 };
        for (int start = 1; start <= 3; ++start) {
            const QString from = names[start] + u" checked: "_qs;
            // A click on the level already chosen lets the child out too, with the level as it was.
            for (int target = 1; target <= 3; ++target) {
                const QString what = u"click "_qs + names[target];
                QTest::newRow(qPrintable(from + what)) << start << what << target << true;
            }
            for (const QString& key : { u"Down"_qs, u"Right"_qs })
                QTest::newRow(qPrintable(from + key)) << start << key << forward[start] << true;
            for (const QString& key : { u"Up"_qs, u"Left"_qs })
                QTest::newRow(qPrintable(from + key)) << start << key << backward[start] << true;
            for (const QString& key : { u"Tab"_qs, u"Shift+Tab"_qs })
                QTest::newRow(qPrintable(from + key + u" changes nothing"_qs)) << start << key << start << false;
            for (const QString& key : { u"Esc"_qs, u"Space"_qs, u"Enter"_qs, u"Enter on the keypad"_qs })
                QTest::newRow(qPrintable(from + key + u" closes, level kept"_qs)) << start << key << start << true;
        }
    }

    void choosing()
    {
        QFETCH(int, start);
        QFETCH(QString, action);
        QFETCH(int, level);
        QFETCH(bool, closed);

        int Level = 1;
        TfConfig dialog(&Level);
        reach(dialog, start);
        QCOMPARE(Level, start);

        QWidget* focusAtOpen = nullptr;
        QWidget* focusAfter = nullptr;
        const ModalRun run = runModal(dialog, [&] {
            QVERIFY(activate(&dialog));
            focusAtOpen = QApplication::focusWidget();
            QVERIFY(focusAtOpen);
            const std::map<QString, std::pair<Qt::Key, Qt::KeyboardModifiers>> keys {
                { u"Down"_qs, { Qt::Key_Down, {} } },
                { u"Right"_qs, { Qt::Key_Right, {} } },
                { u"Up"_qs, { Qt::Key_Up, {} } },
                { u"Left"_qs, { Qt::Key_Left, {} } },
                { u"Tab"_qs, { Qt::Key_Tab, {} } },
                { u"Shift+Tab"_qs, { Qt::Key_Backtab, Qt::ShiftModifier } },
                { u"Esc"_qs, { Qt::Key_Escape, {} } },
                { u"Space"_qs, { Qt::Key_Space, {} } },
                { u"Enter"_qs, { Qt::Key_Return, {} } },
                { u"Enter on the keypad"_qs, { Qt::Key_Enter, Qt::KeypadModifier } },
            };
            if (action.startsWith(u"click "_qs)) {
                const int target = QStringList { u"easy"_qs, u"normal"_qs, u"hard"_qs }.indexOf(action.mid(6)) + 1;
                clickOn(buttonOf(dialog, target));
            } else {
                const auto key = keys.at(action);
                QTest::keyClick(focusAtOpen, key.first, key.second);
            }
            focusAfter = QApplication::focusWidget();
        });

        QCOMPARE(focusAtOpen, buttonOf(dialog, start));
        QCOMPARE(Level, level);
        QCOMPARE(dialog.checkedButton(), buttonOf(dialog, level));
        QCOMPARE(!run.stayedOpen, closed);
        QCOMPARE(run.result, int(QDialog::Rejected));
        if (!closed)
            QCOMPARE(focusAfter, buttonOf(dialog, start));

        // The next showing starts with the focus on the button now checked.
        QWidget* focusNext = nullptr;
        runModal(dialog, [&] {
            QVERIFY(activate(&dialog));
            focusNext = QApplication::focusWidget();
        });
        QCOMPARE(focusNext, buttonOf(dialog, level));
        QCOMPARE(Level, level);
    }

    // The level chosen wears the menu's thick focus frame, around its row and clear
    // of its caption; the other two wear none.
    void checkedLevelWearsTheFocusFrame_data()
    {
        QTest::addColumn<int>("level");
        QTest::newRow("easy") << 1;
        QTest::newRow("normal") << 2;
        QTest::newRow("hard") << 3;
    }

    void checkedLevelWearsTheFocusFrame()
    {
        QFETCH(int, level);
        int Level = 1;
        TfConfig dialog(&Level);
        reach(dialog, level);
        QImage shot;
        runModal(dialog, [&] {
            QVERIFY(activate(&dialog));
            shot = dialog.grab().toImage();
        });
        for (int row = 1; row <= 3; ++row) {
            QRadioButton* button = buttonOf(dialog, row);
            QVERIFY2(framedAround(shot, button->geometry()) == (row == level), qPrintable(button->text()));
        }
    }

    // The whole 113 x 17 row of a level chooses it, not only its circle and caption.
    void wholeRowChooses_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QPoint>("at"); // in the dialog's client area
        QTest::newRow("hard at x 92, right of the caption") << 3 << QPoint(92, 80);
        QTest::newRow("hard at x 115, near the right end") << 3 << QPoint(115, 80);
        // The hard row starts at (8, 72) and is 113 by 17, so its last pixel is (120, 88).
        QTest::newRow("hard, bottom-right corner of the row") << 3 << QPoint(120, 88);
        QTest::newRow("normal, right end of the row") << 2 << QPoint(120, 40);
        QTest::newRow("easy from hard, right end of the row") << 1 << QPoint(118, 16);
    }

    void wholeRowChooses()
    {
        QFETCH(int, level);
        QFETCH(QPoint, at);
        int Level = 1;
        TfConfig dialog(&Level);
        // A new dialog already has easy checked, so a click there would prove nothing. Starting
        // from hard makes it a real change.
        if (level == 1)
            reach(dialog, 3);
        QRadioButton* row = buttonOf(dialog, level);
        QCOMPARE(row->geometry().size(), QSize(113, 17));
        QVERIFY(row->geometry().contains(at));
        const ModalRun run = runModal(dialog, [&] {
            QVERIFY(activate(&dialog));
            // The point is given in the dialog's coordinates and the click needs the row's, so
            // (120, 88) becomes (112, 16) for the hard row.
            QTest::mouseClick(row, Qt::LeftButton, {}, row->mapFrom(&dialog, at));
        });
        QCOMPARE(Level, level);
        QVERIFY(!run.stayedOpen);
    }

    void closeButtonKeepsEverything_data()
    {
        QTest::addColumn<int>("start");
        QTest::newRow("easy checked") << 1;
        QTest::newRow("normal checked") << 2;
        QTest::newRow("hard checked") << 3;
    }

    void closeButtonKeepsEverything()
    {
        QFETCH(int, start);
        int Level = 1;
        TfConfig dialog(&Level);
        reach(dialog, start);

        // What the window manager sends for the caption's close button and its close key.
        const ModalRun run = runModal(dialog, [&] {
            QVERIFY(activate(&dialog));
            QVERIFY(dialog.windowHandle());
            // Closes the native window rather than calling reject(), so the dialog's handling of a
            // close event is exercised too.
            dialog.windowHandle()->close();
        });
        QVERIFY(!run.stayedOpen);
        QCOMPARE(run.result, int(QDialog::Rejected));
        QCOMPARE(Level, start);
        QCOMPARE(dialog.checkedButton(), buttonOf(dialog, start));
        // The booleans add up as integers, and a sum of 1 means exactly one button is checked.
        QCOMPARE(int(dialog.rdEasy()->isChecked()) + dialog.rdNormal()->isChecked() + dialog.rdHard()->isChecked(), 1);
    }

    // A window manager's minimise button must not hide the modal dialog from
    // the child while it keeps the menu blocked.
    void minimisingIsUndone()
    {
        int Level = 2;
        TfConfig dialog(&Level);
        bool restored = false;
        const ModalRun run = runModal(dialog, [&] {
            dialog.setWindowState(Qt::WindowMinimized);
            // The restoring may take further turns of the event loop, so the state is polled
            // instead of being read once.
            QTRY_VERIFY(!(dialog.windowState() & Qt::WindowMinimized));
            restored = dialog.isVisible();
        });
        QVERIFY(restored);
        // Still open when the action ended, so it was the reject() in runModal that closed the
        // dialog, not the minimising.
        QVERIFY(run.stayedOpen);
        QCOMPARE(Level, 2);
    }

    void firstPlacement_data()
    {
        QTest::addColumn<QPoint>("menuAt");
        QTest::addColumn<QPoint>("place");
        // x -1: centred over the menu for the dialog's width.
        QTest::newRow("centred over the menu") << QPoint(312, 234) << QPoint(-1, 333);
        QTest::newRow("menu off the top-left clamps to 0") << QPoint(-200, -150) << QPoint(0, 0);
        QTest::newRow("menu off the left edge") << QPoint(-150, 10) << QPoint(0, 109);
    }

    void firstPlacement()
    {
        QFETCH(QPoint, menuAt);
        QFETCH(QPoint, place);
        App app = start();
        app.menu->move(menuAt);
        app.menu->show();
        QVERIFY(QTest::qWaitForWindowExposed(app.menu.get()));
        // The expected places are worked out from menuAt, so the window system must have put the
        // menu exactly there.
        QCOMPARE(app.menu->frameGeometry().topLeft(), menuAt);

        QPoint seen;
        runModal(*app.dialog, [&] { seen = app.dialog->frameGeometry().topLeft(); });
        // The dialog's width depends on the caption's font, so this x cannot be written in the
        // table. 399 is the menu's width. The clamped rows need no such step, since a wider dialog
        // only moves further left.
        if (place.x() < 0)
            place.setX(menuAt.x() + (399 - app.dialog->width()) / 2);
        QCOMPARE(seen, place);
    }

    void laterShowingsKeepTheirPlace()
    {
        App app = start();
        app.menu->move(312, 234);
        app.menu->show();
        QVERIFY(QTest::qWaitForWindowExposed(app.menu.get()));
        TfConfig& d = *app.dialog;

        runModal(d, [&] { clickOn(d.rdHard()); });
        QCOMPARE(app.menu->Level, 3);

        // The menu is dragged away; the dialog opens where it was.
        app.menu->move(20, 30);
        QPoint seen;
        runModal(d, [&] {
            seen = d.pos();
            // The child drags the dialog somewhere else and closes it there.
            d.move(600, 50);
            d.windowHandle()->close();
        });
        // Still measured from the menu's first position, 312 and 234, although the menu was at
        // (20, 30) by then. Only the first showing centres the dialog.
        QCOMPARE(seen, QPoint(312 + (399 - d.width()) / 2, 333));

        app.menu->move(500, 400);
        // This showing must ignore both the menu's new position and the first centring, and keep
        // the place the dialog was dragged to.
        runModal(d, [&] { seen = d.pos(); });
        QCOMPARE(seen, QPoint(600, 50));
        QCOMPARE(app.menu->Level, 3);
        QCOMPARE(d.checkedButton(), d.rdHard());
    }
};

// Creates the QApplication that the widgets need. The moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestConfig)
#include "tst_config.moc"
