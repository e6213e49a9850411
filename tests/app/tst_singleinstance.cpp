#include "singleinstance.h"

#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

class TestSingleInstance : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    const QString m_key = QStringLiteral("kletomir-test");

    // A lock file as a game that was killed leaves it: its process is gone.
    void leaveStaleLock()
    {
        QProcess gone;
        gone.start(QStringLiteral("true"), {});
        QVERIFY(gone.waitForStarted());
        const qint64 pid = gone.processId();
        QVERIFY(gone.waitForFinished());
        QFile lock(m_dir.path() + QLatin1Char('/') + m_key + QStringLiteral(".lock"));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(QByteArray::number(pid) + '\n' + QCoreApplication::applicationName().toUtf8() + '\n'
            + QSysInfo::machineHostName().toUtf8() + '\n');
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

    // A crashed game leaves its lock and its socket file; neither blocks a start.
    void staleLockAndSocketAreTakenOver()
    {
        leaveStaleLock();
        QFile socketFile(m_dir.path() + QLatin1Char('/') + m_key + QStringLiteral(".socket"));
        QVERIFY(socketFile.open(QIODevice::WriteOnly));
        socketFile.close();
        SingleInstance next(m_dir.path(), m_key);
        QCOMPARE(next.claim(), SingleInstance::Outcome::First);
        QSignalSpy asked(&next, &SingleInstance::activationRequested);
        SingleInstance later(m_dir.path(), m_key);
        QCOMPARE(later.claim(), SingleInstance::Outcome::HandedOver);
        QTRY_COMPARE(asked.count(), 1);
    }

    void strangersOnTheSocketAreIgnored()
    {
        SingleInstance first(m_dir.path(), m_key);
        QCOMPARE(first.claim(), SingleInstance::Outcome::First);
        QSignalSpy asked(&first, &SingleInstance::activationRequested);
        QLocalSocket stranger;
        stranger.connectToServer(m_dir.path() + QLatin1Char('/') + m_key + QStringLiteral(".socket"));
        QVERIFY(stranger.waitForConnected(5000));
        stranger.write(QByteArray("hello\n") + QByteArray(4096, 'x'));
        QVERIFY(stranger.waitForBytesWritten(5000));
        QTRY_COMPARE(stranger.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(asked.count(), 0);
    }

    // No writable folder: the game still starts, on its own.
    void unusableFolderStartsAlone()
    {
        SingleInstance nowhere(m_dir.path() + QStringLiteral("/missing/folder"), m_key);
        QCOMPARE(nowhere.claim(), SingleInstance::Outcome::Alone);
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
