// Shared main of the benchmark programs: a QApplication on the offscreen
// platform (unless another is asked for) with a 1024 x 768 screen, and the
// font substitutes the game installs, so text is drawn with the game's faces.
#include "benchmain.h"

#include "fonts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTemporaryFile>
#include <QWindow>

#include <benchmark/benchmark.h>

#ifndef KLETOMIR_GAME_DIR
#error "KLETOMIR_GAME_DIR must name the game's folder"
#endif

QString gameDir()
{
    return QStringLiteral(KLETOMIR_GAME_DIR);
}

bool processUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

namespace
{
QtMessageHandler previousHandler = nullptr;
}

void showAndSettle(QWidget* window)
{
    PaintSeen filter;
    window->installEventFilter(&filter);
    window->show();
    processUntil([&] { return filter.seen && window->windowHandle() && window->windowHandle()->isExposed(); });
    window->removeEventFilter(&filter);
    QCoreApplication::processEvents();
}

namespace
{
// The offscreen platform says on every window that it cannot do what only a window
// manager does; those lines would bury the figures.
void quietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(u"This plugin does not support"))
        return;
    previousHandler(type, context, message);
}
}

int main(int argc, char* argv[])
{
    previousHandler = qInstallMessageHandler(quietPlatform);
    // The same screen the tests use; an explicit QT_QPA_PLATFORM wins.
    QTemporaryFile config;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && config.open()) {
        config.write(R"({"windowFrameMargins":false,"screens":[{"name":"S1","x":0,"y":0,"width":1024,)"
                     R"("height":768,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
        config.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Клетомир"));
    installFontSubstitutes();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
