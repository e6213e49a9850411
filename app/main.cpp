#include "firstpaint.h"
#include "fonts.h"
#include "frmMain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Клетомир"));
    QApplication::setApplicationDisplayName(QStringLiteral("Клетомир"));
    installFontSubstitutes();

    fMain = new TfMain;
    fMain->centreOnScreen();
    watchFirstPaint(fMain);
    fMain->show();
    const int code = app.exec();
    delete fMain;
    return code;
}
