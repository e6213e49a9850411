// kletomir_probe: the game's own start-up with hooks for unattended runs by
// tests and benchmarks. It is never installed; the game itself reads no
// environment variable.
//   KLETOMIR_FIRST_PAINT=1     the first paint of the menu prints "first-paint <ns>"
//                              on standard error and the run ends;
//   KLETOMIR_RUN_MS=N          with it, the run ends N ms after that paint instead
//                              (memory tests let the frog play meanwhile).
//   KLETOMIR_ERRORBOX_LOG=FILE every error box is appended to FILE as
//                              "<caption>: <text>" instead of waiting for OK.
//   KLETOMIR_PLAY=K,K,...      1 s after the menu is shown the frog plays an
//                              animation of each kind, one after the other
//                              (tests of what the screen shows while it moves).
//   KLETOMIR_SPEECH...         the speech hooks of speechscript.h.
#include "criticalbox.h"
#include "firstpaint.h"
#include "frmMain.h"
#include "platformchoice.h"
#include "speechscript.h"
#include "startup.h"

#include <QFile>
#include <QTimer>

int main(int argc, char* argv[])
{
    // The same platform as the game's on a Wayland session.
    platformchoice::choosePlatform(argc, argv);
    RunHooks hooks;
    hooks.beforeWindows = [] {
        const QString log = qEnvironmentVariable("KLETOMIR_ERRORBOX_LOG");
        if (log.isEmpty())
            return;
        criticalbox::setHandler([log](QWidget*, const QString& caption, const QString& text) {
            QFile file(log);
            if (file.open(QIODevice::WriteOnly | QIODevice::Append))
                file.write((caption + QStringLiteral(": ") + text + QLatin1Char('\n')).toUtf8());
        });
    };
    hooks.beforeShow = [](QWidget* menu) {
        if (!qEnvironmentVariableIsEmpty("KLETOMIR_FIRST_PAINT"))
            watchFirstPaint(menu, qEnvironmentVariableIntValue("KLETOMIR_RUN_MS"));
        const QStringList kinds = qEnvironmentVariable("KLETOMIR_PLAY").split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (!kinds.isEmpty()) {
            QTimer::singleShot(1000, menu, [kinds] {
                for (const QString& kind : kinds)
                    fMain->Assistant.Play(static_cast<AnimationKind>(kind.toInt()));
            });
        }
    };
    addSpeechHooks(hooks);
    return runGame(argc, argv, hooks);
}
