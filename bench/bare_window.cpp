// The floor for start-up: a bare Qt Widgets program with one empty 399 x 300
// window. It reports its first paint the same way the game does.
#include "firstpaint.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(399, 300);
    watchFirstPaint(&window);
    window.show();
    return app.exec();
}
