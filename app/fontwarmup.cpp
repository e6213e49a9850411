#include "fontwarmup.h"

#include <QFontDatabase>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace
{

// Whether the thread may go on from fontconfig to Qt's font database.
enum class Next { Undecided, FillDatabase, Stop };

// Joined at the latest when the program ends, whichever way it leaves.
struct WarmUp {
    std::thread thread;
    std::mutex mutex;
    std::condition_variable changed;
    Next next = Next::Undecided;

    void decide(Next n)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (next == Next::Undecided)
                next = n;
        }
        changed.notify_all();
    }

    ~WarmUp()
    {
        decide(Next::Stop);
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
    w.thread = std::thread([&w] {
        FcInit();
        std::unique_lock<std::mutex> lock(w.mutex);
        w.changed.wait(lock, [&w] { return w.next != Next::Undecided; });
        const bool fill = w.next == Next::FillDatabase;
        lock.unlock();
        // Qt's font database, shared by every thread, lists the fonts
        // fontconfig knows; the first text measured would fill it otherwise.
        if (fill)
            QFontDatabase::families();
    });
}

void applicationMade()
{
    warmUp().decide(Next::FillDatabase);
}

void wait()
{
    WarmUp& w = warmUp();
    w.decide(Next::Stop);
    if (w.thread.joinable())
        w.thread.join();
}

}
