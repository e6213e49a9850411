#include "firstpaint.h"
#include "fonts.h"
#include "frmConfig.h"
#include "frmMain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Клетомир"));
    installFontSubstitutes();
    // The run ends when the main menu closes, and only then: the assistant's balloon
    // or an exercise window closing while the menu is hidden must not end it.
    QApplication::setQuitOnLastWindowClosed(false);

    fMain = new TfMain;
    // The difficulty dialog exists, hidden, from here to the end of the run.
    fConfig = new TfConfig(&fMain->Level, fMain);
    fMain->centreOnScreen();
    watchFirstPaint(fMain);
    fMain->show();
    const int code = app.exec();
    delete fConfig;
    delete fMain;
    return code;
}
