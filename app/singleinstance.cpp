#include "singleinstance.h"

#include <QDir>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace
{

// What a later start sends; anything else on the socket is ignored.
const QByteArray ActivateRequest = QByteArrayLiteral("activate\n");

// How long a later start waits for the first one to answer; the first one may
// itself still be starting (it takes the lock before it listens).
constexpr int AnswerTimeoutMs = 2000;
constexpr int ConnectAttempts = 10;

}

SingleInstance::SingleInstance(const QString& folder, const QString& key, QObject* parent)
    : QObject(parent)
    , m_lockPath(folder + QLatin1Char('/') + key + QStringLiteral(".lock"))
    , m_socketPath(folder + QLatin1Char('/') + key + QStringLiteral(".socket"))
    , m_lock(m_lockPath)
{
    // Never stale by age: only a lock whose process is gone is taken over.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    if (m_server) {
        m_server->close();
        m_server.reset();
    }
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
    for (int attempt = 0; attempt < ConnectAttempts; ++attempt) {
        if (m_lock.tryLock(0)) {
            // Holding the lock, no other game can be listening: a socket file
            // left by a crashed game is removed before listening anew.
            return listen() ? Outcome::First : Outcome::Alone;
        }
        if (m_lock.error() != QLockFile::LockFailedError)
            return Outcome::Alone;
        if (askRunningGame())
            return Outcome::HandedOver;
        // The holder may be between taking the lock and listening, or gone.
        QThread::msleep(AnswerTimeoutMs / ConnectAttempts);
    }
    return Outcome::Alone;
}

bool SingleInstance::askRunningGame()
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(AnswerTimeoutMs / ConnectAttempts))
        return false;
    socket.write(ActivateRequest);
    if (!socket.waitForBytesWritten(AnswerTimeoutMs))
        return false;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(AnswerTimeoutMs);
    return true;
}

bool SingleInstance::listen()
{
    QLocalServer::removeServer(m_socketPath);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_socketPath)) {
        m_server.reset();
        return false;
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            auto read = [this, socket] {
                // Requests are short lines; a peer that sends more is cut off.
                while (socket->canReadLine()) {
                    if (socket->readLine(64) == ActivateRequest)
                        Q_EMIT activationRequested();
                }
                if (socket->bytesAvailable() > 64)
                    socket->abort();
            };
            connect(socket, &QLocalSocket::readyRead, this, read);
            read();
        }
    });
    return true;
}
