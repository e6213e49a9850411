#pragma once

#include <functional>

// SIGTERM and SIGINT (a desktop's log-out, kill, Ctrl+C in a terminal) end the
// run as the player's own way out does, through `quit` on the main thread, so
// that the game cleans up after itself. The handler only writes a byte to a
// pipe that the event loop reads.
namespace quitsignals
{

// From now on; false where the pipe or the handlers could not be set up (the
// signals then keep their default action).
bool install(std::function<void()> quit);

}
