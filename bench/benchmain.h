#pragma once

#include "fakemenuhost.h"

#include <QCoreApplication>
#include <QEvent>
#include <QString>
#include <QWidget>

#include <functional>

// The tests' fake main menu, at level 3 and keeping only the count and the last
// verdict, so that thousands of checks do not grow a list.
class BenchHost : public FakeMenuHost
{
public:
    BenchHost()
    {
        currentLevel = 3;
        recordAnnouncements = false;
    }
};

// Watches a widget for its first paint.
class PaintSeen : public QObject
{
public:
    bool seen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            seen = true;
        return QObject::eventFilter(watched, event);
    }
};

// The folder the game runs in: kletomir, bg.dat and rana.aal.
QString gameDir();

// Runs the event loop until `done` holds or `timeoutMs` has passed; false on timeout.
bool processUntil(const std::function<bool()>& done, int timeoutMs = 5000);

// Shows a window and waits until the platform has exposed and painted it.
void showAndSettle(QWidget* window);
