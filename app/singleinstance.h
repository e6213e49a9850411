#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <array>
#include <memory>

class QSocketNotifier;
class QTimer;
struct sockaddr_un;
struct sockaddr;

// One game per desktop: the first start locks a file in a private folder of
// the user's and listens on a local socket beside it; a later start on the same
// desktop finds the file locked, asks the first one through the socket to come
// to the front, and ends once the first one has answered. The lock is the
// kernel's (flock): it goes with the process that held it, so a game that
// crashed or was killed never blocks the next start. Plain system calls, so the
// game links no network library.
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
        // Another game runs here, was asked to come to the front, and said so.
        HandedOver,
        // The lock could be neither taken nor answered (the folder is not
        // writable, or the game holding the lock does not answer): this start
        // runs on its own rather than not at all.
        Alone,
    };
    // Blocks for at most AnswerTimeoutMs while another game is asked.
    Outcome claim();

    // How long a later start waits for the running game's answer.
    static constexpr int AnswerTimeoutMs = 1000;
    // Connections taken from the socket's queue before the event loop has its turn.
    static constexpr int AcceptsPerWakeUp = 32;
    // Connections kept open at once while their request is on its way; past it
    // the oldest goes.
    static constexpr int PeerLimit = 8;
    // The least time between two activations (requests in between make one).
    static constexpr int ActivationSpacingMs = 100;

    // The key of the desktop this process shows its windows on, from the X
    // server Qt is connected to; empty where there is no desktop to share (the
    // offscreen platform), so no single-instance check is made there.
    static QString desktopKey();
    // The X display a connected socket leads to, in one form (":N" for the
    // server's local socket, in the file system or the abstract namespace;
    // "host:N" over TCP), or empty for a socket that is none of these.
    static QByteArray x11DisplayOfPeer(const sockaddr* address, unsigned length);
    // The display of the X server Qt is connected to, in the form above; empty
    // off X11.
    static QByteArray connectedX11Display();

    // The folder for the lock and the socket: the session's runtime folder where
    // it is the user's own and private, else a private folder of the game's own
    // in the temporary folder. Empty, with the reason in *problem, where neither
    // can be had.
    static QString runtimeFolder(QString* problem = nullptr);
    // The same with the places given, for tests.
    static QString runtimeFolder(const QString& sessionFolder, const QString& temporaryFolder, QString* problem);

Q_SIGNALS:
    // A later start asked this game to bring its window to the front.
    void activationRequested();

private:
    enum class Answer { Given, NobodyListens, NoAnswer };

    // A connection to the socket whose request has not yet come whole. The
    // slots and their notifiers are made once; a connection borrows one.
    struct Peer {
        int fd = -1;
        quint64 order = 0;
        std::unique_ptr<QSocketNotifier> notifier;
        QByteArray received;
    };

    Outcome alone();
    Answer askRunningGame(const sockaddr_un& address, qint64 deadlineMs) const;
    bool listen(const sockaddr_un& address);
    void acceptConnections();
    // Reads what a connection has sent; true when it is done with (answered or cut off).
    bool readRequest(int fd, QByteArray& received);
    void readPeer(Peer& peer);
    void release(Peer& peer);
    void requestActivation();

    QByteArray m_lockPath;
    QByteArray m_socketPath;
    int m_lockFd = -1;
    int m_serverFd = -1;
    QSocketNotifier* m_acceptor = nullptr;
    std::array<Peer, PeerLimit> m_peers;
    quint64 m_accepted = 0;
    QTimer* m_activation = nullptr;
    qint64 m_lastActivationMs = -1;
};
