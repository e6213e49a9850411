/*
 * Drives an Assistant, its character window and its balloons through Qt Test. A library written
 * once to a temporary directory feeds the helper that builds a ready assistant for most tests, and
 * a second helper answers a balloon from inside the blocking MessageDlg call. Animation tests
 * listen to animationStarted with a signal spy and put a scripted source in place of the random
 * one, so the pick is known beforehand. The last test leaves the sample aside and checks the
 * content of the real frog library.
 */
#include "assistant.h"
#include "balloon.h"
#include "balloonanswer.h"
#include "characterwindow.h"
#include "testlibrary.h"
#include "testpaths.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace
{

// Stands in for the random source: it hands out the scripted numbers in order and records the
// upper bound of each request. An exhausted script yields 0, so a test without one gets the first
// choice. Scripted values are not checked against n, so a test has to script numbers below the
// bound it expects.
class ScriptedRandom final : public AnimationRandom
{
public:
    QList<int> script;
    QList<int> asked;
    int random(int n) override
    {
        asked.append(n);
        return script.isEmpty() ? 0 : script.takeFirst();
    }
};

// Names of the animations started that were asked for by kind.
QStringList playedByKind(const QSignalSpy& spy)
{
    QStringList names;
    for (const QList<QVariant>& call : spy) {
        // The signal carries the animation's name first and its kind second. Show, hide and idle
        // are expected to arrive with a kind of zero or less, so this comparison filters them out
        // and leaves the requested ones in the order they started.
        if (call.at(1).toInt() > 0)
            names.append(call.at(0).toString());
    }
    return names;
}

}

class TestAssistant : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Path of the sample library, set in initTestCase and read by loaded(). The file lives inside
    // m_dir, so it disappears together with the test object.
    QString m_library;

    // An assistant with the sample library loaded, standing at (100, 100).
    std::unique_ptr<Assistant> loaded(bool fast = true)
    {
        auto assistant = std::make_unique<Assistant>();
        // Set before any test can call setVisible. With fast on, showing goes straight to idle, so
        // tests about something else need not wait for the show and hide animations.
        assistant->setFastShowHide(fast);
        assistant->MsgDlg.Title = QStringLiteral("Helper");
        assistant->moveStage(100, 100);
        QString error;
        // By default QVERIFY returns from the function without a value, which a function with a
        // result cannot do. Aborting here also keeps every later test from failing for the same
        // unrelated reason.
        if (!assistant->setActorLibrary(m_library, &error))
            qFatal("the sample library does not load");
        return assistant;
    }

    // Runs `answer` on the balloon once it waits for the child, then calls MessageDlg.
    void showBalloon(Assistant& assistant, const QString& text, std::function<void(Balloon*)> answer)
    {
        // The answer has to be hooked up first: MessageDlg does not return until the balloon is
        // dismissed, so nothing placed after it could dismiss the balloon.
        const auto connection = answerNextBalloon(assistant, this, std::move(answer));
        assistant.MessageDlg(Phrase { text, text });
        // The answers mostly capture locals of the calling test by reference. Cutting the
        // connection keeps a later balloon from running one after those locals are gone.
        QObject::disconnect(*connection);
    }

private Q_SLOTS:
    // Qt Test calls this slot once, before the first test. A failure here stops the run, since
    // loaded() depends on the file it writes.
    void initTestCase()
    {
        m_library = m_dir.filePath(QStringLiteral("sample.aal"));
        // The local QFile flushes and closes when the function ends, so the library is complete on
        // disk before the first test loads it.
        QFile file(m_library);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(actorfile::serialize(testlibrary::sample()));
    }

    // Qt Test pairs a slot ending in _data with the test of the same name and runs that test once
    // per row. QFETCH must use the column names and types declared here.
    void failingLibraryGivesMessageAndNoCharacter_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << QByteArray() << false << QStringLiteral("File not found");
        // Nine bytes and then the end of the file: the file exists and opens, so the load has to
        // fail on its content and give another reason than the missing file does.
        QTest::newRow("damaged") << QByteArray("ACTORLIB\1") << true
                                 << QStringLiteral("File is not a valid actor library");
    }

    void failingLibraryGivesMessageAndNoCharacter()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, exists);
        QFETCH(QString, reason);
        const QString path = m_dir.filePath(QStringLiteral("rana.aal"));
        // Both rows use the same path, so what an earlier row left behind must go, or the row for
        // a missing file would find one.
        QFile::remove(path);
        if (exists) {
            // The inner block closes the file at its end, which puts the bytes on disk before
            // setActorLibrary reads them.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        Assistant assistant;
        QString error;
        QVERIFY(!assistant.setActorLibrary(path, &error));
        // The message is the full path, a line break and the reason, so a change in either part or
        // in the separator shows up here.
        QCOMPARE(error, path + QLatin1Char('\n') + reason);
        QVERIFY(!assistant.hasCharacter());
        QVERIFY(assistant.ActorLibrary().isEmpty());
        // With no character loaded, a request to show must leave both the Visible state and the
        // window itself off.
        assistant.setVisible(true);
        QVERIFY(!assistant.Visible());
        QVERIFY(!assistant.characterWindow()->isVisible());
    }

    // A platform that activates every window shown can make the character's
    // window the active one. A hint shown then leaves the keyboard alone: the
    // character's window takes none.
    void hintNeverHandsTheKeyboardToTheCharacter()
    {
        auto assistant = loaded();
        assistant->setVisible(true);
        CharacterWindow* window = assistant->characterWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Activation arrives through the event loop, so the comparison is retried until it holds
        // or times out. The test needs this starting point: the character's window is the active
        // one when the hint opens.
        QTRY_COMPARE(QApplication::activeWindow(), window);

        // Qt warns when activation is requested for a window that does not accept focus. Turning
        // that warning into a failure must happen before the hint is shown, or an early request
        // would slip by.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("requestActivate")));
        assistant->setHint(Phrase { QStringLiteral("Hint"), QStringLiteral("Hint") });
        assistant->showHint();
        Balloon* balloon = assistant->hintBalloon();
        QVERIFY(balloon);
        QVERIFY(QTest::qWaitForWindowExposed(balloon));
        QTRY_COMPARE(QApplication::activeWindow(), balloon);
        // Lets activation requests still waiting in the event queue run while the warning trap is
        // in force.
        QCoreApplication::processEvents();
        assistant->closeHint();
    }

    void failedLoadDropsTheCharacterShown()
    {
        auto assistant = loaded();
        assistant->setVisible(true);
        QVERIFY(assistant->characterWindow()->isVisible());
        // The first load succeeded, so this checks that a failed one does not fall back on the old
        // character. The error argument is left out here, as it is optional.
        QVERIFY(!assistant->setActorLibrary(m_dir.filePath(QStringLiteral("none.aal"))));
        QVERIFY(!assistant->Visible());
        QVERIFY(!assistant->characterWindow()->isVisible());
    }

    void characterWindow()
    {
        auto assistant = loaded();
        CharacterWindow* window = assistant->characterWindow();
        QVERIFY(!window->isVisible());
        assistant->setVisible(true);
        QVERIFY(assistant->Visible());
        QVERIFY(window->isVisible());
        QVERIFY(window->isWindow());
        const Qt::WindowFlags flags = window->windowFlags();
        QVERIFY(flags & Qt::FramelessWindowHint);
        QVERIFY(flags & Qt::WindowStaysOnTopHint);
        QVERIFY(flags & Qt::WindowDoesNotAcceptFocus);
        // The mask strips the hint flags and leaves the window type, so this compares the type
        // exactly. A plain bit test would not do, because Qt's window types share bits.
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
        QVERIFY(window->testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(window->testAttribute(Qt::WA_ShowWithoutActivating));
        QCOMPARE(window->focusPolicy(), Qt::NoFocus);
        QCOMPARE(window->geometry(), QRect(100, 100, testlibrary::Side, testlibrary::Side));
        // Shown at once, resting on the idle animation's frame; only its opaque half is kept.
        QCOMPARE(window->frame().pixelColor(0, 0), QColor(Qt::green));
        QCOMPARE(window->shape(), QRegion(0, 0, testlibrary::Side / 2, testlibrary::Side));
        // The shape also has to reach the native window, since the window system works with that
        // mask and not with the widget's own record of it.
        QCOMPARE(window->windowHandle()->mask(), window->shape());
        const QImage drawn = window->grab().toImage();
        QCOMPARE(drawn.pixelColor(1, 1), QColor(Qt::green));
    }

    // The window shows the frame's own pixels, half-transparent edges
    // included, whatever format the frame came in.
    void characterWindowDrawsTheFrameAsItIs_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("straight alpha") << int(QImage::Format_ARGB32);
        QTest::newRow("premultiplied") << int(QImage::Format_ARGB32_Premultiplied);
    }

    void characterWindowDrawsTheFrameAsItIs()
    {
        QFETCH(int, format);
        // Columns 0 to 5 are opaque and columns 6 to 11 have alpha 0, 40, 80, 120, 160 and 200;
        // column 7, for example, gets 40 * (7 - 6) = 40. Red and green vary with x and y, so a
        // shifted or flipped picture would not match.
        QImage frame(12, 10, QImage::Format_ARGB32);
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                frame.setPixel(x, y, qRgba(20 * x, 25 * y, 200, x < 6 ? 255 : 40 * (x - 6)));
        CharacterWindow window;
        // The region covers just the six opaque columns, while the comparison below takes in all
        // twelve. The shape therefore must not cut the translucent edge out of the drawing.
        window.setFrame(frame.convertToFormat(QImage::Format(format)), QRegion(0, 0, 6, 10));
        QCOMPARE(window.size(), frame.size());
        QCOMPARE(window.shape(), QRegion(0, 0, 6, 10));
        const QImage drawn = window.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // Both sides are brought to the premultiplied format first. Premultiplying rounds colours
        // at low alpha and clears them at alpha 0, so comparing with the straight original would
        // report differences that cannot be seen.
        QCOMPARE(drawn, frame.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }

    void showingAndHidingPlayTheirAnimationsUnlessFast()
    {
        auto assistant = loaded(false);
        // The spy must exist before setVisible, because the show animation is expected to start
        // within that call.
        QSignalSpy started(assistant.get(), &Assistant::animationStarted);
        assistant->setVisible(true);
        QVERIFY(assistant->characterWindow()->isVisible());
        QCOMPARE(started.first().at(0).toString(), QStringLiteral("show"));
        QTRY_COMPARE(started.last().at(0).toString(), QStringLiteral("idle"));

        assistant->setVisible(false);
        // Visible() changes at once, while the window stays up until the hide animation has ended.
        // That is why the window is checked twice, first still visible and then, after waiting,
        // hidden.
        QVERIFY(!assistant->Visible());
        QCOMPARE(started.last().at(0).toString(), QStringLiteral("hide"));
        QVERIFY(assistant->characterWindow()->isVisible());
        QTRY_VERIFY(!assistant->characterWindow()->isVisible());

        assistant->setFastShowHide(true);
        // Empties the record so that first() below means the first animation after fast mode was
        // switched on, not the "show" from the start of the test.
        started.clear();
        assistant->setVisible(true);
        QCOMPARE(started.first().at(0).toString(), QStringLiteral("idle"));
        assistant->setVisible(false);
        QVERIFY(!assistant->characterWindow()->isVisible());
    }

    void kindPicksTheScriptedAnimation_data()
    {
        QTest::addColumn<AnimationKind>("kind");
        QTest::addColumn<int>("draw");
        QTest::addColumn<int>("choices");
        QTest::addColumn<QString>("played");
        // The choices column is the bound the random source must be asked for, which is how many
        // animations the kind has. Draws run from 0 to one less: with three choices, draw 1 picks
        // happyB and draw 2 the last one, happyC.
        QTest::newRow("success, first of three") << AnimationKind::Success << 0 << 3 << QStringLiteral("happyA");
        QTest::newRow("success, second of three") << AnimationKind::Success << 1 << 3 << QStringLiteral("happyB");
        QTest::newRow("success, last of three") << AnimationKind::Success << 2 << 3 << QStringLiteral("happyC");
        QTest::newRow("failure, first of two") << AnimationKind::Failure << 0 << 2 << QStringLiteral("sadA");
        QTest::newRow("failure, second of two") << AnimationKind::Failure << 1 << 2 << QStringLiteral("sadB");
    }

    void kindPicksTheScriptedAnimation()
    {
        QFETCH(AnimationKind, kind);
        QFETCH(int, draw);
        QFETCH(int, choices);
        QFETCH(QString, played);
        // Declared before the assistant, which is handed its address. Locals are destroyed in
        // reverse order, so the random source outlives the assistant that points to it.
        ScriptedRandom random;
        random.script = { draw };
        auto assistant = loaded();
        assistant->setRandomSource(&random);
        assistant->setVisible(true);
        // Created after the character is shown, so the idle animation started by showing is not
        // recorded and first() is the one Play started.
        QSignalSpy started(assistant.get(), &Assistant::animationStarted);
        assistant->Play(kind);
        // Exactly one draw is expected. Showing the character and resting in idle must not use up
        // random numbers, or the scripts in these tests would get out of step.
        QCOMPARE(random.asked, QList<int> { choices });
        QCOMPARE(playedByKind(started), QStringList { played });
        QCOMPARE(started.first().at(1).toInt(), static_cast<int>(kind));
    }

    void queuedAnimationsPlayInOrder()
    {
        ScriptedRandom random;
        // One number per Play call, in order: 2 of the three success animations gives happyC, 1 of
        // the two failure animations gives sadB, and 0 gives happyA.
        random.script = { 2, 1, 0 };
        auto assistant = loaded();
        assistant->setRandomSource(&random);
        assistant->setVisible(true);
        QSignalSpy started(assistant.get(), &Assistant::animationStarted);
        assistant->Play(AnimationKind::Success);
        assistant->Play(AnimationKind::Failure);
        assistant->Play(AnimationKind::Success);
        // The first animation starts at once and does not count as queued, so three calls leave
        // two waiting.
        QCOMPARE(assistant->queuedAnimations(), 2);
        QTRY_COMPARE(playedByKind(started),
            (QStringList { QStringLiteral("happyC"), QStringLiteral("sadB"), QStringLiteral("happyA") }));
        QTRY_COMPARE(started.last().at(0).toString(), QStringLiteral("idle"));
    }

    void unknownKindPlaysNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("kind the library lacks") << 5;
        QTest::newRow("kind zero of the roles") << 0;
        QTest::newRow("negative kind") << -6;
    }

    void unknownKindPlaysNothing()
    {
        QFETCH(int, kind);
        ScriptedRandom random;
        auto assistant = loaded();
        assistant->setRandomSource(&random);
        assistant->setVisible(true);
        QSignalSpy started(assistant.get(), &Assistant::animationStarted);
        assistant->Play(static_cast<AnimationKind>(kind));
        QVERIFY(started.isEmpty());
        // A kind with no animations has to be turned away before the draw, so the random source is
        // not asked to choose from nothing.
        QVERIFY(random.asked.isEmpty());
        QCOMPARE(assistant->queuedAnimations(), 0);
    }

    void nothingPlaysWhileHidden()
    {
        ScriptedRandom random;
        auto assistant = loaded(false);
        assistant->setRandomSource(&random);
        QSignalSpy started(assistant.get(), &Assistant::animationStarted);
        assistant->Play(AnimationKind::Success);
        QVERIFY(started.isEmpty());

        // Asked while the hiding animation runs, and never played after showing again.
        assistant->setVisible(true);
        // Waits for the show animation to end, so that the hiding below starts from rest.
        QTRY_COMPARE(started.last().at(0).toString(), QStringLiteral("idle"));
        assistant->setVisible(false);
        // The window is still on screen at this point, but the character already counts as hidden,
        // so the request must be dropped and not queued behind the hide animation.
        assistant->Play(AnimationKind::Failure);
        QTRY_VERIFY(!assistant->characterWindow()->isVisible());
        assistant->Play(AnimationKind::Success);
        // Showing fast brings the character back without a wait, so a leftover request would turn
        // up in the checks right below.
        assistant->setFastShowHide(true);
        assistant->setVisible(true);
        QVERIFY(playedByKind(started).isEmpty());
        QCOMPARE(assistant->queuedAnimations(), 0);
        // Dropped requests must not draw a number either, neither while the window is gone nor
        // while it is hiding.
        QVERIFY(random.asked.isEmpty());
    }

    void moveStagePlacesTheCharacter()
    {
        auto assistant = loaded();
        assistant->setVisible(true);
        assistant->moveStage(874, 618);
        QCOMPARE(assistant->StageLeft(), 874);
        QCOMPARE(assistant->StageTop(), 618);
        QCOMPARE(assistant->characterWindow()->pos(), QPoint(874, 618));
        QCOMPARE(assistant->stageRect(), QRect(874, 618, testlibrary::Side, testlibrary::Side));
        // Where it stands already, nothing happens: a window moved aside stays where it is.
        assistant->characterWindow()->move(5, 5);
        assistant->moveStage(874, 618);
        QCOMPARE(assistant->characterWindow()->pos(), QPoint(5, 5));
    }

    void balloonShowsTitleTextIconAndOneOkButton()
    {
        auto assistant = loaded();
        assistant->setVisible(true);
        // A failing check inside the lambda leaves the lambda and not the test, and a balloon that
        // was not answered would run no checks at all. The flag shows afterwards that the lambda
        // was entered.
        bool seen = false;
        showBalloon(*assistant, QStringLiteral("Молодец!"), [&](Balloon* balloon) {
            seen = true;
            QCOMPARE(QApplication::activeModalWidget(), balloon);
            QCOMPARE(balloon->findChild<QLabel*>(QStringLiteral("title"))->text(), QStringLiteral("Helper"));
            QCOMPARE(balloon->findChild<QLabel*>(QStringLiteral("text"))->text(), QStringLiteral("Молодец!"));
            QVERIFY(!balloon->findChild<QLabel*>(QStringLiteral("icon"))->pixmap().isNull());
            const QList<QPushButton*> buttons = balloon->findChildren<QPushButton*>();
            QCOMPARE(buttons.size(), 1);
            QCOMPARE(buttons.first()->text(), QStringLiteral("OK"));
            QVERIFY(buttons.first()->isDefault());
            QVERIFY(balloon->isModal());
            QVERIFY(balloon->windowFlags() & Qt::FramelessWindowHint);
            QVERIFY(balloon->windowFlags() & Qt::WindowStaysOnTopHint);
            balloon->reject();
        });
        QVERIFY(seen);
        // Once MessageDlg has returned, the assistant must no longer report a balloon.
        QVERIFY(!assistant->balloon());
    }

    void balloonIsDismissedEveryWay_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Enter") << QStringLiteral("enter");
        QTest::newRow("Return") << QStringLiteral("return");
        QTest::newRow("Esc") << QStringLiteral("escape");
        QTest::newRow("Space on OK") << QStringLiteral("space");
        QTest::newRow("click on OK") << QStringLiteral("click");
        QTest::newRow("window closed") << QStringLiteral("window");
    }

    void balloonIsDismissedEveryWay()
    {
        QFETCH(QString, way);
        auto assistant = loaded();
        assistant->setVisible(true);
        bool answered = false;
        showBalloon(*assistant, QStringLiteral("text"), [&](Balloon* balloon) {
            answered = true;
            // Space goes to the button itself, because it presses the widget that receives it.
            // Enter, Return and Esc are sent to the balloon, which has to handle them as a dialog
            // does.
            auto* ok = balloon->findChild<QPushButton*>(QStringLiteral("okButton"));
            if (way == QStringLiteral("enter"))
                QTest::keyClick(balloon, Qt::Key_Enter);
            else if (way == QStringLiteral("return"))
                QTest::keyClick(balloon, Qt::Key_Return);
            else if (way == QStringLiteral("escape"))
                QTest::keyClick(balloon, Qt::Key_Escape);
            else if (way == QStringLiteral("space"))
                QTest::keyClick(ok, Qt::Key_Space);
            else if (way == QStringLiteral("click"))
                QTest::mouseClick(ok, Qt::LeftButton);
            else
                balloon->close();
        });
        // Returning at all is the check: a balloon left open would hang here.
        QVERIFY(answered);
        QVERIFY(!assistant->balloon());
    }

    // OK is the balloon's only button, and nothing on it speaks English.
    void okIsTheOnlyButton()
    {
        auto assistant = loaded();
        showBalloon(*assistant, QStringLiteral("text"), [](Balloon* balloon) {
            // Searches for the base class of all Qt buttons, so a tool button or a check box would
            // be counted too, not just push buttons.
            const QList<QAbstractButton*> buttons = balloon->findChildren<QAbstractButton*>();
            QCOMPARE(buttons.size(), 1);
            QCOMPARE(buttons.first()->objectName(), QStringLiteral("okButton"));
            QVERIFY(balloon->toolTip().isEmpty());
            for (const QWidget* w : balloon->findChildren<QWidget*>())
                QVERIFY2(w->toolTip().isEmpty(), qPrintable(w->objectName() + QStringLiteral(": ") + w->toolTip()));
            balloon->accept();
        });
    }

    void okHasTheFocus()
    {
        auto assistant = loaded();
        showBalloon(*assistant, QStringLiteral("text"), [](Balloon* balloon) {
            QApplication::setActiveWindow(balloon);
            // focusWidget() names the child that holds the focus within the balloon's window, so
            // the check does not depend on the platform having granted the keyboard yet.
            QCOMPARE(balloon->focusWidget(), balloon->findChild<QPushButton*>(QStringLiteral("okButton")));
            balloon->accept();
        });
    }

    void balloonAppearsWithoutCharacter()
    {
        // Built by hand because loaded() aborts when the library does not load, and here the load
        // is meant to fail.
        Assistant assistant;
        assistant.moveStage(874, 618);
        assistant.MsgDlg.Title = QStringLiteral("Helper");
        QVERIFY(!assistant.setActorLibrary(m_dir.filePath(QStringLiteral("none.aal"))));
        bool seen = false;
        showBalloon(assistant, QStringLiteral("Количество ошибок: 2. "), [&](Balloon* balloon) {
            seen = true;
            QVERIFY(balloon->isVisible());
            QVERIFY(!assistant.characterWindow()->isVisible());
            const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            QVERIFY(screen.contains(balloon->frameGeometry()));
            // Beside the point the character would stand at, its tail aiming there.
            const QRect stage(874, 618, 128, 128);
            // Growing the balloon by 30 pixels on each side allows a gap of about that size. A
            // balloon ending at x = 850 reaches 880 when grown and so meets the stage, which
            // starts at 874, provided their heights overlap as well.
            QVERIFY(balloon->frameGeometry().adjusted(-30, -30, 30, 30).intersects(stage));
            // The tip may lie up to 24 pixels outside the stage, so its x has to be between 850
            // and 1025 and its y between 594 and 769.
            QVERIFY(stage.adjusted(-24, -24, 24, 24).contains(balloon->tipGlobal()));
            QTest::keyClick(balloon, Qt::Key_Return);
        });
        QVERIFY(seen);
    }

    void balloonStandsBesideTheCharacterAndFollowsIt()
    {
        auto assistant = loaded();
        assistant->setVisible(true);
        assistant->moveStage(600, 400);
        showBalloon(*assistant, QStringLiteral("text"), [&](Balloon* balloon) {
            QCOMPARE(balloon->side(), Balloon::Side::Left);
            QVERIFY(balloon->frameGeometry().right() <= 600 + testlibrary::Side);
            QVERIFY(assistant->stageRect().adjusted(-2, -2, 2, 2).contains(balloon->tipGlobal()));
            const QPoint before = balloon->pos();
            assistant->moveStage(500, 300);
            // The stage went from (600, 400) to (500, 300), so the balloon must shift by the same
            // 100 pixels both ways and keep its place relative to the character.
            QCOMPARE(balloon->pos(), before - QPoint(100, 100));
            QVERIFY(assistant->stageRect().adjusted(-2, -2, 2, 2).contains(balloon->tipGlobal()));
            balloon->accept();
        });
    }

    // A balloon keeps clear of the window the child works in (here where the
    // hardest exercise window stands, the character just below its corner),
    // also when the character moves while it is open and the balloon is the
    // active window.
    void balloonKeepsClearOfTheWorkWindow_data()
    {
        QTest::addColumn<bool>("hint");
        QTest::newRow("verdict") << false;
        QTest::newRow("hint") << true;
    }

    void balloonKeepsClearOfTheWorkWindow()
    {
        QFETCH(bool, hint);
        auto assistant = loaded();
        assistant->setVisible(true);
        QVERIFY(QTest::qWaitForWindowExposed(assistant->characterWindow()));
        assistant->moveStage(874, 650);
        QWidget work;
        // Covers x from 253 to 769 and y from 186 to 600. The stage at (874, 650) is thus to the
        // right of and below its lower right corner, and a balloon opening to the upper left can
        // easily run into it.
        work.setGeometry(253, 186, 517, 415);
        work.show();
        QApplication::setActiveWindow(&work);
        // The work window must really be active before a balloon opens, since the test is about
        // the window the child is working in at that moment.
        QVERIFY(QTest::qWaitForWindowActive(&work));
        const QString text = QStringLiteral("Очень длинный текст, ").repeated(6);
        // The two conditions pull against each other: the balloon has to stay off the work window,
        // yet its tail must still end within 2 pixels of the character. Moving the balloon far
        // away would satisfy the first and break the second.
        auto check = [&](Balloon* balloon) {
            QVERIFY2(!balloon->frameGeometry().intersects(work.frameGeometry()),
                qPrintable(QStringLiteral("the balloon at %1,%2 %3x%4")
                               .arg(balloon->x())
                               .arg(balloon->y())
                               .arg(balloon->width())
                               .arg(balloon->height())));
            QVERIFY(assistant->stageRect().adjusted(-2, -2, 2, 2).contains(balloon->tipGlobal()));
        };
        auto checkAndMove = [&](Balloon* balloon) {
            check(balloon);
            // With the balloon active, the move can no longer find the work window by asking which
            // window is active, so the assistant must still know which one to avoid.
            QApplication::setActiveWindow(balloon);
            assistant->moveStage(870, 652);
            check(balloon);
        };
        if (hint) {
            // A tip does not block as MessageDlg does, so its balloon can be fetched and checked
            // directly instead of through a callback.
            assistant->showTip(Phrase { text, text });
            Balloon* balloon = assistant->hintBalloon();
            QVERIFY(balloon);
            checkAndMove(balloon);
            balloon->reject();
            return;
        }
        bool seen = false;
        showBalloon(*assistant, text, [&](Balloon* balloon) {
            checkAndMove(balloon);
            seen = true;
            balloon->accept();
        });
        QVERIFY(seen);
    }

    void balloonStaysOnTheScreen_data()
    {
        QTest::addColumn<QPoint>("stage");
        QTest::addColumn<QString>("text");
        // The phrase is 21 characters long, so thirty copies give 630 and make a balloon large
        // enough to need fitting at the corner.
        const QString longText = QStringLiteral("Очень длинный текст, ").repeated(30);
        QTest::newRow("bottom right corner") << QPoint(874, 618) << QStringLiteral("short");
        QTest::newRow("top left corner") << QPoint(0, 0) << QStringLiteral("short");
        QTest::newRow("off the screen to the left") << QPoint(-500, 300) << QStringLiteral("short");
        QTest::newRow("off the screen below") << QPoint(500, 2000) << QStringLiteral("short");
        QTest::newRow("long text at the corner") << QPoint(1016, 760) << longText;
    }

    void balloonStaysOnTheScreen()
    {
        QFETCH(QPoint, stage);
        QFETCH(QString, text);
        auto assistant = loaded();
        // The character is not shown in this test; the balloon is placed from the stage position
        // alone, even when that point is off the screen.
        assistant->moveStage(stage.x(), stage.y());
        showBalloon(*assistant, text, [&](Balloon* balloon) {
            QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(balloon->frameGeometry()));
            balloon->accept();
        });
    }

    void animationsGoOnWhileTheBalloonIsOpen()
    {
        // No script is set, so the draw gives 0 and the success animation is happyA.
        ScriptedRandom random;
        auto assistant = loaded();
        assistant->setRandomSource(&random);
        assistant->setVisible(true);
        QSignalSpy started(assistant.get(), &Assistant::animationStarted);
        assistant->Play(AnimationKind::Success);
        QCOMPARE(started.last().at(0).toString(), QStringLiteral("happyA"));
        bool idleInside = false;
        showBalloon(*assistant, QStringLiteral("text"), [&](Balloon* balloon) {
            // Waits inside the callback, while MessageDlg is still running: happyA has to finish
            // and idle has to start with the balloon open. If the wait fails, the lambda ends here
            // and idleInside stays false.
            QTRY_COMPARE(started.last().at(0).toString(), QStringLiteral("idle"));
            idleInside = true;
            balloon->accept();
        });
        QVERIFY(idleInside);
    }

    // The library the game ships: what the frog must be able to do.
    void frogLibrary()
    {
        Assistant assistant;
        QString error;
        // The path comes from a macro, which has to expand to a string literal for QStringLiteral
        // to accept it.
        QVERIFY2(assistant.setActorLibrary(QStringLiteral(KLETOMIR_RANA_AAL), &error), qPrintable(error));
        const Actor& frog = *assistant.actor();
        QVERIFY(frog.height >= 120 && frog.height <= 150);
        QVERIFY(frog.width <= 150);
        // A negative index means the animation is absent. The check also protects the end of the
        // test, which uses idleAnimation as an index.
        QVERIFY(frog.showAnimation >= 0 && frog.hideAnimation >= 0 && frog.idleAnimation >= 0);
        int success = 0;
        int failure = 0;
        for (int i = 0; i < frog.animations.size(); ++i) {
            const ActorAnimation& a = frog.animations[i];
            // The comparison adds 1 or 0, so this counts the animations of the kind.
            success += a.kind == static_cast<int>(AnimationKind::Success);
            failure += a.kind == static_cast<int>(AnimationKind::Failure);
            int total = 0;
            // The limit for one frame uses integer division: 1000 / 12 is 83, plus 1 is 84. A step
            // of 84 ms passes and one of 85 ms fails, unless it belongs to the idle animation.
            for (const ActorStep& step : a.steps) {
                total += step.durationMs;
                // Moving frames come at 12 a second or faster; only the idle rests longer.
                if (i != frog.idleAnimation && step.durationMs > 1000 / 12 + 1)
                    QFAIL(qPrintable(a.name + QStringLiteral(" holds a frame too long")));
            }
            // The total must be from 1 to 3.1 seconds. This holds for idle too, although its
            // single steps may be longer.
            QVERIFY2(total >= 1000 && total <= 3100, qPrintable(a.name));
        }
        // With two or more animations for success, and likewise for failure below, the random draw
        // has something to choose between.
        QVERIFY(success >= 2);
        QVERIFY(failure >= 2);
        // Its first frame is no empty picture: the frog's middle is opaque.
        const QImage first = actorfile::decodeFrame(
            actorfile::picture(frog, frog.animations[frog.idleAnimation].steps[0].frame, false), frog.width,
            frog.height);
        // The sample point is halfway across and three quarters down: a picture 150 wide and 120
        // high is probed at (75, 90). The corner checked next must be fully transparent, so a
        // solid background would fail.
        QCOMPARE(first.pixelColor(frog.width / 2, frog.height * 3 / 4).alpha(), 255);
        QCOMPARE(first.pixelColor(0, 0).alpha(), 0);
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestAssistant)
#include "tst_assistant.moc"
