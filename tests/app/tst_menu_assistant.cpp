/*
 * Runs the real menu window against an actor library placed beside the test executable and checks
 * when its assistant character appears, where it stands and what it announces. A test first sets
 * the library with provideLibrary, then builds the menu with startMenu, because creating the menu
 * is what reads the library. Error boxes go to a shared list instead of the screen, so a failed
 * load shows up as data to compare. Balloon tests register their answer before announcing, and the
 * answer runs before the announcement returns.
 */
#include "balloon.h"
#include "balloonanswer.h"
#include "characterwindow.h"
#include "criticalbox.h"
#include "frmMain.h"
#include "images.h"
#include "recordedboxes.h"
#include "testpaths.h"
#include "texts.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace
{

class ScriptedRandom final : public AnimationRandom
{
public:
    // Takes the chance out of choosing an animation: whatever the bound, the result is 0.
    int random(int) override { return 0; }
};

}

class TestMenuAssistant : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_startDir;
    // Filled by the handler that initTestCase installs and emptied by startMenu, so after
    // startMenu it holds what the new menu reported.
    QList<ShownBox> m_boxes;

    QString libraryPath() const { return QCoreApplication::applicationDirPath() + QStringLiteral("/rana.aal"); }

    // Puts the shipped library, a damaged one or none beside the executable.
    void provideLibrary(const QByteArray* bytes)
    {
        // QFile::copy refuses to overwrite, so a library left by an earlier test has to go first.
        QFile::remove(libraryPath());
        // The argument has three meanings: a null pointer copies the shipped library, a null array
        // leaves no file, and other bytes are written as they are, even when there are none.
        if (!bytes) {
            QVERIFY(QFile::copy(QStringLiteral(KLETOMIR_RANA_AAL), libraryPath()));
            return;
        }
        if (bytes->isNull())
            return;
        QFile file(libraryPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(*bytes);
    }

    std::unique_ptr<TfMain> startMenu()
    {
        // Cleared before construction, since the constructor itself may report a library failure.
        m_boxes.clear();
        return std::make_unique<TfMain>();
    }

    // Call this before the step that opens the balloon. What the answer captures by reference must
    // live until that step returns.
    void answerBalloon(TfMain& menu, std::function<void(Balloon*)> answer)
    {
        answerNextBalloon(menu.Assistant, this, std::move(answer));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QApplication::setApplicationName(QStringLiteral("Клетомир"));
        m_startDir = QDir::currentPath();
        // The picture is saved before the working directory changes, so bg.dat is in the current
        // directory by the time a test builds a menu.
        QVERIFY(plainMenuBackground().save(m_dir.filePath(QStringLiteral("bg.dat")), "BMP"));
        QVERIFY(QDir::setCurrent(m_dir.path()));
        recordErrorBoxes(m_boxes);
    }

    void cleanupTestCase()
    {
        // The recording handler writes to a member of this object, so it is removed while the
        // object still exists.
        criticalbox::setHandler({});
        // Leaves the temporary directory before m_dir deletes it; some platforms cannot remove a
        // current directory.
        QDir::setCurrent(m_startDir);
        QFile::remove(libraryPath());
    }

    void settingsAndCharacterShownAtStart()
    {
        provideLibrary(nullptr);
        auto menu = startMenu();
        QVERIFY(m_boxes.isEmpty());
        QVERIFY(menu->Assistant.FastShowHide());
        QCOMPARE(menu->Assistant.MsgDlg.Title, QStringLiteral("Dorize"));
        QCOMPARE(menu->Assistant.HintDlg.Title, QStringLiteral("Dorize"));
        QCOMPARE(menu->Assistant.ActorLibrary(), libraryPath());
        QCOMPARE(menu->Assistant.StageLeft(), 361);
        QCOMPARE(menu->Assistant.StageTop(), 136);
        // Read at creation, it is shown with the menu; its window appears right
        // after the menu's first paint, already where the menu's first move
        // puts it: it never shows at (361, 136).
        QVERIFY(!menu->Assistant.characterWindow()->isVisible());
        menu->centreOnScreen();
        menu->show();
        QVERIFY(menu->Assistant.Visible());
        CharacterWindow* character = menu->Assistant.characterWindow();
        QVERIFY(!character->isVisible());
        // Nothing of the window is made before that paint: the menu's comes first.
        QVERIFY(!character->windowHandle());
        QVERIFY(QTest::qWaitForWindowExposed(menu.get()));
        // Exposure and the character's appearance are separate steps, so this polls instead of
        // checking once.
        QTRY_VERIFY(character->isVisible());
        // The place is 150 pixels in from the right and bottom of a 1024 by 768 screen: 1024 - 150
        // = 874 and 768 - 150 = 618.
        QCOMPARE(character->pos(), QPoint(874, 618));
        QVERIFY(!character->frame().isNull());
        // Shown again later, the menu leaves the character as it is.
        menu->Assistant.setVisible(false);
        menu->hide();
        menu->show();
        QVERIFY(!character->isVisible());
    }

    // Hidden before its first paint (an exercise opened at once), the menu
    // puts the character's window on the screen then.
    void characterAppearsWhenMenuHiddenBeforePaint()
    {
        provideLibrary(nullptr);
        auto menu = startMenu();
        menu->show();
        CharacterWindow* character = menu->Assistant.characterWindow();
        QVERIFY(!character->isVisible());
        // No events are waited for between show and hide, so the menu is still unpainted here, and
        // hiding alone has to bring up the character.
        menu->hide();
        QVERIFY(menu->Assistant.Visible());
        QVERIFY(character->isVisible());
    }

    void characterStandsAtTheBottomRight()
    {
        provideLibrary(nullptr);
        auto menu = startMenu();
        menu->centreOnScreen();
        menu->show();
        QVERIFY(QTest::qWaitForWindowExposed(menu.get()));
        QCOMPARE(menu->Assistant.StageLeft(), 874);
        QCOMPARE(menu->Assistant.StageTop(), 618);
        CharacterWindow* character = menu->Assistant.characterWindow();
        QCOMPARE(character->pos(), QPoint(874, 618));
        QVERIFY(QRect(0, 0, 1024, 768).contains(character->geometry()));

        // Wherever the character stood, a move of the menu brings it back.
        for (const QPoint& to : { QPoint(10, 20), QPoint(600, 400), QPoint(-50, -30) }) {
            // Displaced on purpose: otherwise a menu move that did nothing would pass, as the
            // character would still be at its old place.
            menu->Assistant.moveStage(5, 5);
            menu->move(to);
            QCOMPARE(menu->pos(), to);
            QCOMPARE(character->pos(), QPoint(874, 618));
            QCOMPARE(menu->Assistant.StageLeft(), 874);
            QCOMPARE(menu->Assistant.StageTop(), 618);
        }
        // It stays while the menu is hidden, as when an exercise window is open.
        menu->hide();
        QVERIFY(character->isVisible());
    }

    // A second monitor that does not start at the desktop's origin: the frog
    // stays on the monitor that holds the menu. Run with the two-screen setup.
    void characterFollowsToTheMenusMonitor()
    {
        // On one screen the second position below would not lie on another monitor, so the test is
        // skipped.
        if (QGuiApplication::screens().size() < 2) {
            QTest::qSkip("needs the two-screen setup", __FILE__, __LINE__);
            return;
        }
        provideLibrary(nullptr);
        auto menu = startMenu();
        menu->move(100, 100);
        menu->show();
        QVERIFY(QTest::qWaitForWindowExposed(menu.get()));
        QCOMPARE(menu->Assistant.characterWindow()->pos(), QPoint(874, 618));
        menu->move(1500, 500);
        // The second monitor starts at (1024, 100) and measures 1280 by 1024, which gives x = 2154
        // and y = 974.
        QCOMPARE(menu->Assistant.characterWindow()->pos(), QPoint(1024 + 1280 - 150, 100 + 1024 - 150));
        menu->move(700, 300);
        QCOMPARE(menu->Assistant.characterWindow()->pos(), QPoint(874, 618));
    }

    void libraryFailures_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        // A default QByteArray is null, which provideLibrary takes as no file; the "" in the last
        // row is empty but not null, so it makes a file of zero bytes.
        QTest::newRow("missing rana.aal") << QByteArray() << QStringLiteral("File not found.");
        // The length is explicit because the data holds a zero byte that would otherwise end it: 8
        // letters, 2 control bytes and 7 letters make 17.
        QTest::newRow("damaged rana.aal")
            << QByteArray("ACTORLIB\1\0garbage", 17) << QStringLiteral("File is not a valid actor library.");
        QTest::newRow("empty rana.aal") << QByteArray("") << QStringLiteral("File is not a valid actor library.");
    }

    void libraryFailures()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        provideLibrary(&bytes);
        auto menu = startMenu();
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes.first().caption, QStringLiteral("Клетомир"));
        QCOMPARE(m_boxes.first().text, libraryPath() + QLatin1Char('\n') + reason);

        // The steps before the library all ran; the character is never shown.
        QVERIFY(menu->isTranslucent());
        QVERIFY(!menu->background().isNull());
        menu->centreOnScreen();
        menu->show();
        QVERIFY(QTest::qWaitForWindowExposed(menu.get()));
        QVERIFY(!menu->Assistant.Visible());
        QVERIFY(!menu->Assistant.characterWindow()->isVisible());
        // The stage position follows the menu's move even with no character loaded.
        QCOMPARE(menu->Assistant.StageLeft(), 874);

        // The menu goes on working: its buttons answer, and a result is still announced.
        for (QPushButton* button : { menu->btnOne(), menu->btnTwo(), menu->btnConfig(), menu->btnExit() })
            QVERIFY(button->isEnabled() && button->isVisible());
        QString said;
        answerBalloon(*menu, [&](Balloon* balloon) {
            said = balloon->findChild<QLabel*>(QStringLiteral("text"))->text();
            QTest::keyClick(balloon, Qt::Key_Return);
        });
        menu->AnnounceResult(false, texts::errorCount(1));
        QCOMPARE(said, QStringLiteral("Количество ошибок: 1. "));
        QVERIFY(!menu->Assistant.characterWindow()->isVisible());
    }

    void announceResult_data()
    {
        QTest::addColumn<bool>("success");
        QTest::addColumn<AnimationKind>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("success plays a success animation")
            << true << AnimationKind::Success << QStringLiteral("Молодец!");
        QTest::newRow("failure plays a failure animation")
            << false << AnimationKind::Failure << QStringLiteral("Количество ошибок: 3. ");
    }

    void announceResult()
    {
        QFETCH(bool, success);
        QFETCH(AnimationKind, kind);
        QFETCH(QString, text);
        provideLibrary(nullptr);
        auto menu = startMenu();
        ScriptedRandom random;
        menu->Assistant.setRandomSource(&random);
        menu->show();
        // Attached before the announcement, so it catches an animation that starts ahead of the
        // balloon.
        QSignalSpy started(&menu->Assistant, &Assistant::animationStarted);
        // Stays -1 if no animation had started when the balloon opened, which matches neither
        // expected kind.
        int kindWhenOpen = -1;
        bool open = false;
        answerBalloon(*menu, [&](Balloon* balloon) {
            open = true;
            kindWhenOpen = started.isEmpty() ? -1 : started.last().at(1).toInt();
            QCOMPARE(balloon->findChild<QLabel*>(QStringLiteral("title"))->text(), QStringLiteral("Dorize"));
            QCOMPARE(balloon->findChild<QLabel*>(QStringLiteral("text"))->text(), text);
            QCOMPARE(balloon->findChildren<QPushButton*>().size(), 1);
            QTest::keyClick(balloon, Qt::Key_Escape);
        });
        menu->AnnounceResult(success, Phrase { text, text });
        // Proves the answer ran; without this, a balloon that never opened would skip the checks
        // inside it unnoticed.
        QVERIFY(open);
        QCOMPARE(kindWhenOpen, static_cast<int>(kind));
        QVERIFY(!menu->Assistant.balloon());
        // The menu outlives random, which was declared after it, so the pointer is withdrawn while
        // both exist.
        menu->Assistant.setRandomSource(nullptr);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its generated moc code must be included
// after it.
QTEST_MAIN(TestMenuAssistant)
#include "tst_menu_assistant.moc"
