#include "startup.h"

#include "fonts.h"
#include "frmConfig.h"
#include "frmMain.h"

#include <QApplication>

void prepareApplication()
{
    QApplication::setApplicationName(QStringLiteral("Клетомир"));
    installFontSubstitutes();
    QApplication::setQuitOnLastWindowClosed(false);
}

void createStartupWindows()
{
    fMain = new TfMain;
    fConfig = new TfConfig(&fMain->Level, fMain);
}

void destroyStartupWindows()
{
    delete fConfig;
    fConfig = nullptr;
    delete fMain;
    fMain = nullptr;
}

int runGame(int& argc, char** argv, const RunHooks& hooks)
{
    QApplication app(argc, argv);
    prepareApplication();
    if (hooks.beforeWindows)
        hooks.beforeWindows();
    createStartupWindows();
    fMain->centreOnScreen();
    if (hooks.beforeShow)
        hooks.beforeShow(fMain);
    fMain->show();
    const int code = app.exec();
    destroyStartupWindows();
    return code;
}
