#include "singleinstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace
{

// What a later start sends, once a connection; anything else is cut off.
const QByteArray ActivateRequest = QByteArrayLiteral("activate\n");
// What the running game answers to it.
const QByteArray ActivateAnswer = QByteArrayLiteral("ok\n");
// A connection that sends more than this without a line is cut off.
constexpr int RequestLimit = 64;
// How long accepting rests when the game has no descriptor left.
constexpr int AcceptRestMs = 1000;
// How long a later start waits before asking again where nobody listens yet
// (the running game takes the lock before it listens).
constexpr int ListenWaitMs = 50;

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

qint64 nowMs()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

// Whether a folder is a directory of this user's that nobody else may enter.
// `follow` takes a symbolic link for the folder it names.
bool isPrivateFolder(const QByteArray& path, bool follow, QString* problem)
{
    struct stat info {
    };
    if ((follow ? ::stat(path.constData(), &info) : ::lstat(path.constData(), &info)) != 0) {
        *problem = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        *problem = QStringLiteral("it is not a folder");
        return false;
    }
    if (info.st_uid != ::getuid()) {
        *problem = QStringLiteral("it belongs to another user");
        return false;
    }
    if ((info.st_mode & 077) != 0) {
        *problem = QStringLiteral("other users may enter it");
        return false;
    }
    return true;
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
    for (Peer& peer : m_peers) {
        if (peer.fd >= 0)
            ::close(peer.fd);
    }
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

QString SingleInstance::runtimeFolder(QString* problem)
{
    return runtimeFolder(qEnvironmentVariable("XDG_RUNTIME_DIR"), QDir::tempPath(), problem);
}

QString SingleInstance::runtimeFolder(const QString& sessionFolder, const QString& temporaryFolder, QString* problem)
{
    QString why;
    // The session's folder, where it is what it should be: absolute, the user's, private.
    if (sessionFolder.startsWith(QLatin1Char('/')) && isPrivateFolder(QFile::encodeName(sessionFolder), true, &why))
        return sessionFolder;
    // Else a folder of the game's own, one per user, made private before anything goes in.
    const QString own = temporaryFolder + QStringLiteral("/kletomir-") + QString::number(::getuid());
    const QByteArray path = QFile::encodeName(own);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        why = QString::fromLocal8Bit(std::strerror(errno));
    } else {
        struct stat info {
        };
        // A folder of this user's with a looser mode (a umask, a copy) is made private again.
        if (::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid()
            && (info.st_mode & 077) != 0)
            ::chmod(path.constData(), 0700);
        if (isPrivateFolder(path, false, &why))
            return own;
    }
    if (problem)
        *problem = QStringLiteral("\"%1\": %2").arg(own, why);
    return QString();
}

QByteArray SingleInstance::x11DisplayOfPeer(const sockaddr* address, unsigned length)
{
    if (!address || length < sizeof(sa_family_t))
        return {};
    switch (address->sa_family) {
    case AF_UNIX: {
        // The X server's local socket is ".../X<number>", in the file system or
        // (a leading zero byte) in the abstract namespace: both are ":<number>".
        const auto* local = reinterpret_cast<const sockaddr_un*>(address);
        const qsizetype pathLength = qsizetype(length) - qsizetype(offsetof(sockaddr_un, sun_path));
        if (pathLength <= 0)
            return {};
        QByteArray path(local->sun_path, std::min<qsizetype>(pathLength, sizeof local->sun_path));
        if (path.startsWith('\0'))
            path.remove(0, 1);
        const qsizetype end = path.indexOf('\0');
        if (end >= 0)
            path.truncate(end);
        const qsizetype slash = path.lastIndexOf('/');
        const QByteArray name = path.mid(slash + 1);
        if (name.size() < 2 || name[0] != 'X' || name.size() > 6)
            return {};
        for (qsizetype i = 1; i < name.size(); ++i) {
            if (name[i] < '0' || name[i] > '9')
                return {};
        }
        if (name.size() > 2 && name[1] == '0')
            return {};
        return ':' + name.mid(1);
    }
    case AF_INET:
    case AF_INET6: {
        char host[INET6_ADDRSTRLEN] = {};
        int port = 0;
        if (address->sa_family == AF_INET && length >= sizeof(sockaddr_in)) {
            const auto* ip = reinterpret_cast<const sockaddr_in*>(address);
            ::inet_ntop(AF_INET, &ip->sin_addr, host, sizeof host);
            port = ntohs(ip->sin_port);
        } else if (address->sa_family == AF_INET6 && length >= sizeof(sockaddr_in6)) {
            const auto* ip = reinterpret_cast<const sockaddr_in6*>(address);
            ::inet_ntop(AF_INET6, &ip->sin6_addr, host, sizeof host);
            port = ntohs(ip->sin6_port);
        }
        // X servers listen on TCP port 6000 + the display's number.
        if (!host[0] || port < 6000)
            return {};
        const QByteArray h(host);
        return (address->sa_family == AF_INET6 ? '[' + h + ']' : h) + ':' + QByteArray::number(port - 6000);
    }
    default:
        return {};
    }
}

QByteArray SingleInstance::connectedX11Display()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return {};
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return {};
    sockaddr_storage peer {};
    socklen_t length = sizeof peer;
    if (::getpeername(xcb_get_file_descriptor(connection), reinterpret_cast<sockaddr*>(&peer), &length) != 0)
        return {};
    return x11DisplayOfPeer(reinterpret_cast<const sockaddr*>(&peer), length);
}

QString SingleInstance::desktopKey()
{
    const QString platform = QGuiApplication::platformName();
    QString display;
    if (platform == QLatin1String("xcb")) {
        display = QString::fromLatin1(connectedX11Display());
        if (display.isEmpty()) {
            // A server reached some other way: its display's name, without the
            // screen (":0" and ":0.0" are the same desktop).
            display = QString::fromLocal8Bit(qgetenv("DISPLAY"));
            const int screenDot = display.lastIndexOf(QLatin1Char('.'));
            if (screenDot > display.lastIndexOf(QLatin1Char(':')))
                display.truncate(screenDot);
        }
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
    const qint64 deadline = nowMs() + AnswerTimeoutMs;
    for (;;) {
        if (retried([this] { return ::flock(m_lockFd, LOCK_EX | LOCK_NB); }) == 0) {
            // Holding the lock, no other game can be listening: a socket file
            // left by one that crashed is removed before listening anew.
            return listen(address) ? Outcome::First : alone();
        }
        if (errno != EWOULDBLOCK)
            return alone();
        const Answer answer = askRunningGame(address, deadline);
        if (answer == Answer::Given)
            return Outcome::HandedOver;
        if (answer == Answer::NoAnswer || nowMs() >= deadline)
            break;
        // The holder may be between taking the lock and listening, or ending.
        QThread::msleep(ListenWaitMs);
    }
    std::fputs("kletomir: the game already running on this desktop did not answer; starting another one\n", stderr);
    return alone();
}

SingleInstance::Outcome SingleInstance::alone()
{
    // A game on its own holds no lock: later starts do not wait for it.
    ::close(m_lockFd);
    m_lockFd = -1;
    return Outcome::Alone;
}

SingleInstance::Answer SingleInstance::askRunningGame(const sockaddr_un& address, qint64 deadlineMs) const
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return Answer::NoAnswer;
    // A full queue of the running game's makes the connection wait for room
    // (the running game takes from it), but not past the deadline.
    const qint64 left = std::max<qint64>(1, deadlineMs - nowMs());
    const timeval wait { time_t(left / 1000), suseconds_t(left % 1000 * 1000) };
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    Answer answer = Answer::NoAnswer;
    if (::connect(fd, asSockaddr(address), sizeof address) != 0) {
        if (errno == ENOENT || errno == ECONNREFUSED)
            answer = Answer::NobodyListens;
        else if (errno == EINTR || errno == EAGAIN)
            answer = nowMs() < deadlineMs ? Answer::NobodyListens : Answer::NoAnswer;
        ::close(fd);
        return answer;
    }
    const char* request = ActivateRequest.constData();
    const size_t size = size_t(ActivateRequest.size());
    if (retried([&] { return ::send(fd, request, size, MSG_NOSIGNAL); }) == ssize_t(size)) {
        // The running game answers once it has taken the request; one that is
        // stopped or hangs says nothing.
        QByteArray received;
        while (received.size() < ActivateAnswer.size()) {
            pollfd reply { fd, POLLIN, 0 };
            const qint64 rest = deadlineMs - nowMs();
            if (rest <= 0 || retried([&] { return ::poll(&reply, 1, int(rest)); }) <= 0)
                break;
            char buffer[8];
            const ssize_t got = retried([&] { return ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT); });
            if (got <= 0)
                break;
            received.append(buffer, got);
        }
        if (received.startsWith(ActivateAnswer))
            answer = Answer::Given;
    }
    ::close(fd);
    return answer;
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
    // The slots for connections whose request is yet to come, made once.
    for (Peer& peer : m_peers) {
        peer.notifier = std::make_unique<QSocketNotifier>(QSocketNotifier::Read);
        peer.notifier->setEnabled(false);
        connect(peer.notifier.get(), &QSocketNotifier::activated, this, [this, &peer] { readPeer(peer); });
        peer.received.reserve(RequestLimit + 1);
    }
    m_activation = new QTimer(this);
    m_activation->setSingleShot(true);
    connect(m_activation, &QTimer::timeout, this, [this] {
        m_lastActivationMs = nowMs();
        Q_EMIT activationRequested();
    });
    return true;
}

void SingleInstance::acceptConnections()
{
    // A few at a time: a flood of connections never keeps the event loop (and
    // the menu) waiting; the notifier fires again for the rest.
    for (int taken = 0; taken < AcceptsPerWakeUp; ++taken) {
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
        ucred credentials {};
        socklen_t size = sizeof credentials;
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || credentials.uid != ::getuid()) {
            ::close(fd);
            continue;
        }
        // A later start has sent its request before the game takes the
        // connection: it is answered now, and nothing is kept for it.
        QByteArray received;
        if (readRequest(fd, received))
            continue;
        // Its request is still on its way: the connection borrows a slot, the
        // oldest one's when all are taken.
        Peer* slot = std::min_element(m_peers.begin(), m_peers.end(),
            [](const Peer& a, const Peer& b) { return (a.fd < 0 ? 0 : a.order) < (b.fd < 0 ? 0 : b.order); });
        if (slot->fd >= 0)
            release(*slot);
        slot->fd = fd;
        slot->order = ++m_accepted;
        slot->received = received;
        slot->notifier->setSocket(fd);
        slot->notifier->setEnabled(true);
    }
}

bool SingleInstance::readRequest(int fd, QByteArray& received)
{
    char buffer[RequestLimit + 1];
    for (;;) {
        const ssize_t got = retried([&] { return ::recv(fd, buffer, sizeof buffer, 0); });
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return false; // the rest is yet to come
        if (got <= 0) {
            // The other end closed before a whole line, or the connection failed.
            ::close(fd);
            return true;
        }
        received.append(buffer, got);
        const qsizetype end = received.indexOf('\n');
        if (end >= 0 || received.size() > RequestLimit) {
            // One line a connection: the request is answered, anything else
            // cut off.
            const bool request = end >= 0 && received.first(end + 1) == ActivateRequest;
            if (request)
                ::send(fd, ActivateAnswer.constData(), size_t(ActivateAnswer.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
            ::close(fd);
            if (request)
                requestActivation();
            return true;
        }
    }
}

void SingleInstance::readPeer(Peer& peer)
{
    if (peer.fd < 0 || !readRequest(peer.fd, peer.received))
        return;
    // Done with: readRequest closed it.
    peer.fd = -1;
    peer.notifier->setEnabled(false);
    peer.received.resize(0);
}

void SingleInstance::release(Peer& peer)
{
    peer.notifier->setEnabled(false);
    ::close(peer.fd);
    peer.fd = -1;
    peer.received.resize(0);
}

void SingleInstance::requestActivation()
{
    // Requests that come close together bring the game to the front once.
    if (m_activation->isActive())
        return;
    const qint64 since = m_lastActivationMs < 0 ? ActivationSpacingMs : nowMs() - m_lastActivationMs;
    m_activation->start(int(std::max<qint64>(0, ActivationSpacingMs - since)));
}
