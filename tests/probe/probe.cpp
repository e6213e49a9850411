// kletomir_probe: the game's own start-up with two hooks for unattended runs by
// tests and benchmarks. It is never installed; the game itself reads no
// environment variable.
//   KLETOMIR_FIRST_PAINT=1     the first paint of the menu prints "first-paint <ns>"
//                              on standard error and the run ends;
//   KLETOMIR_RUN_MS=N          with it, the run ends N ms after that paint instead
//                              (memory tests let the frog play meanwhile).
//   KLETOMIR_ERRORBOX_LOG=FILE every error box is appended to FILE as
//                              "<caption>: <text>" instead of waiting for OK.
#include "errorbox.h"
#include "firstpaint.h"
#include "platformchoice.h"
#include "startup.h"

#include <QFile>

int main(int argc, char* argv[])
{
    // The same platform as the game's on a Wayland session.
    platformchoice::choosePlatform(argc, argv);
    RunHooks hooks;
    hooks.beforeWindows = [] {
        const QString log = qEnvironmentVariable("KLETOMIR_ERRORBOX_LOG");
        if (log.isEmpty())
            return;
        errorbox::setHandler([log](const QString& caption, const QString& text) {
            QFile file(log);
            if (file.open(QIODevice::WriteOnly | QIODevice::Append))
                file.write((caption + QStringLiteral(": ") + text + QLatin1Char('\n')).toUtf8());
        });
    };
    hooks.beforeShow = [](QWidget* menu) {
        if (!qEnvironmentVariableIsEmpty("KLETOMIR_FIRST_PAINT"))
            watchFirstPaint(menu, qEnvironmentVariableIntValue("KLETOMIR_RUN_MS"));
    };
    return runGame(argc, argv, hooks);
}
