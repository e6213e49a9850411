#pragma once

#include "phrase.h"

#include <QString>
#include <QtGlobal>

class ImageList;
class QWidget;

// What an exercise window needs of the main menu: the difficulty, the pictures, the
// assistant's verdict and the way back. The main menu implements it; tests fake it.
class MenuHost
{
public:
    virtual ~MenuHost() = default;
    // 1 easy, 2 normal, 3 hard.
    virtual int level() const = 0;
    virtual const ImageList& imageList() const = 0;
    // The assistant plays its success or failure animation, shows the verdict's
    // written form in its balloon and says its spoken form; returns once the
    // child has dismissed the balloon.
    virtual void AnnounceResult(bool success, const Phrase& verdict) = 0;
    // Shows the main menu window again where it was.
    virtual void showMenu() = 0;
    // The main menu window, owner of the exercise windows.
    virtual QWidget* menuWindow() = 0;

    // An exercise window is on screen: `hint` says what to do in it. The
    // assistant shows and speaks it the first time in the run, and again on
    // asking while the window is open. Returns at once.
    virtual void exerciseOpened(const Phrase& hint) { Q_UNUSED(hint) }
    // A passing hint about what the child just did, shown and spoken in the
    // hint balloon, which takes no keyboard; returns at once.
    virtual void showTip(const Phrase& tip) { Q_UNUSED(tip) }
    // The exercise window closes: its hint goes with it.
    virtual void exerciseClosed() { }
    // Speaks the text of a box the exercise shows (the error box) while it is
    // open; the token returned stops it when the box closes.
    virtual int sayAloud(const Phrase& text)
    {
        Q_UNUSED(text)
        return 0;
    }
    virtual void stopSaying(int token) { Q_UNUSED(token) }
};
