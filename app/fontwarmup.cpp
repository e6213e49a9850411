#include "fontwarmup.h"

#include "startgate.h"

#include <QFontDatabase>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <system_error>
#include <thread>

namespace
{

// Joined at the latest when the program ends, whichever way it leaves. The
// thread goes on from fontconfig to Qt's font database once the gate opens.
struct WarmUp {
    std::thread thread;
    StartGate gate;

    ~WarmUp()
    {
        gate.close();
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
    // FcInit loads the current configuration, the one Qt uses after it. With no
    // thread to be had (the standard library throws) there is no warm-up: the
    // first text measured fills the font database as it would anyway.
    try {
        w.thread = std::thread([&w] {
            FcInit();
            const bool fill = w.gate.wait();
            // Qt's font database, shared by every thread, lists the fonts
            // fontconfig knows; the first text measured would fill it otherwise.
            if (fill)
                QFontDatabase::families();
        });
    } catch (const std::system_error&) {
    }
}

void applicationMade()
{
    warmUp().gate.open();
}

void wait()
{
    WarmUp& w = warmUp();
    w.gate.close();
    if (w.thread.joinable())
        w.thread.join();
}

}
