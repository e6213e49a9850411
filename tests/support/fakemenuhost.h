#pragma once

#include "imagelist.h"
#include "menuhost.h"

#include <QImage>
#include <QStringList>
#include <QWidget>

// A main menu reduced to what the exercise windows ask of it. The verdict is recorded
// instead of said, so a check returns as soon as the balloon would open.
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
    // Every verdict as "success: text" or "failure: text" (its written form); a benchmark that checks
    // thousands of times turns the list off and keeps the count and the last one.
    bool recordAnnouncements = true;
    QStringList announcements;
    int announced = 0;
    bool lastSuccess = false;
    QString lastText;
    // The spoken form of the last verdict.
    QString lastSpoken;

    int level() const override { return currentLevel; }
    const ImageList& imageList() const override { return images; }
    void AnnounceResult(bool success, const Phrase& verdict) override
    {
        ++announced;
        lastSuccess = success;
        lastText = verdict.written;
        lastSpoken = verdict.spoken;
        if (recordAnnouncements)
            announcements << (success ? QStringLiteral("success: ") : QStringLiteral("failure: ")) + verdict.written;
    }
    void showMenu() override
    {
        ++menuShown;
        menu.show();
    }
    QWidget* menuWindow() override { return &menu; }
    // Every passing hint, its written form.
    QStringList tips;
    void showTip(const Phrase& tip) override { tips << tip.written; }
};
