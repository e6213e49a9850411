#include "fontwarmup.h"

#include <fontconfig/fontconfig.h>

#include <thread>

namespace
{

// Joined at the latest when the program ends, whichever way it leaves.
struct WarmUp {
    std::thread thread;
    ~WarmUp()
    {
        if (thread.joinable())
            thread.join();
    }
};

WarmUp& warmUp()
{
    static WarmUp instance;
    return instance;
}

}

namespace fontwarmup
{

void start()
{
    WarmUp& w = warmUp();
    if (w.thread.joinable())
        return;
    // FcInit loads the current configuration, the one Qt uses after it.
    w.thread = std::thread([] { FcInit(); });
}

void wait()
{
    WarmUp& w = warmUp();
    if (w.thread.joinable())
        w.thread.join();
}

}
