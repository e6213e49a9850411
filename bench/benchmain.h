#pragma once

#include "imagelist.h"
#include "menuhost.h"

#include <QCoreApplication>
#include <QEvent>
#include <QString>
#include <QWidget>

#include <functional>

// A main menu reduced to what the exercise windows ask of it. The verdict is
// recorded instead of shown, so a check returns as soon as the balloon would open.
class BenchHost : public MenuHost
{
public:
    BenchHost()
        : images(ImageList::fromResources())
    {
    }

    int currentLevel = 3;
    ImageList images;
    QWidget menu;
    int announced = 0;
    bool lastSuccess = false;
    QString lastText;

    int level() const override { return currentLevel; }
    const ImageList& imageList() const override { return images; }
    void AnnounceResult(bool success, const QString& text) override
    {
        ++announced;
        lastSuccess = success;
        lastText = text;
    }
    void showMenu() override { }
    QWidget* menuWindow() override { return &menu; }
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
