#pragma once

// Fontconfig reads its configuration and its font caches the first time Qt
// asks it for a font, and Qt fills its font database from it: tens of millions
// of instructions on the way to the menu's first paint. start() has a thread do that while the application
// object is built and the data files are read; wait() comes before any window
// measures text, so that Qt finds fontconfig ready and never loads it twice.
// The user's configuration is read as it is; nothing of it is changed.
namespace fontwarmup
{

// Begins loading fontconfig on a thread of its own; once per run.
void start();
// Tells that thread the application object exists: once fontconfig is loaded
// it fills Qt's font database too (which needs the application's platform).
void applicationMade();
// Returns when that thread is done; at once when none was started.
void wait();

}
