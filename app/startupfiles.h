#pragma once

#include "assistant.h"
#include "bitmapfile.h"

#include <QString>

#include <future>
#include <optional>

// The menu reads two files as it is made: the background bg.dat from the
// working folder and the frog's library rana.aal from beside the program.
// Reading them, checksums and all, is a large part of the start-up, so the
// game has a thread read them while the application object is built. The menu
// takes what was read (or reads the files itself when nothing was read ahead),
// so they are still read, and any failure still shown, before the menu shows.
namespace startupfiles
{

// The name of the background picture in the working folder.
inline const char* const BackgroundName = "bg.dat";
// The name of the frog's library in the program's folder.
inline const char* const ActorLibraryName = "rana.aal";

struct Files {
    // The working folder and the program's folder the files were read from.
    QString workingFolder;
    QString programFolder;
    bitmapfile::Result background;
    // Where the primary screen is dense: the background for its ratio, as
    // densebackground makes it from `background`, being smoothed on a thread
    // of its own (valid only then).
    std::shared_future<QImage> denseBackground;
    qreal denseRatio = 1;
    // Read without the pictures at twice the size, as which screens are dense
    // is not known before the application object exists; where one is, the
    // character has them read as it takes the library.
    Assistant::LibraryRead actorLibrary;
};

// The program's folder, as the application object will name it, known before it exists.
QString programFolder();

// Begins reading both files on a thread of its own, the background from the
// working folder as it is now, the library from `programFolder` (the
// program's own by default); their pictures are decoded
// once applicationMade() tells that the application object exists. Whatever
// was read ahead before and not taken is dropped.
void start(const QString& programFolder = startupfiles::programFolder());
// Called on the main thread once the application object exists: the thread
// decodes the pictures, and smooths the background where the primary screen is dense.
void applicationMade();
// The files read ahead, once they are read, when they came from these folders;
// nothing when none were read ahead, they were taken already, or the folders
// differ. Whatever was read ahead is gone after the call.
std::optional<Files> take(const QString& workingFolder, const QString& programFolder);
// Drops whatever was read ahead, waiting for the thread if it still reads.
void drop();

}
