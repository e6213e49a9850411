#include "balloon.h"
#include "balloonanswer.h"
#include "characterwindow.h"
#include "checkhistory.h"
#include "coordtable.h"
#include "criticalbox.h"
#include "entrycheck.h"
#include "fakespeaker.h"
#include "frmMain.h"
#include "frmOne.h"
#include "frmTwo.h"
#include "imagecontrol.h"
#include "images.h"
#include "placementcheck.h"
#include "testpaths.h"
#include "texts.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace
{

// The log of one spoken text. It returns a list so that a test can append what should follow, as
// in said(text) << "stop".
QStringList said(const QString& text)
{
    return { QStringLiteral("say: ") + text };
}

// No error box is expected unless a test says so: one that comes fails the test.
void failOnEveryBox()
{
    criticalbox::setHandler([](QWidget*, const QString&, const QString& text) { QFAIL(qPrintable(text)); });
}

// What the speaker is given for a phrase: its spoken form.
QStringList said(const Phrase& text)
{
    return said(text.spoken);
}

// With KLETOMIR_SHOTS_DIR set, the whole screen as it is now, for the eye.
void saveScreen(const QString& name)
{
    const QString shots = qEnvironmentVariable("KLETOMIR_SHOTS_DIR");
    if (shots.isEmpty())
        return;
    QTest::qWait(300);
    QGuiApplication::primaryScreen()->grabWindow(0).save(shots + u'/' + name + QStringLiteral(".png"));
}

// A phrase the game never says, the same written and spoken.
Phrase plain(const QString& text)
{
    return { text, text };
}

}

class TestSpeech : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_startDir;
    // Declared before the speaker, so plain member destruction would free the speaker first;
    // cleanup() resets both by hand to get the opposite order.
    std::unique_ptr<TfMain> m_menu;
    std::unique_ptr<FakeSpeaker> m_speaker;

    // The assistant is part of the menu, so this reference is good only until cleanup() destroys
    // that menu.
    Assistant& assistant() { return m_menu->Assistant; }

    // Opens an exercise from the menu, as a click on its button does, and
    // waits until it has the keyboard.
    QWidget* openExercise(int which)
    {
        // The click is delivered before mouseClick returns, so the window pointer can be read
        // right after it.
        QTest::mouseClick(which == 1 ? m_menu->btnOne() : m_menu->btnTwo(), Qt::LeftButton);
        QWidget* window = which == 1 ? static_cast<QWidget*>(fOne.data()) : static_cast<QWidget*>(fTwo.data());
        // QVERIFY cannot be used in a function that returns a value, so failures come back as null
        // and the caller checks them.
        if (!window)
            return nullptr;
        QApplication::setActiveWindow(window);
        if (!QTest::qWaitForWindowActive(window))
            return nullptr;
        return window;
    }

    void closeExercise(QWidget* window)
    {
        // The window is expected to delete itself once closed, perhaps only on a later turn of the
        // event loop. The QPointer turns null then, while the bare pointer would dangle.
        const QPointer<QWidget> gone(window);
        window->close();
        QTRY_VERIFY(!gone);
    }

    // Runs `answer` inside the message balloon's own event loop.
    void answerBalloon(std::function<void(Balloon*)> answer)
    {
        // Call this before the code that opens the balloon, which does not return until the
        // balloon is answered. For the same reason the lambdas may capture the test's locals by
        // reference.
        answerNextBalloon(assistant(), this, std::move(answer));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QApplication::setApplicationName(QStringLiteral("Клетомир"));
        m_startDir = QDir::currentPath();
        QVERIFY(plainMenuBackground().save(m_dir.filePath(QStringLiteral("bg.dat")), "BMP"));
        QVERIFY(QDir::setCurrent(m_dir.path()));
        const QString library = QCoreApplication::applicationDirPath() + QStringLiteral("/rana.aal");
        QFile::remove(library);
        QVERIFY(QFile::copy(QStringLiteral(KLETOMIR_RANA_AAL), library));
        failOnEveryBox();
    }

    void cleanupTestCase()
    {
        criticalbox::setHandler({});
        QDir::setCurrent(m_startDir);
    }

    // Every run starts a new menu: the hints given are counted per run.
    void init()
    {
        m_menu = std::make_unique<TfMain>();
        m_speaker = std::make_unique<FakeSpeaker>();
        assistant().setSpeaker(m_speaker.get());
        m_menu->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_menu.get()));
    }

    void cleanup()
    {
        // A test that failed midway leaves its exercise open. Where the window is already gone the
        // pointer is null, and deleting that does nothing.
        delete fOne.data();
        delete fTwo.data();
        // The menu goes before the speaker, because its assistant was given a bare pointer to it.
        m_menu.reset();
        m_speaker.reset();
    }

    void verdictIsSpokenWhileItsBalloonIsOpen_data()
    {
        QTest::addColumn<bool>("success");
        QTest::addColumn<Phrase>("text");
        EntryCheckResult allRight;
        allRight.kind = EntryCheckResult::Kind::AllRight;
        EntryCheckResult threeWrong;
        threeWrong.kind = EntryCheckResult::Kind::Errors;
        threeWrong.errors = 3;
        PlacementCheckResult placedRight;
        PlacementCheckResult placedOneWrong;
        placedOneWrong.errors = 1;
        QTest::newRow("coordinates all right") << true << entryResultText(allRight);
        QTest::newRow("coordinates, three wrong") << false << entryResultText(threeWrong);
        QTest::newRow("pictures all right") << true << placementResultText(placedRight);
        QTest::newRow("pictures, one wrong") << false << placementResultText(placedOneWrong);
        for (const texts::CatalogueEntry& entry : texts::spokenCatalogue())
            if (entry.name.startsWith(u"longest verdict"_qs))
                QTest::newRow(qPrintable(entry.name)) << false << entry.phrase;
    }

    void verdictIsSpokenWhileItsBalloonIsOpen()
    {
        QFETCH(bool, success);
        QFETCH(Phrase, text);
        QStringList whileOpen;
        QString shown;
        answerBalloon([&](Balloon* balloon) {
            whileOpen = m_speaker->log;
            shown = balloon->text();
            if (QString::fromUtf8(QTest::currentDataTag()).startsWith(u"longest verdict"_qs))
                saveScreen(QString::fromUtf8(QTest::currentDataTag()).replace(u' ', u'-').remove(u','));
            balloon->accept();
        });
        m_menu->AnnounceResult(success, text);
        QCOMPARE(shown, text.written);
        QCOMPARE(whileOpen, said(text));
        QCOMPARE(m_speaker->log, said(text) << QStringLiteral("stop"));
    }

    void frogTalksWhileSpeakingAndRestsAfter()
    {
        QSignalSpy started(&assistant(), &Assistant::animationStarted);
        bool speaking = false;
        int kind = -1;
        answerBalloon([&](Balloon* balloon) {
            speaking = assistant().isSpeaking();
            kind = started.isEmpty() ? -1 : started.last().at(1).toInt();
            balloon->accept();
        });
        assistant().MessageDlg(plain(QStringLiteral("Привет!")));
        // While the sound went on, talking took the place of resting.
        QVERIFY(speaking);
        QCOMPARE(kind, static_cast<int>(AnimationKind::Talking));
        QVERIFY(!assistant().isSpeaking());
        QCOMPARE(started.last().at(0).toString(), QStringLiteral("RestAndBlink"));

        // Sound that runs out by itself ends the talking as well.
        started.clear();
        const int token = assistant().sayAloud(plain(QStringLiteral("Ещё раз")));
        QCOMPARE(started.last().at(0).toString(), QStringLiteral("TalkAndPoint"));
        m_speaker->finish();
        QCOMPARE(started.last().at(0).toString(), QStringLiteral("RestAndBlink"));
        assistant().stopSaying(token);
    }

    void hintOnTheFirstOpeningOfEachExercise_data()
    {
        QTest::addColumn<int>("exercise");
        QTest::addColumn<Phrase>("hint");
        QTest::newRow("coordinates") << 1 << entryHintText();
        QTest::newRow("pictures") << 2 << placementHintText();
    }

    void hintOnTheFirstOpeningOfEachExercise()
    {
        QFETCH(int, exercise);
        QFETCH(Phrase, hint);
        QWidget* window = openExercise(exercise);
        QVERIFY(window);
        QTRY_VERIFY(assistant().hintBalloon());
        Balloon* balloon = assistant().hintBalloon();
        QCOMPARE(balloon->kind(), Balloon::Kind::Hint);
        QCOMPARE(balloon->findChild<QLabel*>(QStringLiteral("title"))->text(), QStringLiteral("Dorize"));
        QCOMPARE(balloon->text(), hint.written);
        QVERIFY(balloon->isVisible());
        QCOMPARE(m_speaker->log, said(hint));

        // Not modal, and the exercise keeps the keyboard.
        QVERIFY(!balloon->isModal());
        QVERIFY(!QApplication::activeModalWidget());
        QTRY_COMPARE(QApplication::activeWindow(), window);
        QVERIFY(window->isAncestorOf(QApplication::focusWidget()));

        // It goes by itself after about ten seconds; speech goes with it.
        QVERIFY(balloon->closeTimer()->isActive());
        QVERIFY(balloon->closeTimer()->interval() >= 8000 && balloon->closeTimer()->interval() <= 12000);
        // Its time is cut short rather than waited for.
        balloon->closeTimer()->start(0);
        QTRY_VERIFY(!assistant().hintBalloon());
        QCOMPARE(m_speaker->log, said(hint) << QStringLiteral("stop"));

        // Asked for again while the window is open, it comes back.
        QVERIFY(assistant().hintAction()->isEnabled());
        assistant().hintAction()->trigger();
        QVERIFY(assistant().hintBalloon());
        QCOMPARE(m_speaker->log.size(), 3);
        QCOMPARE(m_speaker->log.last(), said(hint).first());

        // A click closes it.
        QTest::mouseClick(assistant().hintBalloon(), Qt::LeftButton, {}, QPoint(40, 40));
        QTRY_VERIFY(!assistant().hintBalloon());
        QCOMPARE(m_speaker->log.last(), QStringLiteral("stop"));

        // The second opening in the run says nothing by itself.
        closeExercise(window);
        QVERIFY(!assistant().hintAction()->isEnabled());
        m_speaker->log.clear();
        window = openExercise(exercise);
        QVERIFY(window);
        QCoreApplication::processEvents();
        QVERIFY(!assistant().hintBalloon());
        QVERIFY(m_speaker->log.isEmpty());
        QVERIFY(assistant().hintAction()->isEnabled());
    }

    void keysReachTheExerciseWhileTheHintShows()
    {
        QWidget* window = openExercise(1);
        QVERIFY(window);
        QTRY_VERIFY(assistant().hintBalloon());
        CoordTable* grid = fOne->GridInput();
        grid->setFocus();
        grid->MoveCursor(0, 0);
        // The focus widget is looked up again for each key, since typing may move the focus from
        // the grid to an editor within it. The 7 and Return together should leave "7" in cell (0,
        // 0).
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_7);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(grid->CellText(0, 0), QStringLiteral("7"));
        QVERIFY(assistant().hintBalloon());
    }

    // A refused press on the board is explained at once in the hint balloon, spoken;
    // the board keeps the keyboard and goes on taking keys under it, and the hint
    // given on asking stays the exercise's own.
    void placementTipsLeaveTheKeyboardOnTheBoard()
    {
        QWidget* window = openExercise(2);
        QVERIFY(window);
        QTRY_VERIFY(assistant().hintBalloon());
        assistant().closeHint();
        QTRY_VERIFY(!assistant().hintBalloon());
        QCOMPARE(QApplication::focusWidget(), fTwo->Image());
        m_speaker->log.clear();
        const auto key = [](int k) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(k)); };
        key(Qt::Key_1);
        key(Qt::Key_Space); // picture 1 on (1, 1)
        key(Qt::Key_Right);
        key(Qt::Key_Space); // refused: picture 1 stands on (1, 1)
        QTRY_VERIFY(assistant().hintBalloon());
        Balloon* tip = assistant().hintBalloon();
        QCOMPARE(tip->kind(), Balloon::Kind::Hint);
        QCOMPARE(tip->text(), texts::alreadyOnBoard(1).written);
        QVERIFY(tip->text().contains(QStringLiteral("уже на доске")));
        QCOMPARE(m_speaker->log, said(texts::alreadyOnBoard(1)));
        saveScreen(QStringLiteral("tip-already-on-the-board"));
        QVERIFY(!tip->isModal());
        QVERIFY(!QApplication::activeModalWidget());
        QTRY_COMPARE(QApplication::activeWindow(), window);
        QCOMPARE(QApplication::focusWidget(), fTwo->Image());
        // Under the open balloon the board takes the next keys: picture 2 over picture 1.
        key(Qt::Key_Left);
        key(Qt::Key_2);
        key(Qt::Key_Space);
        QCOMPARE(frmTwo::Board[1][1], 2);
        QTRY_COMPARE(assistant().hintBalloon()->text(), texts::backToStrip(1).written);
        saveScreen(QStringLiteral("tip-back-to-the-strip"));
        QCOMPARE(QApplication::focusWidget(), fTwo->Image());
        QCOMPARE(assistant().hint(), placementHintText());
    }

    // At every level, in both exercises, one wrong row of each kind: the balloon begins
    // with the count, exactly, names the row's picture with its kind's phrase (and the
    // rule, standing alone), and is said as it shows. With KLETOMIR_SHOTS_DIR set the
    // screen is saved while the balloon is open.
    void balloonOfEachKindAtEachLevel_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("exercise");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("phrase");
        const QList<std::pair<QString, QString>> entryKinds { { u"swapped"_qs, u"перепутаны X и Y"_qs },
            { u"from the top"_qs, u"Y считают снизу"_qs }, { u"one off"_qs, u"на одну клетку"_qs },
            { u"half right"_qs, u"X верно"_qs }, { u"not answered"_qs, u"не заполнена"_qs } };
        for (int level = 1; level <= 3; ++level) {
            for (int exercise = 1; exercise <= 2; ++exercise) {
                for (const auto& [kind, phrase] : entryKinds) {
                    const bool absent = kind == u"not answered"_qs;
                    const QString name = QStringLiteral("level %1, exercise %2, %3").arg(level).arg(exercise).arg(kind);
                    QTest::newRow(qPrintable(name))
                        << level << exercise << kind << (absent && exercise == 2 ? u"не на доске"_qs : phrase);
                }
            }
        }
    }

    void balloonOfEachKindAtEachLevel()
    {
        QFETCH(int, level);
        QFETCH(int, exercise);
        QFETCH(QString, kind);
        QFETCH(QString, phrase);
        m_menu->Level = level;
        QWidget* window = openExercise(exercise);
        QVERIFY(window);
        QCoreApplication::processEvents();
        assistant().closeHint();
        const int n = 2 * level + 3;
        // The answer of one kind for the picture at (x, y); nullopt for none.
        const auto mistaken = [&](int x, int y) -> std::optional<std::pair<int, int>> {
            if (kind == u"swapped"_qs)
                return x != y ? std::optional(std::pair { y, x }) : std::nullopt;
            if (kind == u"from the top"_qs)
                return 2 * y != n + 1 ? std::optional(std::pair { x, n + 1 - y }) : std::nullopt;
            if (kind == u"one off"_qs)
                return std::pair { x, y < n ? y + 1 : y - 1 };
            if (kind == u"half right"_qs) {
                for (int b = 1; b <= n; ++b)
                    if (std::abs(b - y) >= 2 && b != n + 1 - y && !(x == b && y == x))
                        return std::pair { x, b };
                return std::nullopt;
            }
            return std::pair { 0, 0 };
        };
        // A task where some row can take the mistake (a pair on the diagonal cannot be
        // swapped, say); another task is made until one can.
        int wrongRow = -1;
        for (int task = 0; task < 50 && wrongRow < 0; ++task) {
            if (task > 0)
                QTest::mouseClick(exercise == 1 ? fOne->btnRestart() : fTwo->btnRestart(), Qt::LeftButton);
            if (exercise == 1) {
                CoordTable* grid = fOne->GridInput();
                for (int c = 1; c < frmOne::BoardCols; ++c) {
                    for (int r = 0; r < frmOne::BoardRows - 1; ++r) {
                        const int k = frmOne::Board[c][r];
                        if (k < 1)
                            continue;
                        const int x = c;
                        const int y = frmOne::BoardRows - 1 - r;
                        std::pair<int, int> answer { x, y };
                        if (wrongRow < 0) {
                            if (const auto wrong = mistaken(x, y)) {
                                answer = *wrong;
                                wrongRow = k - 1;
                            }
                        }
                        grid->setCellText(0, k - 1, QString::number(answer.first));
                        grid->setCellText(1, k - 1, QString::number(answer.second));
                    }
                }
            } else {
                CoordTable* grid = fTwo->GridInput();
                QList<std::pair<int, int>> pairs;
                for (int row = 0; row < n; ++row)
                    pairs.append({ grid->CellText(0, row).toInt(), grid->CellText(1, row).toInt() });
                for (int row = 0; row < n; ++row) {
                    std::pair<int, int> at = pairs[row];
                    if (wrongRow < 0) {
                        const auto wrong = mistaken(at.first, at.second);
                        if (wrong
                            && (wrong->first == 0
                                || (wrong->second >= 1 && wrong->second <= n && !pairs.contains(*wrong)))) {
                            at = *wrong;
                            wrongRow = row;
                        }
                    }
                    if (at.first == 0)
                        continue;
                    fTwo->ImageRMouseDown(Qt::LeftButton, {}, 16, 33 * row + 10);
                    fTwo->ImageMouseDown(Qt::LeftButton, {}, 33 * at.first + 16, 33 * (n - at.second) + 16);
                }
            }
        }
        QVERIFY2(wrongRow >= 0, "no row for the mistake in this task");

        QString shown;
        QStringList whileOpen;
        answerBalloon([&](Balloon* balloon) {
            shown = balloon->text();
            whileOpen = m_speaker->log;
            saveScreen(QStringLiteral("level%1-exercise%2-%3")
                           .arg(level)
                           .arg(exercise)
                           .arg(QString(kind).replace(u' ', u'-')));
            balloon->accept();
        });
        m_speaker->log.clear();
        QTest::mouseClick(exercise == 1 ? fOne->btnCheckErrors() : fTwo->btnCheckErrors(), Qt::LeftButton);
        const QString count = texts::errorCount(1).written;
        QVERIFY2(shown.startsWith(count), qPrintable(shown));
        QVERIFY2(shown.contains(phrase), qPrintable(shown));
        const QString picture = exercise == 2 && kind == u"not answered"_qs
            ? QStringLiteral("Картинка %1 ").arg(wrongRow + 1)
            : QStringLiteral("У картинки %1 ").arg(wrongRow + 1);
        QCOMPARE(shown.mid(count.size(), picture.size()), picture);
        QCOMPARE(whileOpen.size(), 1);
        QVERIFY(whileOpen[0].startsWith(QStringLiteral("say: ") + texts::errorCount(1).spoken));
        closeExercise(window);
    }

    // The rule after the same mistake twice, and the streak's words after three right
    // checks, through the real balloons: the rule in the passing hint, which leaves
    // the keyboard in the exercise; the praise first, then the invitation.
    void ruleAndStreakThroughTheBalloons()
    {
        ExerciseWindow::streakOfChecks() = CheckStreak();
        QWidget* window = openExercise(1);
        QVERIFY(window);
        QCoreApplication::processEvents();
        assistant().closeHint();
        CoordTable* grid = fOne->GridInput();
        const auto fill = [grid](bool swapOne) {
            bool swapped = !swapOne;
            for (int c = 1; c < frmOne::BoardCols; ++c) {
                for (int r = 0; r < frmOne::BoardRows - 1; ++r) {
                    const int k = frmOne::Board[c][r];
                    if (k < 1)
                        continue;
                    int x = c;
                    int y = frmOne::BoardRows - 1 - r;
                    if (!swapped && x != y) {
                        std::swap(x, y);
                        swapped = true;
                    }
                    grid->setCellText(0, k - 1, QString::number(x));
                    grid->setCellText(1, k - 1, QString::number(y));
                }
            }
            return swapped;
        };
        const auto check = [&](bool swapOne) {
            while (!fill(swapOne))
                QTest::mouseClick(fOne->btnRestart(), Qt::LeftButton);
            QString shown;
            answerBalloon([&](Balloon* balloon) {
                shown = balloon->text();
                if (!swapOne && shown.contains(texts::tryHarderLevel().written))
                    saveScreen(QStringLiteral("streak-invitation"));
                balloon->accept();
            });
            QTest::mouseClick(fOne->btnCheckErrors(), Qt::LeftButton);
            return shown;
        };
        QVERIFY(check(true).contains(QStringLiteral("перепутаны X и Y")));
        QVERIFY(check(true).contains(QStringLiteral("перепутаны X и Y")));
        // Where no window manager gives it back after the modal balloon, as a child's click would.
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::mouseClick(fOne->btnRestart(), Qt::LeftButton);
        QTRY_VERIFY(assistant().hintBalloon());
        QCOMPARE(assistant().hintBalloon()->text(), texts::ruleForSwapped().written);
        QVERIFY(!assistant().hintBalloon()->isModal());
        QTRY_COMPARE(QApplication::activeWindow(), window);
        QVERIFY(window->isAncestorOf(QApplication::focusWidget()));
        saveScreen(QStringLiteral("rule-after-two-swapped-checks"));
        assistant().closeHint();

        const QString praise = texts::entryAllRight().written;
        QCOMPARE(check(false), praise);
        QCOMPARE(check(false), praise);
        QCOMPARE(check(false), praise + u' ' + texts::tryHarderLevel().written);
        QCOMPARE(check(false), praise);
    }

    void messageReplacesTheHint()
    {
        QWidget* window = openExercise(2);
        QVERIFY(window);
        QTRY_VERIFY(assistant().hintBalloon());
        bool hintGone = false;
        answerBalloon([&](Balloon* balloon) {
            hintGone = !assistant().hintBalloon();
            balloon->accept();
        });
        m_menu->AnnounceResult(false, texts::errorCount(2));
        QVERIFY(hintGone);
        QCOMPARE(m_speaker->log,
            said(placementHintText()) << QStringLiteral("stop") << said(texts::errorCount(2))
                                      << QStringLiteral("stop"));
    }

    void errorBoxIsSpokenWhileOpen()
    {
        QWidget* window = openExercise(1);
        QVERIFY(window);
        QTRY_VERIFY(assistant().hintBalloon());
        assistant().closeHint();
        m_speaker->log.clear();
        QStringList whileOpen;
        criticalbox::setHandler([&](QWidget*, const QString&, const QString&) { whileOpen = m_speaker->log; });
        fOne->GridInput()->setCellText(0, 0, QStringLiteral("a"));
        QTest::mouseClick(fOne->btnCheckErrors(), Qt::LeftButton);
        failOnEveryBox();
        QCOMPARE(whileOpen, said(entryNotANumberText()));
        QCOMPARE(m_speaker->log, said(entryNotANumberText()) << QStringLiteral("stop"));
    }

    void speakingOffSilencesEverything()
    {
        QMenu* menu = assistant().menu();
        QAction* speech = assistant().speechAction();
        QVERIFY(speech->isCheckable() && speech->isChecked() && speech->isEnabled());
        QVERIFY(!assistant().hintAction()->isEnabled());
        QCOMPARE(menu->actions().size(), 2);
        QCOMPARE(assistant().hintAction()->text(), QStringLiteral("Подсказка"));
        QCOMPARE(speech->text(), QStringLiteral("Говорить вслух"));

        // Turned off in the middle of a text: it stops at once.
        const int token = assistant().sayAloud(plain(QStringLiteral("Долгий рассказ")));
        speech->trigger();
        QVERIFY(!assistant().speechOn());
        QCOMPARE(m_speaker->log, said(QStringLiteral("Долгий рассказ")) << QStringLiteral("stop"));
        assistant().stopSaying(token);

        // Nothing more is said: the hint, the verdict, the error box.
        m_speaker->log.clear();
        QWidget* window = openExercise(1);
        QVERIFY(window);
        QTRY_VERIFY(assistant().hintBalloon());
        answerBalloon([](Balloon* balloon) { balloon->accept(); });
        m_menu->AnnounceResult(true, texts::entryAllRight());
        criticalbox::setHandler([](QWidget*, const QString&, const QString&) {});
        fOne->GridInput()->setCellText(0, 0, QStringLiteral("a"));
        QTest::mouseClick(fOne->btnCheckErrors(), Qt::LeftButton);
        failOnEveryBox();
        QVERIFY(m_speaker->log.isEmpty());

        // On again, the next text is spoken.
        speech->trigger();
        assistant().hintAction()->trigger();
        QCOMPARE(m_speaker->log, said(entryHintText()));
    }

    // The engine becomes ready seconds after the start: a hint or a verdict
    // shown before is said then, if its balloon still stands, and only the
    // last one; what has gone is never said.
    void textShownBeforeTheSpeakerIsSaidWhenItComes()
    {
        assistant().setSpeaker(nullptr);
        m_speaker->log.clear();
        QWidget* window = openExercise(1);
        QVERIFY(window);
        QTRY_VERIFY(assistant().hintBalloon());
        QVERIFY(m_speaker->log.isEmpty());
        assistant().setSpeaker(m_speaker.get());
        QCOMPARE(m_speaker->log, said(entryHintText()));
        QVERIFY(assistant().isSpeaking());
        // Its balloon closing stops it, as for a hint said from the start.
        assistant().closeHint();
        QCOMPARE(m_speaker->log, said(entryHintText()) << QStringLiteral("stop"));

        // Shown and gone before the speaker came: never heard.
        assistant().setSpeaker(nullptr);
        m_speaker->log.clear();
        assistant().hintAction()->trigger();
        QVERIFY(assistant().hintBalloon());
        assistant().closeHint();
        assistant().setSpeaker(m_speaker.get());
        QVERIFY(m_speaker->log.isEmpty());

        // The hint replaced by a verdict before the speaker came: the verdict
        // is said while its balloon waits, the hint never.
        assistant().setSpeaker(nullptr);
        m_speaker->log.clear();
        assistant().hintAction()->trigger();
        QVERIFY(assistant().hintBalloon());
        QStringList whileOpen;
        answerBalloon([&](Balloon* balloon) {
            assistant().setSpeaker(m_speaker.get());
            whileOpen = m_speaker->log;
            balloon->accept();
        });
        m_menu->AnnounceResult(false, texts::errorCount(5));
        QCOMPARE(whileOpen, said(texts::errorCount(5)));
        QCOMPARE(m_speaker->log, said(texts::errorCount(5)) << QStringLiteral("stop"));
    }

    void withoutASpeakerTheMenuOffersNoSpeech()
    {
        assistant().setSpeaker(nullptr);
        // The fake itself lives on until cleanup(), so its log can still show that nothing more
        // was sent to it.
        m_speaker->log.clear();
        QVERIFY(!assistant().speechAction()->isEnabled());
        QVERIFY(!assistant().speechAction()->isChecked());
        QWidget* window = openExercise(2);
        QVERIFY(window);
        // The hint is shown all the same, silently.
        QTRY_VERIFY(assistant().hintBalloon());
        QVERIFY(m_speaker->log.isEmpty());
    }

    void rightClickOnTheFrogOpensItsMenu()
    {
        CharacterWindow* frog = assistant().characterWindow();
        // Its window is made and shown right after the menu's first paint.
        QTRY_VERIFY(frog->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(frog));
        // A point on the frog's body, well inside its silhouette.
        const QPoint onFrog(frog->width() / 2, frog->height() * 2 / 3);
        // Makes sure that the chosen point is not transparent, so that the press lands on the
        // drawn frog.
        QVERIFY(qAlpha(frog->frame().pixel(onFrog)) > 0);
        QSignalSpy asked(frog, &CharacterWindow::menuRequested);
        QTest::mousePress(frog, Qt::RightButton, {}, onFrog);
        // The request has to go out on the press itself; no release is sent.
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().first().toPoint(), frog->mapToGlobal(onFrog));
        QTRY_VERIFY(assistant().menu()->isVisible());
        QVERIFY(!assistant().hintAction()->isEnabled());
        // An open popup menu holds the mouse and keyboard, so it is closed before the windows are
        // torn down.
        assistant().menu()->hide();
    }
};

// These tests need widgets, so this main builds a full QApplication.
QTEST_MAIN(TestSpeech)
#include "tst_speech.moc"
