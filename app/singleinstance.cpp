#include "singleinstance.h"

#include <QFile>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{

// What a later start sends, once a connection; anything else is cut off.
const QByteArray ActivateRequest = QByteArrayLiteral("activate\n");
// A connection that sends more than this without a line is cut off.
constexpr int RequestLimit = 64;
// Connections open at once; past it the oldest goes, so connections that say
// nothing never keep a later start out nor use up the game's descriptors.
constexpr std::size_t PeerLimit = 8;
// How long accepting rests when the game has no descriptor left.
constexpr int AcceptRestMs = 1000;

// How long a later start waits for the first one to answer; the first one may
// itself still be starting (it takes the lock before it listens).
constexpr int AnswerTimeoutMs = 2000;
constexpr int ConnectAttempts = 10;

// A system call made again when a signal interrupted it. (Never close: on
// Linux the descriptor is gone even then.)
template <typename Call> auto retried(Call call)
{
    for (;;) {
        const auto result = call();
        if (result != -1 || errno != EINTR)
            return result;
    }
}

// The socket's address; false for a path too long for it, which is never cut
// short (a shorter path would be another file).
bool socketAddress(const QByteArray& path, sockaddr_un& address)
{
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return true;
}

const sockaddr* asSockaddr(const sockaddr_un& address)
{
    return reinterpret_cast<const sockaddr*>(&address);
}

}

SingleInstance::SingleInstance(const QString& folder, const QString& key, QObject* parent)
    : QObject(parent)
    , m_lockPath(QFile::encodeName(folder + QLatin1Char('/') + key + QStringLiteral(".lock")))
    , m_socketPath(QFile::encodeName(folder + QLatin1Char('/') + key + QStringLiteral(".socket")))
{
}

SingleInstance::~SingleInstance()
{
    while (!m_peers.empty())
        drop(m_peers.front().fd);
    if (m_serverFd >= 0) {
        delete m_acceptor;
        ::close(m_serverFd);
        // Removed while the lock is held: the file is still this game's, not
        // a later one's.
        ::unlink(m_socketPath.constData());
    }
    // Frees the lock. The file stays: removing it could let two games lock
    // two different files of the same name.
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

QString SingleInstance::runtimeFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QString SingleInstance::desktopKey()
{
    const QString platform = QGuiApplication::platformName();
    QString display;
    if (platform == QLatin1String("xcb")) {
        display = QString::fromLocal8Bit(qgetenv("DISPLAY"));
        // ":0" and ":0.0" are the same desktop.
        const int screenDot = display.lastIndexOf(QLatin1Char('.'));
        if (screenDot > display.lastIndexOf(QLatin1Char(':')))
            display.truncate(screenDot);
    } else if (platform.startsWith(QLatin1String("wayland"))) {
        display = QString::fromLocal8Bit(qgetenv("WAYLAND_DISPLAY"));
        if (display.isEmpty())
            display = QStringLiteral("wayland-0");
    } else {
        return {};
    }
    QString key = QStringLiteral("kletomir-") + platform + QLatin1Char('-') + display;
    // Only characters that are safe in a file name.
    for (QChar& c : key) {
        if (!(c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('.')))
            c = QLatin1Char('_');
    }
    return key;
}

SingleInstance::Outcome SingleInstance::claim()
{
    sockaddr_un address;
    // Without a socket no game could be asked, nor answer.
    if (!socketAddress(m_socketPath, address))
        return Outcome::Alone;
    const char* lockPath = m_lockPath.constData();
    m_lockFd = retried([lockPath] { return ::open(lockPath, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600); });
    if (m_lockFd < 0)
        return Outcome::Alone;
    for (int attempt = 0; attempt < ConnectAttempts; ++attempt) {
        if (retried([this] { return ::flock(m_lockFd, LOCK_EX | LOCK_NB); }) == 0) {
            // Holding the lock, no other game can be listening: a socket file
            // left by one that crashed is removed before listening anew.
            return listen(address) ? Outcome::First : alone();
        }
        if (errno != EWOULDBLOCK)
            break;
        if (askRunningGame(address))
            return Outcome::HandedOver;
        // The holder may be between taking the lock and listening, or ending.
        QThread::msleep(AnswerTimeoutMs / ConnectAttempts);
    }
    return alone();
}

SingleInstance::Outcome SingleInstance::alone()
{
    // A game on its own holds no lock: later starts do not wait for it.
    ::close(m_lockFd);
    m_lockFd = -1;
    return Outcome::Alone;
}

bool SingleInstance::askRunningGame(const sockaddr_un& address) const
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // A local connection is made at once or not at all (nobody listens, or the
    // game's queue is full); an interrupted one counts as a failed attempt.
    bool asked = false;
    if (::connect(fd, asSockaddr(address), sizeof address) == 0) {
        const char* request = ActivateRequest.constData();
        const size_t size = size_t(ActivateRequest.size());
        asked = retried([&] { return ::send(fd, request, size, MSG_NOSIGNAL); }) == ssize_t(size);
    }
    ::close(fd);
    return asked;
}

bool SingleInstance::listen(const sockaddr_un& address)
{
    const char* path = m_socketPath.constData();
    if (retried([path] { return ::unlink(path); }) != 0 && errno != ENOENT)
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // Only this user may connect; the file is made private before anything
    // can connect (that starts with listen).
    if (retried([&] { return ::bind(fd, asSockaddr(address), sizeof address); }) != 0
        || retried([path] { return ::chmod(path, 0600); }) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        ::close(fd);
        ::unlink(path);
        return false;
    }
    m_serverFd = fd;
    m_acceptor = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_acceptor, &QSocketNotifier::activated, this, &SingleInstance::acceptConnections);
    return true;
}

void SingleInstance::acceptConnections()
{
    for (;;) {
        const int fd
            = retried([this] { return ::accept4(m_serverFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK); });
        if (fd < 0) {
            // Out of descriptors (or memory) the waiting connection stays and
            // the notifier would fire again at once: it rests a while instead.
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                m_acceptor->setEnabled(false);
                QTimer::singleShot(AcceptRestMs, m_acceptor, [notifier = m_acceptor] { notifier->setEnabled(true); });
            }
            // Otherwise none is left.
            return;
        }
        // Only this user's programs are heard; the socket file's mode says so
        // too, the peer's credentials make sure.
        ucred peer {};
        socklen_t size = sizeof peer;
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::getuid()) {
            ::close(fd);
            continue;
        }
        auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this, fd] { read(fd); });
        m_peers.push_back({ fd, notifier, {} });
        if (m_peers.size() > PeerLimit)
            drop(m_peers.front().fd);
    }
}

void SingleInstance::read(int fd)
{
    const auto peer = std::find_if(m_peers.begin(), m_peers.end(), [fd](const Peer& p) { return p.fd == fd; });
    if (peer == m_peers.end())
        return;
    char buffer[RequestLimit + 1];
    for (;;) {
        const ssize_t got = retried([&] { return ::recv(fd, buffer, sizeof buffer, 0); });
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return; // the rest is yet to come
        if (got <= 0) {
            // The other end closed before a whole line, or the connection failed.
            drop(fd);
            return;
        }
        peer->received.append(buffer, got);
        const qsizetype end = peer->received.indexOf('\n');
        if (end >= 0 || peer->received.size() > RequestLimit) {
            // One line a connection: the request is answered, anything else
            // cut off. The signal comes last: its receiver may do anything.
            const bool request = end >= 0 && peer->received.first(end + 1) == ActivateRequest;
            drop(fd);
            if (request)
                Q_EMIT activationRequested();
            return;
        }
    }
}

void SingleInstance::drop(int fd)
{
    const auto peer = std::find_if(m_peers.begin(), m_peers.end(), [fd](const Peer& p) { return p.fd == fd; });
    // Its notifier may be the one being handled: it goes once that is over.
    peer->notifier->setEnabled(false);
    peer->notifier->deleteLater();
    ::close(fd);
    m_peers.erase(peer);
}
