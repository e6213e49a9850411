#include "firstpaint.h"
#include "fonts.h"
#include "frmConfig.h"
#include "frmMain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Клетомир"));
    QApplication::setApplicationDisplayName(QStringLiteral("Клетомир"));
    installFontSubstitutes();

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
