#include "startupfiles.h"

#include "densebackground.h"
#include "startgate.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include <atomic>
#include <future>
#include <mutex>
#include <system_error>

namespace
{

// The files being read ahead. The thread reads and checks them at once, then
// waits at the gate for the application object before it decodes the pictures.
struct Ahead {
    StartGate gate;
    // The primary screen's device pixel ratio, told with the gate's opening.
    std::atomic<double> ratio { 1 };
    std::mutex mutex;
    std::future<startupfiles::Files> files;

    std::future<startupfiles::Files> take()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return std::move(files);
    }

    // A thread still waiting at the end of the program is let go and joined.
    ~Ahead()
    {
        gate.close();
        if (files.valid())
            files.wait();
    }
};

Ahead& ahead()
{
    static Ahead instance;
    return instance;
}

// What the thread does: read, wait, decode; on a dense screen the background
// is smoothed for it meanwhile, on a thread of its own.
startupfiles::Files readAhead(const QString& workingFolder, const QString& programFolder)
{
    startupfiles::Files files;
    files.workingFolder = workingFolder;
    files.programFolder = programFolder;
    const bitmapfile::Loaded background
        = bitmapfile::load(QDir(workingFolder).filePath(QString::fromLatin1(startupfiles::BackgroundName)));
    files.actorLibrary
        = Assistant::readLibrary(QDir(programFolder).filePath(QString::fromLatin1(startupfiles::ActorLibraryName)),
            actorfile::Pictures::Base, actorfile::FirstFrames::Later);
    if (!ahead().gate.wait()) {
        files.background = bitmapfile::Result { QImage(), QStringLiteral("Not read") };
        return files;
    }
    files.background = bitmapfile::decode(background);
    const qreal ratio = ahead().ratio;
    if (ratio != 1 && !files.background.image.isNull()) {
        files.denseRatio = ratio;
        auto smooth = [picture = files.background.image, ratio] {
            return densebackground::seeThrough(densebackground::forRatio(densebackground::opaque(picture), ratio));
        };
        // With no thread to be had, the menu smooths it when it takes it.
        try {
            files.denseBackground = std::async(std::launch::async, smooth).share();
        } catch (const std::system_error&) {
            files.denseBackground = std::async(std::launch::deferred, smooth).share();
        }
    }
    Assistant::finishReading(files.actorLibrary);
    return files;
}

}

namespace startupfiles
{

QString programFolder()
{
    // What the application object reports on Linux: the folder of the
    // program the kernel started, with its links resolved.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return program.isEmpty() ? QString() : QFileInfo(program).path();
}

void start(const QString& programFolder)
{
    drop();
    // Without a working folder (it was deleted) or a folder for the library the
    // menu reads both files itself, and says what is wrong.
    const QString workingFolder = bitmapfile::workingFolder(nullptr);
    if (workingFolder.isEmpty() || programFolder.isEmpty())
        return;
    Ahead& a = ahead();
    a.ratio = 1;
    a.gate.rearm();
    std::lock_guard<std::mutex> lock(a.mutex);
    // With no thread to be had (the standard library throws), nothing is read
    // ahead: the menu reads both files itself.
    try {
        a.files = std::async(
            std::launch::async, [workingFolder, programFolder] { return readAhead(workingFolder, programFolder); });
    } catch (const std::system_error&) {
        a.files = {};
    }
}

void applicationMade()
{
    Ahead& a = ahead();
    // The screens are known now; the first word counts, as the gate's does.
    if (a.gate.waiting()) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        a.ratio = screen ? screen->devicePixelRatio() : 1.0;
    }
    a.gate.open();
}

std::optional<Files> take(const QString& workingFolder, const QString& programFolder)
{
    // The menu is being made: the application exists.
    applicationMade();
    std::future<Files> future = ahead().take();
    if (!future.valid())
        return std::nullopt;
    Files files = future.get();
    if (files.workingFolder != workingFolder || files.programFolder != programFolder)
        return std::nullopt;
    return files;
}

void drop()
{
    Ahead& a = ahead();
    a.gate.close();
    std::future<Files> future = a.take();
    if (future.valid())
        future.wait();
}

}
