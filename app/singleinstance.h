#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <vector>

class QSocketNotifier;
struct sockaddr_un;

// One game per desktop: the first start locks a file in the user's runtime
// folder and listens on a local socket beside it; a later start on the same
// desktop finds the file locked, asks the first one through the socket to come
// to the front, and ends. The lock is the kernel's (flock): it goes with the
// process that held it, so a game that crashed or was killed never blocks the
// next start. Plain system calls, so the game links no network library.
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
    // A connection to the socket, read as its bytes come.
    struct Peer {
        int fd;
        QSocketNotifier* notifier;
        QByteArray received;
    };

    Outcome alone();
    bool askRunningGame(const sockaddr_un& address) const;
    bool listen(const sockaddr_un& address);
    void acceptConnections();
    void read(int fd);
    void drop(int fd);

    QByteArray m_lockPath;
    QByteArray m_socketPath;
    int m_lockFd = -1;
    int m_serverFd = -1;
    QSocketNotifier* m_acceptor = nullptr;
    std::vector<Peer> m_peers;
};
