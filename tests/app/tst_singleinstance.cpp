#include "singleinstance.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{

int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
}

// A game running on a thread of its own, so that a start in the test's thread can
// wait for its answer while it answers. `hold()` keeps its thread busy (a game
// that does not get to its event loop for a while) until `release()`.
class GameThread : public QThread
{
public:
    GameThread(const QString& folder, const QString& key)
        : m_folder(folder)
        , m_key(key)
    {
    }
    ~GameThread() override
    {
        quit();
        wait();
    }
    // Starts the thread and waits until the game listens.
    bool startGame()
    {
        start();
        m_ready.acquire();
        return m_first;
    }
    void hold()
    {
        QMetaObject::invokeMethod(
            m_instance, [this] { m_holding.acquire(); }, Qt::QueuedConnection);
    }
    void release() { m_holding.release(); }
    int activations() const { return m_activations.loadRelaxed(); }

protected:
    void run() override
    {
        SingleInstance instance(m_folder, m_key);
        m_instance = &instance;
        m_first = instance.claim() == SingleInstance::Outcome::First;
        QObject::connect(&instance, &SingleInstance::activationRequested, [this] { m_activations.ref(); });
        m_ready.release();
        exec();
    }

private:
    QString m_folder;
    QString m_key;
    SingleInstance* m_instance = nullptr;
    bool m_first = false;
    QSemaphore m_ready;
    QSemaphore m_holding;
    QAtomicInt m_activations;
};

}

class TestSingleInstance : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    const QString m_key = QStringLiteral("kletomir-test");

    QString path(const QString& suffix) const { return m_dir.path() + QLatin1Char('/') + m_key + suffix; }

    // A program of the same user connected to the game's socket; -1 if it could not connect.
    int connectStranger() const
    {
        const QByteArray socketPath = QFile::encodeName(path(QStringLiteral(".socket")));
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    // Whether the game has closed its end of a stranger's connection: the
    // stranger reads the end of the stream, or learns that what it sent was
    // thrown away unread.
    static bool cutOff(int fd)
    {
        char byte;
        const ssize_t got = ::recv(fd, &byte, 1, MSG_DONTWAIT);
        return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
    }

private Q_SLOTS:
    void secondStartHandsOverToTheFirst()
    {
        GameThread first(m_dir.path(), m_key);
        QVERIFY(first.startGame());
        {
            SingleInstance second(m_dir.path(), m_key);
            QCOMPARE(second.claim(), SingleInstance::Outcome::HandedOver);
        }
        QTRY_COMPARE(first.activations(), 1);
        // And again: the first one answers every later start.
        QTest::qWait(2 * SingleInstance::ActivationSpacingMs);
        SingleInstance third(m_dir.path(), m_key);
        QCOMPARE(third.claim(), SingleInstance::Outcome::HandedOver);
        QTRY_COMPARE(first.activations(), 2);
    }

    void anotherKeyIsAnotherGame()
    {
        SingleInstance first(m_dir.path(), m_key);
        QCOMPARE(first.claim(), SingleInstance::Outcome::First);
        SingleInstance elsewhere(m_dir.path(), m_key + QStringLiteral("-other-display"));
        QCOMPARE(elsewhere.claim(), SingleInstance::Outcome::First);
    }

    void theLockIsFreedWhenTheGameEnds()
    {
        {
            SingleInstance first(m_dir.path(), m_key);
            QCOMPARE(first.claim(), SingleInstance::Outcome::First);
        }
        SingleInstance next(m_dir.path(), m_key);
        QCOMPARE(next.claim(), SingleInstance::Outcome::First);
    }

    // A crashed game leaves its lock file (here with what an older game wrote
    // in it) and its socket file; neither blocks a start.
    void staleLockAndSocketAreTakenOver()
    {
        QFile lockFile(path(QStringLiteral(".lock")));
        QVERIFY(lockFile.open(QIODevice::WriteOnly));
        lockFile.write("12345\nkletomir\nlocalhost\n");
        lockFile.close();
        QFile socketFile(path(QStringLiteral(".socket")));
        QVERIFY(socketFile.open(QIODevice::WriteOnly));
        socketFile.close();
        GameThread next(m_dir.path(), m_key);
        QVERIFY(next.startGame());
        SingleInstance later(m_dir.path(), m_key);
        QCOMPARE(later.claim(), SingleInstance::Outcome::HandedOver);
        QTRY_COMPARE(next.activations(), 1);
    }

    // The lock of a game that was killed goes with its process.
    void aKilledGamesLockIsTakenOver()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("flock")).isEmpty())
            QSKIP("no flock program (util-linux) to hold the lock in another process");
        // The shell locks the file and becomes `cat`, which holds the lock until
        // it is killed (or its input ends, should this test stop midway).
        QProcess holder;
        holder.start(QStringLiteral("sh"),
            { QStringLiteral("-c"), QStringLiteral("exec 9>>\"$0\" && flock -n 9 && echo locked && exec cat"),
                path(QStringLiteral(".lock")) });
        while (!holder.canReadLine())
            QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readLine(), QByteArray("locked\n"));
        const int fd = ::open(QFile::encodeName(path(QStringLiteral(".lock"))).constData(), O_RDWR | O_CLOEXEC);
        QVERIFY(fd >= 0);
        const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        ::close(fd);
        QVERIFY2(held, "the other process does not hold the lock");
        holder.kill();
        QVERIFY(holder.waitForFinished(10000));
        SingleInstance next(m_dir.path(), m_key);
        QCOMPARE(next.claim(), SingleInstance::Outcome::First);
    }

    void strangersOnTheSocketAreIgnored_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("a line that is no request") << QByteArray("hello\n");
        QTest::newRow("a request after another line") << QByteArray("hello\nactivate\n");
        QTest::newRow("more than a request without a line") << QByteArray(4096, 'x');
    }

    void strangersOnTheSocketAreIgnored()
    {
        QFETCH(QByteArray, sent);
        SingleInstance first(m_dir.path(), m_key);
        QCOMPARE(first.claim(), SingleInstance::Outcome::First);
        QSignalSpy asked(&first, &SingleInstance::activationRequested);
        const int stranger = connectStranger();
        QVERIFY(stranger >= 0);
        QCOMPARE(::send(stranger, sent.constData(), size_t(sent.size()), MSG_NOSIGNAL), sent.size());
        QTRY_VERIFY(cutOff(stranger));
        ::close(stranger);
        QCOMPARE(asked.count(), 0);
    }

    // Connections that say nothing are let go past a few, oldest first: they
    // neither pile up nor keep a later start out.
    void silentConnectionsNeverKeepALaterStartOut()
    {
        GameThread first(m_dir.path(), m_key);
        QVERIFY(first.startGame());
        std::vector<int> strangers;
        for (int i = 0; i < 20; ++i) {
            strangers.push_back(connectStranger());
            QVERIFY(strangers.back() >= 0);
        }
        QTRY_VERIFY(cutOff(strangers.front()));
        QVERIFY(!cutOff(strangers.back()));
        SingleInstance later(m_dir.path(), m_key);
        QCOMPARE(later.claim(), SingleInstance::Outcome::HandedOver);
        QTRY_COMPARE(first.activations(), 1);
        for (const int fd : strangers)
            ::close(fd);
    }

    void unusableFolderStartsAlone_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("exists");
        QTest::newRow("no such folder") << QStringLiteral("missing/folder") << false;
        // The socket's address holds about a hundred bytes of path.
        QTest::newRow("socket path too long") << QString(120, QLatin1Char('x')) << true;
    }

    // No lock or no socket to be had: the game still starts, on its own, and
    // leaves nothing behind (nor anything at a path cut short).
    void unusableFolderStartsAlone()
    {
        QFETCH(QString, folder);
        QFETCH(bool, exists);
        QTemporaryDir dir;
        folder = dir.path() + QLatin1Char('/') + folder;
        if (exists)
            QVERIFY(QDir().mkpath(folder));
        {
            SingleInstance nowhere(folder, m_key);
            QCOMPARE(nowhere.claim(), SingleInstance::Outcome::Alone);
        }
        QStringList left;
        for (QDirIterator it(dir.path(), QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
             it.hasNext();)
            left << it.next();
        QCOMPARE(left, QStringList());
    }

    // Connections that come and go in numbers never keep the game from its event
    // loop, and leave nothing behind.
    void aFloodOfConnectionsIsTakenAFewAtATime()
    {
        SingleInstance first(m_dir.path(), m_key);
        QCOMPARE(first.claim(), SingleInstance::Outcome::First);
        const int before = openDescriptors();
        std::vector<int> strangers;
        for (int i = 0; i < 200; ++i) {
            strangers.push_back(connectStranger());
            QVERIFY(strangers.back() >= 0);
            QCOMPARE(::send(strangers.back(), "x\n", 2, MSG_NOSIGNAL), 2);
        }
        // One turn of the event loop takes only a few from the queue.
        QCoreApplication::processEvents();
        const auto cut = std::count_if(strangers.begin(), strangers.end(), [](int fd) { return cutOff(fd); });
        QVERIFY2(cut > 0 && cut <= SingleInstance::AcceptsPerWakeUp, QByteArray::number(qint64(cut)).constData());
        QTRY_VERIFY(std::all_of(strangers.begin(), strangers.end(), [](int fd) { return cutOff(fd); }));
        for (const int fd : strangers)
            ::close(fd);
        // Thousands that connect and close at once cost nothing that stays.
        for (int i = 0; i < 3000; ++i) {
            const int fd = connectStranger();
            QVERIFY(fd >= 0);
            ::close(fd);
            if (i % 500 == 0)
                QCoreApplication::processEvents();
        }
        // And it still answers a request at once.
        QSignalSpy asked(&first, &SingleInstance::activationRequested);
        const int request = connectStranger();
        QVERIFY(request >= 0);
        QCOMPARE(::send(request, "activate\n", 9, MSG_NOSIGNAL), 9);
        QByteArray answer;
        QTRY_VERIFY([&] {
            char buffer[8];
            const ssize_t got = ::recv(request, buffer, sizeof buffer, MSG_DONTWAIT);
            if (got > 0)
                answer.append(buffer, got);
            return got == 0;
        }());
        QCOMPARE(answer, QByteArray("ok\n"));
        ::close(request);
        QTRY_COMPARE(asked.count(), 1);
        QTRY_COMPARE(openDescriptors(), before);
        QCOMPARE(first.findChildren<QSocketNotifier*>().size(), 1);
    }

    // Requests that come close together bring the game to the front once.
    void requestsCloseTogetherActivateOnce()
    {
        SingleInstance first(m_dir.path(), m_key);
        QCOMPARE(first.claim(), SingleInstance::Outcome::First);
        QSignalSpy asked(&first, &SingleInstance::activationRequested);
        for (int i = 0; i < 20; ++i) {
            const int stranger = connectStranger();
            QVERIFY(stranger >= 0);
            QCOMPARE(::send(stranger, "activate\n", 9, MSG_NOSIGNAL), 9);
            ::close(stranger);
        }
        QTRY_COMPARE(asked.count(), 1);
        QTest::qWait(2 * SingleInstance::ActivationSpacingMs);
        QVERIFY(asked.count() <= 2);
    }

    // A game that holds the lock and takes no connection (stopped, or hanging):
    // a later start waits about a second for its answer, then runs on its own.
    void aGameThatDoesNotAnswerIsNotWaitedFor()
    {
        const QByteArray lockPath = QFile::encodeName(path(QStringLiteral(".lock")));
        const int lock = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(lock >= 0);
        QCOMPARE(::flock(lock, LOCK_EX | LOCK_NB), 0);
        const QByteArray socketPath = QFile::encodeName(path(QStringLiteral(".socket")));
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
        const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        QCOMPARE(::bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        QCOMPARE(::listen(server, 16), 0);
        QElapsedTimer waited;
        waited.start();
        {
            SingleInstance later(m_dir.path(), m_key);
            QCOMPARE(later.claim(), SingleInstance::Outcome::Alone);
        }
        QVERIFY2(waited.elapsed() >= SingleInstance::AnswerTimeoutMs / 2 && waited.elapsed() < 10000,
            QByteArray::number(waited.elapsed()).constData());
        ::close(server);
        ::close(lock);
    }

    // A running game whose queue of connections is full (or that is busy for a
    // moment) still answers a later start, which does not become a second game.
    void aFullQueueStillHandsOver()
    {
        // Enough descriptors to fill the queue.
        rlimit files {};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &files), 0);
        if (files.rlim_max != RLIM_INFINITY && files.rlim_max < 10000)
            QSKIP("too few descriptors allowed to fill the socket's queue");
        const rlimit before = files;
        files.rlim_cur = files.rlim_max == RLIM_INFINITY ? 10000 : std::min<rlim_t>(files.rlim_max, 10000);
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &files), 0);
        const auto restore = qScopeGuard([before] { ::setrlimit(RLIMIT_NOFILE, &before); });
        GameThread game(m_dir.path(), m_key);
        QVERIFY(game.startGame());
        game.hold();
        std::vector<int> strangers;
        const QByteArray socketPath = QFile::encodeName(path(QStringLiteral(".socket")));
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
        for (;;) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
                QCOMPARE(errno, EAGAIN);
                ::close(fd);
                break;
            }
            strangers.push_back(fd);
            QVERIFY(strangers.size() < 100000);
        }
        // The game gets back to its event loop while the later start waits.
        const std::unique_ptr<QThread> releaser(QThread::create([&game] {
            QThread::msleep(100);
            game.release();
        }));
        releaser->start();
        SingleInstance later(m_dir.path(), m_key);
        QCOMPARE(later.claim(), SingleInstance::Outcome::HandedOver);
        releaser->wait();
        QTRY_COMPARE(game.activations(), 1);
        for (const int fd : strangers)
            ::close(fd);
    }

    void runtimeFolderIsPrivate_data()
    {
        QTest::addColumn<QString>("session"); // relative to a temporary folder; "" for none
        QTest::addColumn<int>("sessionMode");
        QTest::addColumn<QString>("ownBefore"); // "", "folder 0755", "file", "link"
        QTest::addColumn<bool>("sessionTaken");
        QTest::addColumn<bool>("ownTaken");
        QTest::newRow("the session's private folder") << "run" << 0700 << "" << true << false;
        QTest::newRow("no session folder: one of the game's own") << "" << 0 << "" << false << true;
        QTest::newRow("a session folder others may enter") << "run" << 0755 << "" << false << true;
        QTest::newRow("a relative session folder") << "relative" << 0700 << "" << false << true;
        QTest::newRow("the game's own folder made private again") << "" << 0 << "folder 0755" << false << true;
        QTest::newRow("a file where the game's folder goes") << "" << 0 << "file" << false << false;
        QTest::newRow("a link where the game's folder goes") << "" << 0 << "link" << false << false;
    }

    // The lock and the socket go in a folder nobody else may enter, or nowhere
    // (never in the root folder).
    void runtimeFolderIsPrivate()
    {
        QFETCH(QString, session);
        QFETCH(int, sessionMode);
        QFETCH(QString, ownBefore);
        QFETCH(bool, sessionTaken);
        QFETCH(bool, ownTaken);
        QTemporaryDir places;
        QString sessionFolder;
        if (session == QLatin1String("relative")) {
            sessionFolder = QStringLiteral("run");
        } else if (!session.isEmpty()) {
            sessionFolder = places.filePath(session);
            QVERIFY(QDir().mkpath(sessionFolder));
            QCOMPARE(::chmod(QFile::encodeName(sessionFolder).constData(), mode_t(sessionMode)), 0);
        }
        const QString temporary = places.filePath(QStringLiteral("tmp"));
        QVERIFY(QDir().mkpath(temporary));
        const QString own = temporary + QStringLiteral("/kletomir-") + QString::number(::getuid());
        const QByteArray ownPath = QFile::encodeName(own);
        if (ownBefore == QLatin1String("folder 0755")) {
            QCOMPARE(::mkdir(ownPath.constData(), 0755), 0);
            QCOMPARE(::chmod(ownPath.constData(), 0755), 0);
        } else if (ownBefore == QLatin1String("file")) {
            QFile file(own);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (ownBefore == QLatin1String("link")) {
            const QString target = places.filePath(QStringLiteral("elsewhere"));
            QCOMPARE(::mkdir(QFile::encodeName(target).constData(), 0700), 0);
            QCOMPARE(::symlink(QFile::encodeName(target).constData(), ownPath.constData()), 0);
        }
        QString problem;
        const QString folder = SingleInstance::runtimeFolder(sessionFolder, temporary, &problem);
        if (sessionTaken) {
            QCOMPARE(folder, sessionFolder);
        } else if (ownTaken) {
            QCOMPARE(folder, own);
            struct stat info {
            };
            QCOMPARE(::lstat(ownPath.constData(), &info), 0);
            QVERIFY(S_ISDIR(info.st_mode));
            QCOMPARE(info.st_mode & 0777, mode_t(0700));
        } else {
            QCOMPARE(folder, QString());
            QVERIFY2(problem.contains(own), qPrintable(problem));
        }
    }

    void x11DisplayOfPeer_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<QByteArray>("where"); // a socket's path ("@" for the abstract namespace) or "host port"
        QTest::addColumn<QByteArray>("display");
        QTest::newRow("the local socket") << int(AF_UNIX) << QByteArray("/tmp/.X11-unix/X0") << QByteArray(":0");
        // ":210" and "unix:210" both reach one of these two.
        QTest::newRow("the local socket of :210")
            << int(AF_UNIX) << QByteArray("/tmp/.X11-unix/X210") << QByteArray(":210");
        QTest::newRow("the abstract socket of :210")
            << int(AF_UNIX) << QByteArray("@/tmp/.X11-unix/X210") << QByteArray(":210");
        QTest::newRow("TCP over IPv4") << int(AF_INET) << QByteArray("127.0.0.1 6010") << QByteArray("127.0.0.1:10");
        QTest::newRow("TCP over IPv6") << int(AF_INET6) << QByteArray("::1 6001") << QByteArray("[::1]:1");
        QTest::newRow("a port below the X servers'") << int(AF_INET) << QByteArray("10.0.0.1 22") << QByteArray();
        QTest::newRow("another socket") << int(AF_UNIX) << QByteArray("/run/user/1000/bus") << QByteArray();
        QTest::newRow("a number with a leading zero")
            << int(AF_UNIX) << QByteArray("/tmp/.X11-unix/X01") << QByteArray();
        QTest::newRow("no number") << int(AF_UNIX) << QByteArray("/tmp/.X11-unix/X") << QByteArray();
    }

    void x11DisplayOfPeer()
    {
        QFETCH(int, family);
        QFETCH(QByteArray, where);
        QFETCH(QByteArray, display);
        sockaddr_storage storage {};
        socklen_t length = 0;
        if (family == AF_UNIX) {
            auto* local = reinterpret_cast<sockaddr_un*>(&storage);
            local->sun_family = AF_UNIX;
            const bool abstract = where.startsWith('@');
            const QByteArray name = abstract ? '\0' + where.mid(1) : where;
            std::memcpy(local->sun_path, name.constData(), size_t(name.size()));
            // The kernel gives a file's path with its zero byte, an abstract name without.
            length = socklen_t(offsetof(sockaddr_un, sun_path) + size_t(name.size()) + (abstract ? 0 : 1));
        } else {
            const QList<QByteArray> parts = where.split(' ');
            if (family == AF_INET) {
                auto* ip = reinterpret_cast<sockaddr_in*>(&storage);
                ip->sin_family = AF_INET;
                QCOMPARE(::inet_pton(AF_INET, parts[0].constData(), &ip->sin_addr), 1);
                ip->sin_port = htons(quint16(parts[1].toInt()));
                length = sizeof(sockaddr_in);
            } else {
                auto* ip = reinterpret_cast<sockaddr_in6*>(&storage);
                ip->sin6_family = AF_INET6;
                QCOMPARE(::inet_pton(AF_INET6, parts[0].constData(), &ip->sin6_addr), 1);
                ip->sin6_port = htons(quint16(parts[1].toInt()));
                length = sizeof(sockaddr_in6);
            }
        }
        QCOMPARE(SingleInstance::x11DisplayOfPeer(reinterpret_cast<const sockaddr*>(&storage), length), display);
    }

    // The offscreen platform has no desktop to share: no check is made there.
    void noDesktopNoKey()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
        QVERIFY(SingleInstance::desktopKey().isEmpty());
    }
};

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
