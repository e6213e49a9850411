#pragma once

#include "imagelist.h"
#include "menuhost.h"

#include <QImage>
#include <QStringList>
#include <QWidget>

// A main menu reduced to what the exercise windows ask of it.
class FakeMenuHost : public MenuHost
{
public:
    FakeMenuHost()
        : images(ImageList::fromResources())
    {
    }

    int currentLevel = 1;
    ImageList images;
    QWidget menu;
    int menuShown = 0;
    QStringList announcements;

    int level() const override { return currentLevel; }
    const ImageList& imageList() const override { return images; }
    void AnnounceResult(bool success, const QString& text) override
    {
        announcements << (success ? QStringLiteral("success: ") : QStringLiteral("failure: ")) + text;
    }
    void showMenu() override
    {
        ++menuShown;
        menu.show();
    }
    QWidget* menuWindow() override { return &menu; }
};
