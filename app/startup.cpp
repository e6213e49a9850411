#include "startup.h"

#include "afterfirstpaint.h"
#include "fonts.h"
#include "fontwarmup.h"
#include "frmConfig.h"
#include "frmMain.h"
#include "pngfile.h"
#include "quitsignals.h"
#include "singleinstance.h"
#include "startupfiles.h"
#include "texts.h"
#include "ttsspeaker.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLibraryInfo>
#include <QList>
#include <QPixmap>
#include <QThread>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <system_error>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace
{

// How long the end of a run waits for the speech thread.
constexpr int SpeechStopMs = 300;

// Qt looks for the session's runtime folder as the application object is made
// and warns when the session names none, as a bare X session does, and about
// the folder it falls back on. The game keeps its own files in a folder of its
// own then (SingleInstance) and needs nothing of Qt's there: those warnings
// would read as errors to the player.
QtMessageHandler previousHandler = nullptr;

void withoutRuntimeFolderWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: "))
        && (message.contains(QLatin1String("XDG_RUNTIME_DIR")) || message.contains(QLatin1String("runtime director"))))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}

// The icon's pictures, decoded from their files. Decoding them is a large
// part of the work of the start-up (the 256-pixel one alone is most of it), so
// the game has it done on a thread while the menu is made.
QList<QImage> iconImages()
{
    QList<QImage> images;
    for (int size : { 16, 22, 24, 32, 48, 64, 128, 256 }) {
        const QString path = QStringLiteral(":/icons/hicolor/%1x%1/apps/kletomir.png").arg(size);
        if (QFile::exists(path)) {
            const QImage image = readPng(path);
            if (!image.isNull())
                images.append(image);
        }
    }
    if (images.isEmpty()) {
        const QImage image = readPng(QStringLiteral(":/icons/kletomir.png"));
        if (!image.isNull())
            images.append(image);
    }
    return images;
}

QIcon iconOf(const QList<QImage>& images)
{
    QIcon icon;
    for (const QImage& image : images)
        icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

// Decodes the icon's pictures on a thread of its own once started, then gives
// the icon to every window. Going, it waits for the thread.
class IconLoader final : public QObject
{
public:
    void start()
    {
        if (m_decoding.valid() || m_decoded)
            return;
        // The standard library throws when no thread can be started (the system is
        // out of them): the pictures are decoded here instead, the menu already shown.
        try {
            m_decoding = std::async(std::launch::async, [this] {
                QList<QImage> images = iconImages();
                QMetaObject::invokeMethod(
                    this, [images] { QApplication::setWindowIcon(iconOf(images)); }, Qt::QueuedConnection);
            });
        } catch (const std::system_error&) {
            m_decoded = true;
            QApplication::setWindowIcon(iconOf(iconImages()));
        }
    }

    ~IconLoader() override
    {
        if (m_decoding.valid())
            m_decoding.wait();
    }

private:
    std::future<void> m_decoding;
    bool m_decoded = false;
};

// The settings of prepareApplication but the icon.
void prepareRun()
{
    QApplication::setApplicationName(texts::gameName());
    installFontSubstitutes();
    QApplication::setQuitOnLastWindowClosed(false);
}

}

bool installQtTranslation()
{
    auto* translator = new QTranslator(qApp);
    if (!translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

QIcon applicationIcon()
{
    return iconOf(iconImages());
}

void prepareApplication()
{
    prepareRun();
    // Every window, caption bar and task bar entry shows the game's own icon.
    QApplication::setWindowIcon(applicationIcon());
}

void createMenu()
{
    fMain = new TfMain;
}

void createConfigDialog()
{
    if (fConfig || !fMain)
        return;
    // The difficulty dialog measures its caption: the fonts are loaded first.
    fontwarmup::wait();
    fConfig = new TfConfig(&fMain->Level, fMain);
}

void createStartupWindows()
{
    createMenu();
    createConfigDialog();
}

void destroyStartupWindows()
{
    delete fConfig;
    fConfig = nullptr;
    delete fMain;
    fMain = nullptr;
}

int runGame(int& argc, char** argv, const RunHooks& hooks)
{
#ifdef __GLIBC__
    // The frog's pictures, hundreds of KiB each, are decoded and dropped all the
    // time: each gets pages of its own, handed back when it is dropped. glibc
    // would raise this bound after the first large block freed (which start-up
    // order decides) and keep such pictures in the heap, whose freed space stays
    // with the process.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    // Qt takes the first thread that asks for its thread data as the main
    // thread. The file thread makes Qt objects (files) before the application
    // object exists, so the main thread asks first.
    QThread::currentThread();
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        static const bool quiet = [] {
            previousHandler = qInstallMessageHandler(withoutRuntimeFolderWarning);
            return true;
        }();
        Q_UNUSED(quiet);
    }
    fontwarmup::start();
    startupfiles::start();
    QApplication app(argc, argv);
    startupfiles::applicationMade();
    // Files read ahead and never taken (a hand-over) are waited for while the application exists.
    struct DropFiles {
        ~DropFiles() { startupfiles::drop(); }
    } dropFiles;
    // A second start on the same desktop brings the running game to the front and ends.
    std::unique_ptr<SingleInstance> instance;
    const QString key = SingleInstance::desktopKey();
    if (!key.isEmpty()) {
        QString problem;
        const QString folder = SingleInstance::runtimeFolder(&problem);
        if (folder.isEmpty()) {
            std::fprintf(stderr,
                "kletomir: no private folder for the check for a running game (%s); starting without it\n",
                qUtf8Printable(problem));
        } else {
            instance = std::make_unique<SingleInstance>(folder, key);
            if (instance->claim() == SingleInstance::Outcome::HandedOver)
                return 0;
        }
    }
    // A request to end (SIGTERM, SIGINT) ends the game as «Выход» does.
    quitsignals::install([] {
        if (fMain)
            fMain->close();
        QCoreApplication::exit(0);
    });
    // The application stays: the warm-up thread may fill Qt's font database.
    fontwarmup::applicationMade();
    // The windows get the icon after the menu's first paint.
    IconLoader icon;
    prepareRun();
    if (hooks.beforeWindows)
        hooks.beforeWindows();
    createMenu();
    fMain->centreOnScreen();
    if (hooks.beforeShow)
        hooks.beforeShow(fMain);
    if (instance)
        QObject::connect(instance.get(), &SingleInstance::activationRequested, fMain, &TfMain::bringToFront);
    auto speaker = std::make_unique<TtsSpeaker>();
    // The speech engine is made once the menu has been painted: making it
    // takes seconds. The character speaks from the moment it is ready.
    if (!hooks.silent) {
        new AfterFirstPaint(*fMain, [menu = fMain, speech = speaker.get()] {
            QObject::connect(speech, &TtsSpeaker::ready, menu, [menu, speech] { menu->Assistant.setSpeaker(speech); });
            speech->start();
        });
    }
    if (hooks.speakerMade)
        hooks.speakerMade(speaker.get());
    // What the first paint need not wait for comes after it. On X11 the icon
    // goes to each window at all its sizes, about a megabyte of window
    // properties, and decoding its pictures is a large part of the start-up's
    // work: a thread decodes them once the menu is on screen.
    new AfterFirstPaint(*fMain, [&icon] { icon.start(); });
    // The dialog waits ready from then on (a press on «Сложность» before that
    // makes it at once).
    new AfterFirstPaint(*fMain, [] { createConfigDialog(); });
    // After the first paint the start-up's files have been read, so the words of
    // their messages never depend on when the translation came.
    new AfterFirstPaint(*fMain, [] { installQtTranslation(); });
    fMain->show();
    const int code = app.exec();
    // From here the game is ending: a start made now is a game of its own, not a
    // hand-over to this one (whose windows are gone, and whose teardown, waiting
    // for the speech thread, can take a moment).
    instance.reset();
    fMain->Assistant.setSpeaker(nullptr);
    destroyStartupWindows();
    if (!speaker->shutDown(SpeechStopMs)) {
        // The speech thread is inside the engine (still making it, or waiting
        // for a speech server that does not answer) and cannot be stopped
        // midway: the run ends without waiting for it. The only file the game
        // keeps open is the frog's library, for reading, and it has nothing
        // left to save. (Not every stream is flushed: the
        // speech library's socket stream is locked by the waiting thread.)
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(code);
    }
    speaker.reset();
    return code;
}
