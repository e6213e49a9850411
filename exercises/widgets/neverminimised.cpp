#include "neverminimised.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

void undoMinimising(QWidget* window, const QEvent* event)
{
    if (event->type() != QEvent::WindowStateChange || !(window->windowState() & Qt::WindowMinimized))
        return;
    // Not from inside the state change itself: the platform is still applying it.
    QPointer<QWidget> guard(window);
    QTimer::singleShot(0, window, [guard] {
        if (guard && (guard->windowState() & Qt::WindowMinimized)) {
            guard->setWindowState(guard->windowState() & ~Qt::WindowMinimized);
            // Back with the keyboard: KDE's window manager leaves a window it
            // restores without any, and the child's next keys went nowhere.
            guard->raise();
            guard->activateWindow();
        }
    });
}
