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
