#include "startup.h"

#include "fonts.h"
#include "frmConfig.h"
#include "frmMain.h"
#include "singleinstance.h"

#include <QApplication>
#include <QFile>
#include <QIcon>

#include <memory>

QIcon applicationIcon()
{
    QIcon icon;
    for (int size : { 16, 22, 24, 32, 48, 64, 128, 256 }) {
        const QString path = QStringLiteral(":/icons/hicolor/%1x%1/apps/kletomir.png").arg(size);
        if (QFile::exists(path))
            icon.addFile(path, QSize(size, size));
    }
    if (icon.isNull())
        icon.addFile(QStringLiteral(":/icons/kletomir.png"), QSize(32, 32));
    return icon;
}

void prepareApplication()
{
    QApplication::setApplicationName(QStringLiteral("Клетомир"));
    // Every window, caption bar and task bar entry shows the game's own icon.
    QApplication::setWindowIcon(applicationIcon());
    installFontSubstitutes();
    QApplication::setQuitOnLastWindowClosed(false);
}

void createStartupWindows()
{
    fMain = new TfMain;
    fConfig = new TfConfig(&fMain->Level, fMain);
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
    QApplication app(argc, argv);
    // A second start on the same desktop brings the running game to the front and ends.
    std::unique_ptr<SingleInstance> instance;
    const QString key = SingleInstance::desktopKey();
    if (!key.isEmpty()) {
        instance = std::make_unique<SingleInstance>(SingleInstance::runtimeFolder(), key);
        if (instance->claim() == SingleInstance::Outcome::HandedOver)
            return 0;
    }
    prepareApplication();
    if (hooks.beforeWindows)
        hooks.beforeWindows();
    createStartupWindows();
    fMain->centreOnScreen();
    if (hooks.beforeShow)
        hooks.beforeShow(fMain);
    if (instance)
        QObject::connect(instance.get(), &SingleInstance::activationRequested, fMain, &TfMain::bringToFront);
    fMain->show();
    const int code = app.exec();
    destroyStartupWindows();
    return code;
}
