#pragma once

#include <functional>

class QIcon;
class QWidget;
class TtsSpeaker;

// The start-up of a run, shared by the game's main(), the test build of the
// game and the tests that run the whole game in one process.

// Settings of the whole run, made once the application object exists: the
// application's title, the font faces, and that only closing the main menu
// ends the run (not the balloon or an exercise window closing while the menu
// is hidden).
void prepareApplication();

// Qt's own texts (the table editor's menu of Cut, Copy and Paste, for one) in
// Russian, from the system's translations of Qt; false when they are not
// installed, and those texts stay English. The run installs them after the
// menu's first paint.
bool installQtTranslation();

// The game's icon at every size it is drawn in.
QIcon applicationIcon();

// Creates the windows that live from start-up to the end of the run: the main
// menu fMain, whose creation reads bg.dat and the frog, then the hidden
// difficulty dialog fConfig.
void createStartupWindows();
// Each of the two: the menu; the dialog for it, once (a run makes the dialog
// after the menu's first paint, or when the menu first asks for it).
void createMenu();
void createConfigDialog();

// Destroys them, with the windows they own.
void destroyStartupWindows();

// What a build for tests adds to a whole run; the game itself passes none.
struct RunHooks {
    // Called once the application is prepared, before any window exists.
    std::function<void()> beforeWindows;
    // Called with the main menu just before it is first shown.
    std::function<void(QWidget*)> beforeShow;
    // Called with the speaker before the menu is first shown; the engine is
    // made after the menu's first paint unless `silent`.
    std::function<void(TtsSpeaker*)> speakerMade;
    bool silent = false;
};

// The whole run: the application, the start-up windows, the event loop.
// Returns the exit code of the event loop.
int runGame(int& argc, char** argv, const RunHooks& hooks = {});
