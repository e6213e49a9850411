/*
 * Checks how the Qt platform plugin is picked for a session: on Wayland, X11 is asked for first
 * and Wayland stays as the fallback, unless the user chose otherwise. The decision is tested as a
 * pure function of a Session value, and the command-line scan as a function of an argument list,
 * both from tables. One last test runs the whole path through real environment variables, which
 * belong to the process, so it saves them first and puts them back before it compares anything.
 */
#include "platformchoice.h"

#include <QtTest>

using platformchoice::Session;

class TestPlatformChoice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void choice_data()
    {
        QTest::addColumn<QByteArray>("platform");
        QTest::addColumn<QByteArray>("waylandDisplay");
        QTest::addColumn<QByteArray>("sessionType");
        QTest::addColumn<bool>("argument");
        // The value expected for QT_QPA_PLATFORM; an empty one means that the variable is to be
        // left as it is.
        QTest::addColumn<QByteArray>("asked");

        // Wayland sessions: X11 first, Wayland as the fallback.
        QTest::newRow("wayland display, nothing chosen")
            << QByteArray() << QByteArray("wayland-0") << QByteArray() << false << QByteArray("xcb;wayland");
        QTest::newRow("wayland session type, nothing chosen")
            << QByteArray() << QByteArray() << QByteArray("wayland") << false << QByteArray("xcb;wayland");
        // The session type is matched without regard to case.
        QTest::newRow("session type in capitals")
            << QByteArray() << QByteArray() << QByteArray("Wayland") << false << QByteArray("xcb;wayland");
        QTest::newRow("both set") << QByteArray() << QByteArray("wayland-1") << QByteArray("wayland") << false
                                  << QByteArray("xcb;wayland");
        // A Wayland display is enough by itself; a session type that says x11 does not overrule
        // it.
        QTest::newRow("display set, session type x11")
            << QByteArray() << QByteArray("wayland-0") << QByteArray("x11") << false << QByteArray("xcb;wayland");
        QTest::newRow("wayland chosen") << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray("wayland")
                                        << false << QByteArray("xcb;wayland");
        // Only the front of the list changes: the user's entry follows "xcb;" with everything
        // after its colon intact.
        QTest::newRow("wayland with options keeps them") << QByteArray("wayland:nodecor") << QByteArray("wayland-0")
                                                         << QByteArray() << false << QByteArray("xcb;wayland:nodecor");
        QTest::newRow("wayland-egl chosen") << QByteArray("wayland-egl") << QByteArray("wayland-0") << QByteArray()
                                            << false << QByteArray("xcb;wayland-egl");
        // An xcb entry already in the list is moved to the front, not added a second time, so the
        // result is not "xcb;wayland;xcb".
        QTest::newRow("wayland before xcb is turned round") << QByteArray("wayland;xcb") << QByteArray("wayland-0")
                                                            << QByteArray() << false << QByteArray("xcb;wayland");
        QTest::newRow("xcb options kept when moved first")
            << QByteArray("wayland;xcb:nograb") << QByteArray("wayland-0") << QByteArray() << false
            << QByteArray("xcb:nograb;wayland");

        // Left alone: the user's own choice, or no Wayland session at all.
        QTest::newRow("offscreen on wayland")
            << QByteArray("offscreen") << QByteArray("wayland-0") << QByteArray("wayland") << false << QByteArray();
        // Text after the colon belongs to the plugin's options and does not turn the entry into a
        // Wayland one.
        QTest::newRow("offscreen with a config file")
            << QByteArray("offscreen:configfile=/tmp/s.json") << QByteArray("wayland-0") << QByteArray() << false
            << QByteArray();
        QTest::newRow("explicit xcb") << QByteArray("xcb") << QByteArray("wayland-0") << QByteArray("wayland") << false
                                      << QByteArray();
        // X11 already comes first, so there is nothing to ask for.
        QTest::newRow("xcb before wayland")
            << QByteArray("xcb;wayland") << QByteArray("wayland-0") << QByteArray() << false << QByteArray();
        QTest::newRow("another plugin") << QByteArray("vnc") << QByteArray("wayland-0") << QByteArray() << false
                                        << QByteArray();
        QTest::newRow("platform given on the command line")
            << QByteArray() << QByteArray("wayland-0") << QByteArray("wayland") << true << QByteArray();
        QTest::newRow("x11 session") << QByteArray() << QByteArray() << QByteArray("x11") << false << QByteArray();
        QTest::newRow("no session type at all")
            << QByteArray() << QByteArray() << QByteArray() << false << QByteArray();
        // The user's wish for Wayland is reordered only inside a Wayland session; with no display
        // and type x11 it stays untouched.
        QTest::newRow("wayland chosen outside a wayland session")
            << QByteArray("wayland") << QByteArray() << QByteArray("x11") << false << QByteArray();
        QTest::newRow("tty session") << QByteArray() << QByteArray() << QByteArray("tty") << false << QByteArray();
    }

    void choice()
    {
        QFETCH(QByteArray, platform);
        QFETCH(QByteArray, waylandDisplay);
        QFETCH(QByteArray, sessionType);
        QFETCH(bool, argument);
        QFETCH(QByteArray, asked);
        // The session is filled by hand, so these rows do not depend on the environment the test
        // is run in.
        Session s;
        s.qpaPlatform = platform;
        s.waylandDisplay = waylandDisplay;
        s.sessionType = sessionType;
        s.platformArgument = argument;
        QCOMPARE(platformchoice::platformToAskFor(s), asked);
    }

    void platformArgument_data()
    {
        QTest::addColumn<QByteArrayList>("args");
        QTest::addColumn<bool>("found");
        QTest::newRow("none") << QByteArrayList { "kletomir" } << false;
        QTest::newRow("single dash") << QByteArrayList { "kletomir", "-platform", "wayland" } << true;
        QTest::newRow("double dash") << QByteArrayList { "kletomir", "--platform", "xcb" } << true;
        // The option counts only when a value follows it.
        QTest::newRow("without a name") << QByteArrayList { "kletomir", "-platform" } << false;
        // The scan has to start after argv[0], or a program of this name would pass for the
        // option.
        QTest::newRow("program name only looks like it") << QByteArrayList { "-platform", "x" } << false;
        QTest::newRow("other options") << QByteArrayList { "kletomir", "-style", "fusion", "-reverse" } << false;
    }

    void platformArgument()
    {
        QFETCH(QByteArrayList, args);
        QFETCH(bool, found);
        // These pointers lead into the byte arrays of args, which must outlive the call. The list
        // has no closing null pointer, so the count passed along is the only bound.
        QList<const char*> argv;
        for (const QByteArray& a : args)
            argv.append(a.constData());
        QCOMPARE(platformchoice::hasPlatformArgument(int(argv.size()), argv.constData()), found);
    }

    // The choice reaches the environment the QApplication reads, and only when asked.
    void setsTheEnvironment()
    {
        // A null array records that a variable was not set, which the restoring loop tells apart
        // from one set to an empty value.
        const QByteArray saved[]
            = { qgetenv("QT_QPA_PLATFORM"), qgetenv("WAYLAND_DISPLAY"), qgetenv("XDG_SESSION_TYPE") };
        const char* argv[] = { "kletomir" };

        // The test run itself may have set a platform, and that would count as the user's choice
        // and hide the default.
        qunsetenv("QT_QPA_PLATFORM");
        qputenv("WAYLAND_DISPLAY", "wayland-0");
        qunsetenv("XDG_SESSION_TYPE");
        platformchoice::choosePlatform(1, argv);
        const QByteArray onWayland = qgetenv("QT_QPA_PLATFORM");

        // The Wayland display from the step before is still set, so only the user's choice can
        // keep the value from changing.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        platformchoice::choosePlatform(1, argv);
        const QByteArray offscreenKept = qgetenv("QT_QPA_PLATFORM");

        // The platform is cleared again, since a leftover "offscreen" would make the check for an
        // untouched variable fail.
        qunsetenv("QT_QPA_PLATFORM");
        qunsetenv("WAYLAND_DISPLAY");
        qputenv("XDG_SESSION_TYPE", "x11");
        platformchoice::choosePlatform(1, argv);
        const bool x11Untouched = !qEnvironmentVariableIsSet("QT_QPA_PLATFORM");

        // Same order as in saved, because the loop pairs the two arrays by index.
        const char* names[] = { "QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE" };
        for (int i = 0; i < 3; ++i) {
            if (saved[i].isNull())
                qunsetenv(names[i]);
            else
                qputenv(names[i], saved[i]);
        }
        // The comparisons wait until the environment is restored: a failing QCOMPARE returns at
        // once and would leave the changed variables to whatever runs next in this process.
        QCOMPARE(onWayland, QByteArray("xcb;wayland"));
        QCOMPARE(offscreenKept, QByteArray("offscreen"));
        QVERIFY(x11Untouched);
    }
};

QTEST_GUILESS_MAIN(TestPlatformChoice)
#include "tst_platformchoice.moc"
