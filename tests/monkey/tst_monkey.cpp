// A child let loose on the whole game: a seeded random run of presses and releases
// of every mouse button anywhere on every window, drags, double clicks, keys, long
// pastes, opening and closing the exercises, the difficulty dialog, and "Выход"
// with the game started anew. The balloon and the error boxes are answered as they
// come, as a child would (mostly Enter, Escape, Space or a click on a button).
// Before every action the game must hold together: at most one exercise window, the
// menu shown exactly when none is open, every picture that Board names drawn in its
// cell, one table row per picture, and the level in 1...3. A watchdog ends the run
// when one action does not return.
//
// KLETOMIR_MONKEY_SEED picks another run, KLETOMIR_MONKEY_ACTIONS its length, and
// KLETOMIR_MONKEY_TRACE=1 prints every action.
#include "coordtable.h"
#include "errorbox.h"
#include "exercisewindow.h"
#include "frmConfig.h"
#include "frmMain.h"
#include "frmOne.h"
#include "frmTwo.h"
#include "geometry.h"
#include "imagecontrol.h"
#include "randomsource.h"
#include "startup.h"
#include "tcolor.h"
#include "testpaths.h"
#include "wholenumber.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QInputMethodEvent>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>

namespace
{

constexpr quint32 DefaultSeed = 20261222;
constexpr int DefaultActions = 20000;
// An action that takes this long has hung: a modal box nobody can dismiss, a loop.
constexpr auto HangLimit = std::chrono::seconds(60);

// The pictures of the coordinate-entry task and the list of the placement task, each
// drawn from the run's seed.
class SeededTasks final : public RandomSource
{
public:
    explicit SeededTasks(quint32 seed)
        : m_engine(seed)
    {
    }
    void randomize() override { }
    int random(int n) override { return n <= 0 ? 0 : int(m_engine() % quint32(n)); }

private:
    std::mt19937 m_engine;
};

class SeededAnimations final : public AnimationRandom
{
public:
    explicit SeededAnimations(quint32 seed)
        : m_engine(seed)
    {
    }
    int random(int n) override { return n <= 0 ? 0 : int(m_engine() % quint32(n)); }

private:
    std::mt19937 m_engine;
};

// Ends the process with the run's seed when an action has not returned in time.
class Watchdog
{
public:
    explicit Watchdog(quint32 seed)
        : m_seed(seed)
        , m_thread([this] { watch(); })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    void actionStarted(int index)
    {
        m_index = index;
        m_started = std::chrono::steady_clock::now().time_since_epoch().count();
    }

private:
    void watch()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_wake.wait_for(lock, std::chrono::seconds(1), [this] { return m_stop; })) {
            const auto started
                = std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(m_started.load()));
            if (m_started.load() != 0 && std::chrono::steady_clock::now() - started > HangLimit) {
                std::fprintf(
                    stderr, "monkey: action %d of seed %u has not returned for a minute\n", m_index.load(), m_seed);
                std::fflush(stderr);
                std::abort();
            }
        }
    }

    const quint32 m_seed;
    std::atomic<int> m_index { 0 };
    std::atomic<std::chrono::steady_clock::rep> m_started { 0 };
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_thread;
};

const Qt::MouseButton Buttons[]
    = { Qt::LeftButton, Qt::LeftButton, Qt::LeftButton, Qt::RightButton, Qt::MiddleButton, Qt::BackButton };

struct KeyChoice {
    Qt::Key key;
    const char16_t* text;
};

const KeyChoice Keys[] = {
    { Qt::Key_Return, u"\r" },
    { Qt::Key_Return, u"\r" },
    { Qt::Key_Enter, u"\r" },
    { Qt::Key_Tab, u"\t" },
    { Qt::Key_Backtab, u"" },
    { Qt::Key_Left, u"" },
    { Qt::Key_Right, u"" },
    { Qt::Key_Up, u"" },
    { Qt::Key_Down, u"" },
    { Qt::Key_Home, u"" },
    { Qt::Key_End, u"" },
    { Qt::Key_PageUp, u"" },
    { Qt::Key_PageDown, u"" },
    { Qt::Key_Escape, u"\x1b" },
    { Qt::Key_Space, u" " },
    { Qt::Key_Space, u" " },
    { Qt::Key_Backspace, u"\b" },
    { Qt::Key_Delete, u"\x7f" },
    { Qt::Key_Minus, u"-" },
    { Qt::Key_Plus, u"+" },
    { Qt::Key_Dollar, u"$" },
    { Qt::Key_Period, u"." },
    { Qt::Key_X, u"x" },
    { Qt::Key_F1, u"" },
    { Qt::Key_F4, u"" },
    { Qt::Key_unknown, u"ж" },
    { Qt::Key_unknown, u"Ё" },
};

const char16_t PasteCharacters[] = u"0123456789  -+$xX.,abcfzABCFZэюяЖЁ\t\n😀";

}

class Monkey : public QObject
{
    Q_OBJECT

public:
    // damaged: bg.dat is missing, so every start shows its error box and the menu
    // has no picture and no character.
    Monkey(quint32 seed, int actions, bool trace, bool damaged)
        : m_seed(seed)
        , m_actions(actions)
        , m_trace(trace)
        , m_damaged(damaged)
        , m_engine(seed)
        , m_tasks(seed ^ 0x5a5a5a5au)
        , m_placementTasks(seed ^ 0x3c3c3c3cu)
        , m_animations(seed ^ 0xa5a5a5a5u)
        , m_watchdog(seed)
    {
        m_tick.setSingleShot(true);
        m_tick.setInterval(0);
        connect(&m_tick, &QTimer::timeout, this, &Monkey::tick);
        m_answer.setInterval(0);
        connect(&m_answer, &QTimer::timeout, this, &Monkey::answerModal);
        frmOne::taskRandom.replace(&m_tasks);
        frmTwo::taskRandom.replace(&m_placementTasks);
    }
    ~Monkey() override
    {
        frmOne::taskRandom.replace(nullptr);
        frmTwo::taskRandom.replace(nullptr);
    }

    // Runs the game, starting it anew after each "Выход", until the actions are done.
    void run()
    {
        while (m_done < m_actions && m_failure.isEmpty()) {
            // The start-up error box comes before the menu is shown: answer it too.
            m_answer.start();
            startGame();
            m_menuClosed = false;
            m_tick.start();
            QApplication::exec();
            m_tick.stop();
            m_answer.stop();
            if (m_failure.isEmpty() && m_done < m_actions && !m_menuClosed)
                fail(u"the game ended without its menu being closed"_qs);
            endGame();
        }
    }

    QString failure() const { return m_failure; }
    int starts() const { return m_starts; }
    int startupBoxes() const { return m_startupBoxes; }
    int done() const { return m_done; }
    void report(qint64 ms) const
    {
        std::fprintf(stderr, "monkey: seed %u, %d actions in %lld ms, the game started %d times\n", m_seed, m_done, ms,
            m_starts);
        std::fprintf(stderr, "monkey: %lld pictures on the boards checked against Board\n", m_picturesChecked);
        std::fprintf(stderr,
            "monkey: %lld table rows judged after «Проверка», %lld of them right, %lld with one half right\n",
            m_rowsJudged, m_rowsJudgedRight, m_halvesJudged);
        for (const auto& [name, count] : m_counts)
            std::fprintf(stderr, "monkey:   %-28s %d\n", qPrintable(name), count);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == fMain && event->type() == QEvent::Close)
            m_menuClosed = true;
        return QObject::eventFilter(watched, event);
    }

private:
    int pick(int n) { return n <= 0 ? 0 : int(m_engine() % quint32(n)); }
    bool chance(int percent) { return pick(100) < percent; }

    void count(const char* what)
    {
        ++m_counts[QString::fromLatin1(what)];
        if (m_trace)
            std::fprintf(stderr, "monkey %d: %s\n", m_done, what);
    }

    void fail(const QString& why)
    {
        if (m_failure.isEmpty()) {
            m_failure = u"seed %1, before action %2: %3"_qs.arg(m_seed).arg(m_done).arg(why);
            for (const QString& step : m_recent)
                m_failure += u"\n  after "_qs + step;
        }
        QCoreApplication::exit(1);
    }

    void remember(const QString& step)
    {
        m_recent.push_back(u"%1: %2"_qs.arg(m_done).arg(step));
        if (m_recent.size() > 12)
            m_recent.pop_front();
        if (m_trace)
            std::fprintf(stderr, "monkey %d: %s\n", m_done, qPrintable(step));
    }

    // As start-up does it: the menu, the hidden difficulty dialog, the menu shown centred.
    void startGame()
    {
        ++m_starts;
        remember(u"the game starts"_qs);
        m_starting = true;
        createStartupWindows();
        m_starting = false;
        fMain->Assistant.setRandomSource(&m_animations);
        fMain->installEventFilter(this);
        fMain->centreOnScreen();
        fMain->show();
        QApplication::setActiveWindow(fMain);
    }

    void endGame()
    {
        destroyStartupWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_pressed.clear();
        m_grab = nullptr;
    }

    QList<ExerciseWindow*> exerciseWindows() const
    {
        QList<ExerciseWindow*> windows;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* exercise = qobject_cast<ExerciseWindow*>(w))
                windows.append(exercise);
        }
        return windows;
    }

    // The windows a child can reach now, in an order that does not depend on the run.
    QList<QWidget*> visibleWindows() const
    {
        QList<QWidget*> windows;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->windowHandle() && w->windowType() != Qt::ToolTip && w->width() > 0
                && w->height() > 0)
                windows.append(w);
        }
        std::sort(windows.begin(), windows.end(), [](QWidget* a, QWidget* b) {
            const int byClass = qstrcmp(a->metaObject()->className(), b->metaObject()->className());
            if (byClass != 0)
                return byClass < 0;
            return std::make_pair(a->x(), a->y()) < std::make_pair(b->x(), b->y());
        });
        return windows;
    }

    QPoint somewhereIn(const QWidget* w) { return QPoint(pick(w->width()), pick(w->height())); }

    Qt::KeyboardModifiers someModifiers()
    {
        switch (pick(12)) {
        case 0:
            return Qt::ShiftModifier;
        case 1:
            return Qt::ControlModifier;
        case 2:
            return Qt::AltModifier;
        default:
            return Qt::NoModifier;
        }
    }

    // The invariants, checked on the settled game before each action.
    void check()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!fMain)
            return fail(u"the menu is gone"_qs);
        if (fMain->Assistant.Visible() == m_damaged)
            return fail(m_damaged ? u"the character is shown without bg.dat"_qs : u"the character is not shown"_qs);
        if (fMain->Level < 1 || fMain->Level > 3)
            return fail(u"Level is %1"_qs.arg(fMain->Level));
        const QList<ExerciseWindow*> exercises = exerciseWindows();
        if (exercises.size() > 1)
            return fail(u"%1 exercise windows exist"_qs.arg(exercises.size()));
        const bool open = !exercises.isEmpty();
        if (open && !exercises.first()->isVisible())
            return fail(u"an exercise window exists, hidden"_qs);
        if (fMain->isVisible() == open)
            return fail(open ? u"the menu is shown beside an exercise"_qs : u"neither menu nor exercise is shown"_qs);
        // Every «Проверка» of an open exercise is judged by the oracle once the check is done.
        if (open)
            connect(exercises.first()->btnCheckErrors(), &QAbstractButton::clicked, this, &Monkey::judgeCheck,
                Qt::UniqueConnection);
        if (auto* one = qobject_cast<TfOne*>(open ? exercises.first() : nullptr)) {
            if (one->GridInput()->isEditing())
                count("(seen: a cell editor open)");
            checkBoard(u"Поставь координаты"_qs, frmOne::boardState, one->Image(), one->GridInput(), false);
        }
        if (auto* two = qobject_cast<TfTwo*>(open ? exercises.first() : nullptr))
            checkBoard(u"Расставь картинки"_qs, frmTwo::boardState, two->Image(), two->GridInput(), true);
    }

    // Every cell whose Board entry names a picture shows that picture. The entry
    // window indexes Board by column and row and draws the picture over the cell; the
    // placement window indexes it by X and Y and copies the picture on white into the
    // cell's inside.
    void checkBoard(const QString& window, const BoardState& s, ImageControl* image, CoordTable* table, bool byXY)
    {
        const int level = fMain->Level;
        if (s.PictureCount != 2 * level + 3)
            return fail(u"%1: %2 pictures at level %3"_qs.arg(window).arg(s.PictureCount).arg(level));
        if (table->RowCount() != s.PictureCount)
            return fail(u"%1: %2 table rows for %3 pictures"_qs.arg(window).arg(table->RowCount()).arg(s.PictureCount));
        const QImage drawn = image->canvas().image();
        // Now and then: what the control shows on screen is what was drawn.
        if (m_done % 97 == 0) {
            count("(seen: board on screen compared)");
            QImage shown = image->grab().toImage().convertToFormat(QImage::Format_RGB32);
            QImage expected = drawn.convertToFormat(QImage::Format_RGB32);
            // Frames and marks lie over the drawing; everything outside them is the drawing itself.
            for (const overlay::Shape& shape : image->overlayShapes()) {
                QPainter(&shown).fillRect(shape.rect, Qt::black);
                QPainter(&expected).fillRect(shape.rect, Qt::black);
            }
            const QRect both = shown.rect().intersected(drawn.rect());
            if (both.isEmpty() || shown.copy(both) != expected.copy(both))
                return fail(u"%1: the board on screen differs from the board drawn"_qs.arg(window));
        }
        const ImageList& pictures = fMain->imageList();
        for (int a = 0; a <= s.BoardCols; ++a) {
            for (int b = 0; b <= s.BoardRows; ++b) {
                const int k = s.Board[a][b];
                if (k < 1 || k > pictures.count())
                    continue;
                const int c = a;
                const int r = byXY ? s.BoardRows - 1 - b : b;
                const QPoint at = byXY ? QPoint(c * s.CellWidth + 1, r * s.CellHeight + 1)
                                       : QPoint(c * s.CellWidth, r * s.CellHeight);
                const QImage picture = byXY ? pictures.bitmap(k - 1) : pictures.image(k - 1);
                ++m_picturesChecked;
                for (int y = 0; y < picture.height(); ++y) {
                    for (int x = 0; x < picture.width(); ++x) {
                        const QRgb want = picture.pixel(x, y);
                        if (qAlpha(want) != 255)
                            continue;
                        const QPoint p = at + QPoint(x, y);
                        const QRgb got = drawn.valid(p) ? drawn.pixel(p) : 0;
                        if ((got & 0xFFFFFF) != (want & 0xFFFFFF))
                            return fail(
                                u"%1: Board[%2][%3] names picture %4, but pixel (%5, %6) is %7, not %8"_qs.arg(window)
                                    .arg(a)
                                    .arg(b)
                                    .arg(k)
                                    .arg(p.x())
                                    .arg(p.y())
                                    .arg(got & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                                    .arg(want & 0xFFFFFF, 6, 16, QLatin1Char('0')));
                    }
                }
            }
        }
    }

    // The oracle of «Проверка». It knows the task from Board and the table and works out
    // each row's verdict by the rules, apart from the game's own check:
    // - entry (Board by column and row from the top): picture k stands at (c, r); each
    //   cell of its row is judged on its own: X green when X = c, Y green when
    //   Y = BoardRows - 1 - r, red otherwise (a Y that is no whole number beside a
    //   wrong X is red). Text that is no whole number in X, or in Y once X is right,
    //   makes the row red, every later row white, and the check stops there;
    // - placement (Board by X and Y): the row of picture k is right when its X and Y
    //   lie on the table and Board[X][Y] = k; at text that is no whole number the
    //   check stops, and that row and the later ones keep the colours they had.
    // Called after the window's own handler (connected before ours) has run, with the
    // result box answered: while that box was open nothing else touched the window.
    void judgeCheck()
    {
        auto* button = qobject_cast<QAbstractButton*>(sender());
        if (!m_failure.isEmpty() || !button)
            return;
        count("«Проверка» judged");
        if (auto* one = qobject_cast<TfOne*>(button->window()))
            return judgeEntry(frmOne::boardState, one->GridInput());
        if (auto* two = qobject_cast<TfTwo*>(button->window()))
            return judgePlacement(frmTwo::boardState, two->GridInput());
    }

    // A child who knows the task, or makes one of its usual mistakes, answers one row:
    // the right pair, Y counted from the top, or X and Y swapped. In the entry window
    // the pair is written into the row (as a commit of the cell editor leaves it); in
    // the placement window the row's picture is chosen with its digit key and put on
    // the cell the pair names.
    void answerKnowingly(QWidget* exercise)
    {
        const int mode = pick(3);
        count(mode == 0 ? "answer right" : mode == 1 ? "answer with Y from the top" : "answer with X and Y swapped");
        if (auto* one = qobject_cast<TfOne*>(exercise)) {
            const BoardState& s = frmOne::boardState;
            const int k = 1 + pick(s.PictureCount);
            for (int a = 0; a <= s.BoardCols; ++a) {
                for (int b = 0; b <= s.BoardRows; ++b) {
                    if (s.Board[a][b] != k)
                        continue;
                    const int x = a, y = s.BoardRows - 1 - b;
                    const QPoint pair = mode == 0 ? QPoint(x, y) : mode == 1 ? QPoint(x, b) : QPoint(y, x);
                    remember(u"answer row %1 with (%2, %3)"_qs.arg(k).arg(pair.x()).arg(pair.y()));
                    one->GridInput()->setCellText(0, k - 1, QString::number(pair.x()));
                    one->GridInput()->setCellText(1, k - 1, QString::number(pair.y()));
                    return;
                }
            }
            return;
        }
        auto* two = qobject_cast<TfTwo*>(exercise);
        if (!two)
            return;
        const BoardState& s = frmTwo::boardState;
        const int k = 1 + pick(s.PictureCount);
        const std::optional<qint32> x = parseWholeNumber(two->GridInput()->CellText(0, k - 1));
        const std::optional<qint32> y = parseWholeNumber(two->GridInput()->CellText(1, k - 1));
        if (!x || !y)
            return;
        const Coords pair = mode == 0 ? Coords { *x, *y }
            : mode == 1               ? Coords { *x, s.BoardRows - 1 - *y }
                                      : Coords { *y, *x };
        const Cell cell = geometry::cellOfCoords(s, pair);
        if (!geometry::isPlayable(s, cell))
            return;
        remember(u"put picture %1 on (%2, %3)"_qs.arg(k).arg(pair.X).arg(pair.Y));
        if (k <= 9)
            keyClick(two->windowHandle(), Qt::Key(Qt::Key_0 + k), QString::number(k), Qt::NoModifier);
        else
            return;
        ImageControl* image = two->Image();
        if (two->isVisible() && image->isVisible())
            click(two, Qt::LeftButton, Qt::NoModifier, image->mapTo(two, geometry::cellBounds(s, cell).center()));
    }

    void judgeEntry(const BoardState& s, CoordTable* table)
    {
        const int side = int(s.Board.size());
        bool stopped = false;
        for (int k = 1; k <= s.PictureCount; ++k) {
            const int row = k - 1;
            quint32 wantX = colors::clRed;
            quint32 wantY = colors::clRed;
            if (stopped) {
                wantX = wantY = colors::clWhite;
            } else {
                int c = -1, r = -1;
                for (int a = 0; a <= qMin(s.BoardCols, side - 1); ++a)
                    for (int b = 0; b <= qMin(s.BoardRows, side - 1); ++b)
                        if (s.Board[a][b] == k)
                            c = a, r = b;
                const std::optional<qint32> x = parseWholeNumber(table->CellText(0, row));
                const std::optional<qint32> y = parseWholeNumber(table->CellText(1, row));
                if (c < 0) {
                    // Not on the board: the game leaves such a row as it was.
                    continue;
                } else if (!x || (*x == c && !y)) {
                    stopped = true;
                } else {
                    if (*x == c)
                        wantX = colors::clGreen;
                    if (y && *y == s.BoardRows - 1 - r)
                        wantY = colors::clGreen;
                }
            }
            judgeRow(u"Поставь координаты"_qs, table, row, wantX, wantY);
        }
    }

    void judgePlacement(const BoardState& s, CoordTable* table)
    {
        const int side = int(s.Board.size());
        for (int k = 1; k <= s.PictureCount; ++k) {
            const int row = k - 1;
            const std::optional<qint32> x = parseWholeNumber(table->CellText(0, row));
            const std::optional<qint32> y = parseWholeNumber(table->CellText(1, row));
            if (!x || !y)
                return;
            const bool right = *x >= 0 && *x < side && *y >= 0 && *y < side && s.Board[*x][*y] == k;
            const quint32 want = right ? colors::clGreen : colors::clRed;
            judgeRow(u"Расставь картинки"_qs, table, row, want, want);
        }
    }

    void judgeRow(const QString& window, CoordTable* table, int row, quint32 wantX, quint32 wantY)
    {
        ++m_rowsJudged;
        for (int column = 0; column < 2; ++column) {
            const quint32 want = column == 0 ? wantX : wantY;
            const quint32 got = table->CellColor(column, row);
            if (got != want)
                return fail(u"%1: after «Проверка» cell %2 of row %3 (\"%4\", \"%5\") is %6, the rules say %7"_qs
                                .arg(window, column == 0 ? u"X"_qs : u"Y"_qs)
                                .arg(row + 1)
                                .arg(table->CellText(0, row), table->CellText(1, row))
                                .arg(got, 6, 16, QLatin1Char('0'))
                                .arg(want, 6, 16, QLatin1Char('0')));
        }
        if (wantX == colors::clGreen && wantY == colors::clGreen)
            ++m_rowsJudgedRight;
        else if (wantX != wantY)
            ++m_halvesJudged;
    }

    void tick()
    {
        if (!m_failure.isEmpty())
            return;
        check();
        if (!m_failure.isEmpty())
            return;
        if (m_done >= m_actions) {
            QCoreApplication::exit(0);
            return;
        }
        m_watchdog.actionStarted(m_done);
        act();
        ++m_done;
        if (m_menuClosed) {
            // "Выход" or the menu's close: the game ends and is started anew.
            QCoreApplication::exit(0);
            return;
        }
        m_tick.start();
    }

    void act()
    {
        const QList<QWidget*> windows = visibleWindows();
        if (windows.isEmpty())
            return fail(u"no window to act on"_qs);
        QWidget* exercise = nullptr;
        for (ExerciseWindow* w : exerciseWindows())
            exercise = w;
        const int roll = pick(100);
        if (roll < 12 && fMain->isVisible()) {
            count("open an exercise");
            remember(u"open an exercise"_qs);
            QAbstractButton* button = chance(50) ? fMain->btnOne() : fMain->btnTwo();
            return clickButton(button);
        }
        if (roll < 15 && fMain->isVisible()) {
            count("open the difficulty dialog");
            remember(u"difficulty"_qs);
            return clickButton(fMain->btnConfig());
        }
        if (roll < 2 && exercise) {
            count("close the exercise");
            remember(u"close the exercise"_qs);
            exercise->close();
            return;
        }
        if (roll < 6 && exercise) {
            answerKnowingly(exercise);
            if (chance(60) && exercise->isVisible()) {
                remember(u"check at once"_qs);
                clickButton(qobject_cast<ExerciseWindow*>(exercise)->btnCheckErrors());
            }
            return;
        }
        if (roll < 35) {
            count("click a button");
            QWidget* w = windows.at(pick(int(windows.size())));
            QList<QAbstractButton*> buttons;
            for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
                // "Выход" ends the game: a child finds it now and then, not every time.
                if (b->isVisible() && (b != fMain->btnExit() || chance(3)))
                    buttons.append(b);
            }
            if (!buttons.isEmpty())
                return clickButton(buttons.at(pick(int(buttons.size()))));
            return;
        }
        if (roll < 55)
            return mouseAction(windows.at(pick(int(windows.size()))));
        if (roll < 62)
            return drag(windows.at(pick(int(windows.size()))));
        if (roll < 64) {
            count("release a held button");
            return releaseHeld(windows.at(pick(int(windows.size()))));
        }
        if (roll < 67)
            return paste();
        if (roll < 98) {
            // On the menu the keys mostly end up opening an exercise or leaving the
            // game; the child spends its time in the exercises instead.
            if (fMain->isVisible() && chance(60)) {
                count("open an exercise");
                remember(u"open an exercise"_qs);
                return clickButton(chance(50) ? fMain->btnOne() : fMain->btnTwo());
            }
            return typeSomething();
        }
        if (exercise && chance(25)) {
            count("the exercise's close box");
            remember(u"close box"_qs);
            exercise->close();
            return;
        }
        count("digit run");
        return typeDigits();
    }

    // The mouse as a child has it: a button that is down cannot go down again, and
    // while one is down the window that took the first press has the mouse. Before
    // the child turns to another window every held button comes up.
    QWidget* mouseWindow(QWidget* wanted)
    {
        if (!m_pressed.empty() && m_grab && m_grab->isVisible() && chance(60))
            return m_grab;
        QPointer<QWidget> keep(wanted);
        letGo(wanted);
        return keep && keep->isVisible() ? keep.data() : nullptr;
    }

    void letGo(QWidget* fallback)
    {
        if (m_pressed.empty())
            return;
        QPointer<QWidget> over = (m_grab && m_grab->isVisible()) ? m_grab.data() : fallback;
        const std::set<int> held = m_pressed;
        for (const int b : held) {
            if (over && over->isVisible())
                release(over, Qt::MouseButton(b), somewhereIn(over));
            else
                forget(Qt::MouseButton(b));
        }
    }

    // A button whose window went away comes up without an event anywhere; the
    // test library's idea of the held buttons must follow.
    void forget(Qt::MouseButton button)
    {
        m_pressed.erase(int(button));
        if (m_pressed.empty())
            m_grab = nullptr;
        const QList<QWidget*> windows = visibleWindows();
        if (!windows.isEmpty() && windows.first()->windowHandle())
            QTest::mouseRelease(windows.first()->windowHandle(), button, Qt::NoModifier, QPoint(1, 1));
    }

    void press(QWidget* target, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at)
    {
        QPointer<QWidget> w(target);
        if (m_pressed.count(int(button)))
            release(w, button, at);
        if (!w || !w->isVisible())
            return;
        if (m_pressed.empty())
            m_grab = w;
        m_pressed.insert(int(button));
        if (QWindow* window = w->windowHandle())
            QTest::mousePress(window, button, modifiers, at);
    }

    void release(QWidget* w, Qt::MouseButton button, QPoint at)
    {
        m_pressed.erase(int(button));
        if (m_pressed.empty())
            m_grab = nullptr;
        if (!w)
            return;
        if (QWindow* window = w->windowHandle())
            QTest::mouseRelease(window, button, Qt::NoModifier, at);
    }

    void click(QWidget* target, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at, bool twice = false)
    {
        // Letting go of a held button can close the window aimed at.
        QPointer<QWidget> w(target);
        if (m_grab != w)
            letGo(w);
        if (w && m_pressed.count(int(button)))
            release(w, button, at);
        if (!w || !w->isVisible())
            return;
        if (QWindow* window = w->windowHandle()) {
            if (twice)
                QTest::mouseDClick(window, button, modifiers, at);
            else
                QTest::mouseClick(window, button, modifiers, at);
        }
    }

    // A press and a release in the middle of a button, as a child aims at it.
    void clickButton(QAbstractButton* button)
    {
        if (!button || !button->isVisible() || !button->window()->windowHandle())
            return;
        QWidget* w = button->window();
        remember(u"click \"%1\""_qs.arg(button->text().isEmpty() ? button->objectName() : button->text()));
        QApplication::setActiveWindow(w);
        click(w, Qt::LeftButton, Qt::NoModifier, button->mapTo(w, button->rect().center()));
    }

    void mouseAction(QWidget* wanted)
    {
        QWidget* w = mouseWindow(wanted);
        if (!w)
            return;
        const Qt::MouseButton button = Buttons[pick(int(std::size(Buttons)))];
        const QPoint at = somewhereIn(w);
        const Qt::KeyboardModifiers modifiers = someModifiers();
        QApplication::setActiveWindow(w);
        switch (pick(4)) {
        case 0:
            count("press");
            remember(u"press %1 at %2,%3 on %4"_qs.arg(int(button)).arg(at.x()).arg(at.y()).arg(className(w)));
            return press(w, button, modifiers, at);
        case 1:
            count("double click");
            remember(u"double click %1 at %2,%3 on %4"_qs.arg(int(button)).arg(at.x()).arg(at.y()).arg(className(w)));
            return click(w, button, modifiers, at, true);
        default:
            count("click");
            remember(u"click %1 at %2,%3 on %4"_qs.arg(int(button)).arg(at.x()).arg(at.y()).arg(className(w)));
            return click(w, button, modifiers, at);
        }
    }

    void releaseHeld(QWidget* wanted)
    {
        if (m_pressed.empty())
            return;
        QWidget* w = (m_grab && m_grab->isVisible()) ? m_grab.data() : wanted;
        auto held = m_pressed.begin();
        std::advance(held, pick(int(m_pressed.size())));
        const auto button = Qt::MouseButton(*held);
        const QPoint at = somewhereIn(w);
        remember(u"release %1 at %2,%3 on %4"_qs.arg(int(button)).arg(at.x()).arg(at.y()).arg(className(w)));
        release(w, button, at);
    }

    void drag(QWidget* wanted)
    {
        count("drag");
        QWidget* w = mouseWindow(wanted);
        if (!w)
            return;
        QPointer<QWidget> target(w);
        const Qt::MouseButton button = chance(70) ? Qt::LeftButton : (chance(50) ? Qt::MiddleButton : Qt::RightButton);
        QPoint at = somewhereIn(w);
        remember(u"drag %1 from %2,%3 on %4"_qs.arg(int(button)).arg(at.x()).arg(at.y()).arg(className(w)));
        QApplication::setActiveWindow(w);
        press(w, button, Qt::NoModifier, at);
        const int steps = 2 + pick(6);
        for (int i = 0; i < steps && target && target->isVisible(); ++i)
            QTest::mouseMove(target->windowHandle(), somewhereIn(target));
        if (target && target->isVisible())
            release(target, button, somewhereIn(target));
    }

    // Modifiers down, the key down and up, modifiers up; the window may be gone
    // after any of them (a key can close it), and then the rest goes nowhere.
    void keyClick(QWindow* target, Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers)
    {
        QPointer<QWindow> window(target);
        const struct {
            Qt::KeyboardModifier modifier;
            Qt::Key key;
        } held[] = { { Qt::ShiftModifier, Qt::Key_Shift }, { Qt::ControlModifier, Qt::Key_Control },
            { Qt::AltModifier, Qt::Key_Alt } };
        Qt::KeyboardModifiers state;
        for (const auto& h : held) {
            if ((modifiers & h.modifier) && window) {
                QTest::simulateEvent(window, true, h.key, state, QString(), false);
                state |= h.modifier;
            }
        }
        if (window)
            QTest::simulateEvent(window, true, key, modifiers, text, false);
        if (window)
            QTest::simulateEvent(window, false, key, modifiers, text, false);
        for (int i = int(std::size(held)) - 1; i >= 0; --i) {
            if ((modifiers & held[i].modifier) && window) {
                state &= ~held[i].modifier;
                QTest::simulateEvent(window, false, held[i].key, state, QString(), false);
            }
        }
    }

    // Keys go where the keyboard is: the focused window, else the one in front.
    QWindow* keyboardWindow()
    {
        if (QWidget* modal = QApplication::activeModalWidget())
            return modal->windowHandle();
        if (QWindow* focused = QGuiApplication::focusWindow())
            return focused;
        const QList<QWidget*> windows = visibleWindows();
        QWidget* w = windows.at(pick(int(windows.size())));
        QApplication::setActiveWindow(w);
        return w->windowHandle();
    }

    void typeSomething()
    {
        count("key");
        const int which = pick(int(std::size(Keys)) + 36);
        QWindow* window = keyboardWindow();
        if (which < int(std::size(Keys))) {
            const KeyChoice& k = Keys[which];
            const Qt::KeyboardModifiers modifiers = chance(85) ? Qt::NoModifier : someModifiers();
            remember(u"key %1 \"%2\" +%3 to %4"_qs.arg(int(k.key), 0, 16)
                         .arg(QString::fromUtf16(k.text))
                         .arg(int(modifiers))
                         .arg(window->objectName()));
            keyClick(window, k.key, QString::fromUtf16(k.text), modifiers);
            return;
        }
        // Digits and letters as typed, with their texts.
        const int n = which - int(std::size(Keys));
        const QChar ch = n < 10 ? QChar(u'0' + n) : QChar(u'a' + (n - 10));
        const Qt::Key key = n < 10 ? Qt::Key(Qt::Key_0 + n) : Qt::Key(Qt::Key_A + (n - 10));
        const bool shifted = n >= 10 && chance(20);
        remember(u"key \"%1\""_qs.arg(shifted ? ch.toUpper() : ch));
        keyClick(window, key, QString(shifted ? ch.toUpper() : ch), shifted ? Qt::ShiftModifier : Qt::NoModifier);
    }

    // A run of digits and Enter, the way the coordinates are meant to be typed.
    void typeDigits()
    {
        QWindow* window = keyboardWindow();
        const int length = 1 + pick(6);
        remember(u"%1 digits and Enter"_qs.arg(length));
        for (int i = 0; i < length && window; ++i) {
            const int d = pick(10);
            keyClick(window, Qt::Key(Qt::Key_0 + d), QString(QChar(u'0' + d)), Qt::NoModifier);
        }
        if (window)
            keyClick(window, Qt::Key_Return, u"\r"_qs, Qt::NoModifier);
    }

    QString longText()
    {
        const int length = 50 + pick(chance(20) ? 20000 : 2000);
        const QString alphabet = QString::fromUtf16(PasteCharacters);
        QString text;
        text.reserve(length);
        while (text.size() < length) {
            const int at = pick(int(alphabet.size()));
            // The smiley is two UTF-16 units: keep it whole.
            if (alphabet.at(at).isLowSurrogate())
                continue;
            text += alphabet.at(at);
            if (alphabet.at(at).isHighSurrogate())
                text += alphabet.at(at + 1);
        }
        return text;
    }

    void paste()
    {
        const QString text = longText();
        QWindow* window = keyboardWindow();
        switch (pick(3)) {
        case 0:
            count("paste with Ctrl+V");
            remember(u"Ctrl+V of %1 characters"_qs.arg(text.size()));
            QGuiApplication::clipboard()->setText(text);
            keyClick(window, Qt::Key_V, QString(), Qt::ControlModifier);
            return;
        case 1:
            count("paste with Shift+Insert");
            remember(u"Shift+Insert of %1 characters"_qs.arg(text.size()));
            QGuiApplication::clipboard()->setText(text);
            keyClick(window, Qt::Key_Insert, QString(), Qt::ShiftModifier);
            return;
        default: {
            // An input method committing the whole text at once.
            count("input method commit");
            remember(u"input method commit of %1 characters"_qs.arg(text.size()));
            if (QObject* target = QGuiApplication::focusObject()) {
                QInputMethodEvent event;
                event.setCommitString(text);
                QCoreApplication::sendEvent(target, &event);
            }
            return;
        }
        }
    }

    // Answers whatever modal box is open: a few random touches, then as a child
    // would end it. A box that nothing of that ends is a fault.
    void answerModal()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            m_modalTouches = 0;
            m_modal = nullptr;
            return;
        }
        if (modal != m_modal) {
            m_modal = modal;
            m_modalTouches = 0;
            count(modal->metaObject()->className());
            if (m_starting) {
                ++m_startupBoxes;
                auto* box = qobject_cast<QMessageBox*>(modal);
                if (!box || !box->text().startsWith(u"Cannot open file \""_qs))
                    fail(u"the start-up box says \"%1\""_qs.arg(box ? box->text() : className(modal)));
            }
        }
        if (!modal->isVisible() || !modal->windowHandle())
            return;
        QApplication::setActiveWindow(modal);
        QWindow* window = modal->windowHandle();
        ++m_modalTouches;
        if (m_modalTouches > 40) {
            QWidget* mouse = QWidget::mouseGrabber();
            QWidget* keys = QWidget::keyboardGrabber();
            QWidget* popup = QApplication::activePopupWidget();
            QWindow* focus = QGuiApplication::focusWindow();
            fail(
                u"a %1 stays open after 40 answers (mouse grabbed by %2, keyboard by %3, popup %4, focus %5, buttons %6)"_qs
                    .arg(className(modal), mouse ? className(mouse) : u"none"_qs, keys ? className(keys) : u"none"_qs,
                        popup ? className(popup) : u"none"_qs, focus ? focus->objectName() : u"none"_qs)
                    .arg(int(QGuiApplication::mouseButtons())));
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            return;
        }
        const int roll = pick(100);
        if (roll < 35) {
            QList<QAbstractButton*> buttons;
            for (QAbstractButton* b : modal->findChildren<QAbstractButton*>()) {
                if (b->isVisible())
                    buttons.append(b);
            }
            if (!buttons.isEmpty()) {
                QAbstractButton* b = buttons.at(pick(int(buttons.size())));
                remember(u"in %1 click \"%2\""_qs.arg(className(modal), b->text()));
                click(modal, Qt::LeftButton, Qt::NoModifier, b->mapTo(modal, b->rect().center()));
                return;
            }
        }
        if (roll < 75) {
            static const KeyChoice answers[] = {
                { Qt::Key_Return, u"\r" },
                { Qt::Key_Escape, u"\x1b" },
                { Qt::Key_Space, u" " },
                { Qt::Key_Tab, u"\t" },
                { Qt::Key_Down, u"" },
                { Qt::Key_Up, u"" },
                { Qt::Key_Right, u"" },
                { Qt::Key_7, u"7" },
            };
            const KeyChoice& k = answers[pick(int(std::size(answers)))];
            remember(u"in %1 key %2"_qs.arg(className(modal)).arg(int(k.key), 0, 16));
            keyClick(window, k.key, QString::fromUtf16(k.text), Qt::NoModifier);
            return;
        }
        // A press somewhere: on the box, or on a window it blocks.
        const QList<QWidget*> windows = visibleWindows();
        QWidget* w = chance(50) ? modal : windows.at(pick(int(windows.size())));
        const QPoint at = somewhereIn(w);
        const Qt::MouseButton button = Buttons[pick(int(std::size(Buttons)))];
        remember(u"during %1 click %2 at %3,%4 on %5"_qs.arg(className(modal))
                     .arg(int(button))
                     .arg(at.x())
                     .arg(at.y())
                     .arg(className(w)));
        click(w, button, Qt::NoModifier, at);
    }

    static QString className(const QWidget* w) { return QString::fromLatin1(w->metaObject()->className()); }

    const quint32 m_seed;
    const int m_actions;
    const bool m_trace;
    const bool m_damaged;
    bool m_starting = false;
    int m_startupBoxes = 0;
    qint64 m_picturesChecked = 0;
    qint64 m_rowsJudged = 0;
    qint64 m_rowsJudgedRight = 0;
    qint64 m_halvesJudged = 0;
    std::mt19937 m_engine;
    SeededTasks m_tasks;
    SeededTasks m_placementTasks;
    SeededAnimations m_animations;
    Watchdog m_watchdog;
    QTimer m_tick;
    QTimer m_answer;
    int m_done = 0;
    int m_starts = 0;
    bool m_menuClosed = false;
    QString m_failure;
    std::deque<QString> m_recent;
    std::map<QString, int> m_counts;
    std::set<int> m_pressed;
    QPointer<QWidget> m_grab;
    QPointer<QWidget> m_modal;
    int m_modalTouches = 0;
};

// The offscreen platform says on every window that it cannot raise it, mask it and
// so on; thousands of those would hide what matters.
QtMessageHandler previousHandler = nullptr;
void quietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(u"This plugin does not support"_qs))
        return;
    previousHandler(type, context, message);
}

class TestMonkey : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        previousHandler = qInstallMessageHandler(quietPlatform);
        prepareApplication();
        // bg.dat is read from the working folder, as the game does.
        QVERIFY(QDir::setCurrent(QStringLiteral(KLETOMIR_GAME_DIR)));
        QVERIFY(QFile::exists(u"bg.dat"_qs));
        QVERIFY(QFile::exists(QCoreApplication::applicationDirPath() + u"/rana.aal"_qs));
    }

    void childAtTheKeyboard() { runMonkey(false); }

    // The same child on a game started where there is no bg.dat.
    void childOnDamagedInstall()
    {
        QTemporaryDir empty;
        QVERIFY(empty.isValid());
        const QString gameDir = QDir::currentPath();
        QVERIFY(QDir::setCurrent(empty.path()));
        runMonkey(true);
        QVERIFY(QDir::setCurrent(gameDir));
    }

private:
    void runMonkey(bool damaged)
    {
        bool ok = false;
        quint32 seed = qEnvironmentVariable("KLETOMIR_MONKEY_SEED").toUInt(&ok);
        if (!ok)
            seed = DefaultSeed;
        int actions = qEnvironmentVariableIntValue("KLETOMIR_MONKEY_ACTIONS", &ok);
        if (!ok || actions <= 0)
            actions = DefaultActions;
        if (damaged) {
            seed += 1;
            actions = std::max(1, actions / 4);
        }
        const bool trace = qEnvironmentVariableIntValue("KLETOMIR_MONKEY_TRACE") != 0;
        std::fprintf(stderr, "monkey: seed %u, %d actions%s (KLETOMIR_MONKEY_SEED=%u replays this run)\n", seed,
            actions, damaged ? " without bg.dat" : "", damaged ? seed - 1 : seed);
        std::fflush(stderr);

        QElapsedTimer clock;
        clock.start();
        Monkey monkey(seed, actions, trace, damaged);
        monkey.run();
        monkey.report(clock.elapsed());
        QVERIFY2(monkey.failure().isEmpty(), qPrintable(monkey.failure()));
        QCOMPARE(monkey.done(), actions);
        QCOMPARE(monkey.startupBoxes(), damaged ? monkey.starts() : 0);
    }
};

QTEST_MAIN(TestMonkey)
#include "tst_monkey.moc"
