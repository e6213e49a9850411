#include "keyboardhandback.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace
{

// A window the child types in: one line to type into.
struct TypingWindow {
    std::unique_ptr<QWidget> window;
    QLineEdit* line = nullptr;

    explicit TypingWindow(Qt::WindowFlags flags = Qt::Window, QWidget* parent = nullptr)
        : window(flags & Qt::Dialog ? new QDialog(parent) : new QWidget(parent, flags))
        , line(new QLineEdit(window.get()))
    {
        (new QVBoxLayout(window.get()))->addWidget(line);
    }
};

}

class TestKeyboardHandBack : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The compositor activates the window that takes no keyboard (the character's, a hint)
    // and sends it the keys: they reach the window the child was typing in, which is the
    // active one again, its line focused.
    void keysGoBackToTheTypingWindow_data()
    {
        QTest::addColumn<bool>("withModal");
        QTest::addColumn<bool>("handBack");
        QTest::addColumn<bool>("reachesModal");
        QTest::newRow("the window typed in") << false << true << false;
        QTest::newRow("a modal dialog over it") << true << true << true;
        // On X11 the window manager never activates these windows; nothing is done there.
        QTest::newRow("not on a platform that never gives it") << false << false << false;
    }

    void keysGoBackToTheTypingWindow()
    {
        QFETCH(bool, withModal);
        QFETCH(bool, handBack);
        QFETCH(bool, reachesModal);

        TypingWindow typing;
        typing.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(typing.window.get()));
        typing.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(typing.window.get()));
        std::unique_ptr<TypingWindow> modal;
        if (withModal) {
            modal = std::make_unique<TypingWindow>(Qt::Dialog, typing.window.get());
            modal->window->setWindowModality(Qt::ApplicationModal);
            modal->window->show();
            QVERIFY(QTest::qWaitForWindowExposed(modal->window.get()));
            modal->window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(modal->window.get()));
        }
        QWidget* expected = reachesModal ? modal->window.get() : typing.window.get();
        QLineEdit* expectedLine = reachesModal ? modal->line : typing.line;

        QWidget noKeyboard(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
        noKeyboard.setFocusPolicy(Qt::NoFocus);
        noKeyboard.resize(50, 50);
        keyboardhandback::install(
            &noKeyboard, handBack ? keyboardhandback::When::Always : keyboardhandback::When::OnWayland);
        noKeyboard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&noKeyboard));
        // What Qt does when the compositor gives the window the keyboard.
        QApplication::setActiveWindow(&noKeyboard);
        QCOMPARE(QApplication::activeWindow(), &noKeyboard);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();

        QTest::keyClicks(&noKeyboard, QStringLiteral("12"));
        if (!handBack) {
            QCOMPARE(QApplication::activeWindow(), &noKeyboard);
            QCOMPARE(expectedLine->text(), QString());
            return;
        }
        QCOMPARE(QApplication::activeWindow(), expected);
        QVERIFY(expectedLine->hasFocus());
        QCOMPARE(expectedLine->text(), QStringLiteral("12"));
        if (modal)
            QCOMPARE(typing.line->text(), QString());
    }

    // A key the compositor sends before Qt has made the typing window active again still
    // reaches it.
    void keyBeforeTheHandBackIsKept()
    {
        TypingWindow typing;
        typing.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(typing.window.get()));
        typing.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(typing.window.get()));
        QWidget noKeyboard(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
        noKeyboard.resize(50, 50);
        keyboardhandback::install(&noKeyboard, keyboardhandback::When::Always);
        noKeyboard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&noKeyboard));
        QApplication::setActiveWindow(&noKeyboard);
        QTest::keyClick(&noKeyboard, Qt::Key_7);
        QCOMPARE(typing.line->text(), QStringLiteral("7"));
    }
};

QTEST_MAIN(TestKeyboardHandBack)
#include "tst_keyboardhandback.moc"
