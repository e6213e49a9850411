#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

// One game per desktop: the first start holds a lock file in the user's runtime
// folder and listens on a local socket beside it; a later start on the same
// desktop finds the lock taken, asks the first one through the socket to come
// to the front, and ends. A lock left by a game that crashed is stale (its
// process is gone) and is taken over.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // `folder` holds the lock and the socket; `key` names them.
    SingleInstance(const QString& folder, const QString& key, QObject* parent = nullptr);
    ~SingleInstance() override;

    enum class Outcome {
        // This is the only game: it holds the lock and answers later starts.
        First,
        // Another game runs here and has been asked to come to the front.
        HandedOver,
        // The lock could be neither taken nor answered (say, the folder is not
        // writable): this start runs on its own rather than not at all.
        Alone,
    };
    Outcome claim();

    // The key of the desktop this process shows its windows on, from the Qt
    // platform and its display; empty where there is no desktop to share (the
    // offscreen platform), so no single-instance check is made there.
    static QString desktopKey();
    // The user's runtime folder.
    static QString runtimeFolder();

Q_SIGNALS:
    // A later start asked this game to bring its window to the front.
    void activationRequested();

private:
    bool askRunningGame();
    bool listen();

    QString m_lockPath;
    QString m_socketPath;
    QLockFile m_lock;
    std::unique_ptr<QLocalServer> m_server;
};
