// The floor for start-up: a bare Qt Widgets program with one empty 399 x 300
// window. It reports its first paint the same way the game does. Built with
// BARE_WITH_TEXT the window holds one label, so Qt loads its fonts first.
#include "firstpaint.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(399, 300);
#ifdef BARE_WITH_TEXT
    QLabel label(QStringLiteral("Клетомир"), &window);
    label.move(20, 20);
#endif
    watchFirstPaint(&window);
    window.show();
    return app.exec();
}
