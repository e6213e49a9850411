#include "singleinstance.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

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
        SingleInstance first(m_dir.path(), m_key);
        QCOMPARE(first.claim(), SingleInstance::Outcome::First);
        QSignalSpy asked(&first, &SingleInstance::activationRequested);
        {
            SingleInstance second(m_dir.path(), m_key);
            QCOMPARE(second.claim(), SingleInstance::Outcome::HandedOver);
        }
        QTRY_COMPARE(asked.count(), 1);
        // And again: the first one answers every later start.
        SingleInstance third(m_dir.path(), m_key);
        QCOMPARE(third.claim(), SingleInstance::Outcome::HandedOver);
        QTRY_COMPARE(asked.count(), 2);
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
        SingleInstance next(m_dir.path(), m_key);
        QCOMPARE(next.claim(), SingleInstance::Outcome::First);
        QSignalSpy asked(&next, &SingleInstance::activationRequested);
        SingleInstance later(m_dir.path(), m_key);
        QCOMPARE(later.claim(), SingleInstance::Outcome::HandedOver);
        QTRY_COMPARE(asked.count(), 1);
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
        SingleInstance first(m_dir.path(), m_key);
        QCOMPARE(first.claim(), SingleInstance::Outcome::First);
        QSignalSpy asked(&first, &SingleInstance::activationRequested);
        std::vector<int> strangers;
        for (int i = 0; i < 20; ++i) {
            strangers.push_back(connectStranger());
            QVERIFY(strangers.back() >= 0);
        }
        QTRY_VERIFY(cutOff(strangers.front()));
        QVERIFY(!cutOff(strangers.back()));
        SingleInstance later(m_dir.path(), m_key);
        QCOMPARE(later.claim(), SingleInstance::Outcome::HandedOver);
        QTRY_COMPARE(asked.count(), 1);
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

    // The offscreen platform has no desktop to share: no check is made there.
    void noDesktopNoKey()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
        QVERIFY(SingleInstance::desktopKey().isEmpty());
    }
};

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
