#include "firstpaint.h"
#include "frmMain.h"
#include "startup.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    prepareApplication();
    createStartupWindows();
    fMain->centreOnScreen();
    watchFirstPaint(fMain);
    fMain->show();
    const int code = app.exec();
    destroyStartupWindows();
    return code;
}
