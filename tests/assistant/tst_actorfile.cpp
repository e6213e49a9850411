#include "actorfile.h"
#include "testlibrary.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace
{

const QString NotFound = QStringLiteral("File not found");
const QString NotValid = QStringLiteral("File is not a valid actor library");

// Offsets of the sections of the sample library, as the file layout has them.
struct Layout {
    QVector<int> frameStarts;
    int animationsStart = 0;
    QVector<int> animationStarts;
};

Layout layoutOf(const Actor& actor)
{
    Layout layout;
    int at = actorfile::HeaderSize;
    for (const QByteArray& frame : actor.frames) {
        layout.frameStarts.append(at);
        at += 4 + int(frame.size());
    }
    layout.animationsStart = at;
    for (const ActorAnimation& a : actor.animations) {
        layout.animationStarts.append(at);
        at += 2 + 1 + int(a.name.toUtf8().size()) + 2 + 4 * int(a.steps.size());
    }
    return layout;
}

QByteArray withU16(QByteArray bytes, int offset, quint16 value)
{
    qToLittleEndian<quint16>(value, bytes.data() + offset);
    return bytes;
}

QByteArray withU32(QByteArray bytes, int offset, quint32 value)
{
    qToLittleEndian<quint32>(value, bytes.data() + offset);
    return bytes;
}

}

class TestActorFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write the test file");
        return path;
    }

private Q_SLOTS:
    void validLibraryRoundTrips()
    {
        const Actor sample = testlibrary::sample();
        const QString path = write(QStringLiteral("good.aal"), actorfile::serialize(sample));
        Actor read;
        QCOMPARE(actorfile::read(path, &read), actorfile::Status::Ok);
        QCOMPARE(read.width, sample.width);
        QCOMPARE(read.height, sample.height);
        QCOMPARE(read.frames, sample.frames);
        QCOMPARE(read.showAnimation, 0);
        QCOMPARE(read.hideAnimation, 1);
        QCOMPARE(read.idleAnimation, 2);
        QCOMPARE(read.animations.size(), sample.animations.size());
        for (int i = 0; i < sample.animations.size(); ++i) {
            QCOMPARE(read.animations[i].name, sample.animations[i].name);
            QCOMPARE(read.animations[i].kind, sample.animations[i].kind);
            QCOMPARE(read.animations[i].steps.size(), sample.animations[i].steps.size());
            for (int s = 0; s < sample.animations[i].steps.size(); ++s) {
                QCOMPARE(read.animations[i].steps[s].frame, sample.animations[i].steps[s].frame);
                QCOMPARE(read.animations[i].steps[s].durationMs, sample.animations[i].steps[s].durationMs);
            }
        }
        const QImage frame = actorfile::decodeFrame(read.frames[1], read.width, read.height);
        QCOMPARE(frame.pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(frame.pixelColor(testlibrary::Side - 1, 0).alpha(), 0);
        QCOMPARE(actorfile::serialize(read), actorfile::serialize(sample));
    }

    void libraryWithoutRolesReads()
    {
        Actor actor = testlibrary::sample();
        actor.showAnimation = actor.hideAnimation = actor.idleAnimation = -1;
        Actor read;
        QCOMPARE(actorfile::parse(actorfile::serialize(actor), &read), actorfile::Status::Ok);
        QCOMPARE(read.showAnimation, -1);
        QCOMPARE(read.idleAnimation, -1);
    }

    void damagedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("reason");

        const Actor sample = testlibrary::sample();
        const QByteArray good = actorfile::serialize(sample);
        const Layout layout = layoutOf(sample);
        const int lastAnimation = layout.animationStarts.last();

        QTest::newRow("missing") << QByteArray() << false << NotFound;
        QTest::newRow("empty") << QByteArray() << true << NotValid;
        QTest::newRow("wrong magic") << QByteArray("ACTORLIX").append(good.mid(8)) << true << NotValid;
        QTest::newRow("a picture, not a library")
            << testlibrary::png(testlibrary::frameImage(Qt::green)) << true << NotValid;
        QTest::newRow("wrong version") << withU16(good, 8, 2) << true << NotValid;
        QTest::newRow("version zero") << withU16(good, 8, 0) << true << NotValid;

        QTest::newRow("cut inside the magic") << good.left(5) << true << NotValid;
        QTest::newRow("cut after the magic") << good.left(8) << true << NotValid;
        QTest::newRow("cut inside the header") << good.left(15) << true << NotValid;
        QTest::newRow("cut after the header") << good.left(actorfile::HeaderSize) << true << NotValid;
        QTest::newRow("cut inside a frame length") << good.left(layout.frameStarts[0] + 2) << true << NotValid;
        QTest::newRow("cut after a frame length") << good.left(layout.frameStarts[0] + 4) << true << NotValid;
        QTest::newRow("cut inside a frame") << good.left(layout.frameStarts[1] - 10) << true << NotValid;
        QTest::newRow("cut after the first frame") << good.left(layout.frameStarts[1]) << true << NotValid;
        QTest::newRow("cut after the frames") << good.left(layout.animationsStart) << true << NotValid;
        QTest::newRow("cut inside an animation header") << good.left(layout.animationsStart + 3) << true << NotValid;
        QTest::newRow("cut after the first animation") << good.left(layout.animationStarts[1]) << true << NotValid;
        QTest::newRow("cut before the last animation") << good.left(lastAnimation) << true << NotValid;
        QTest::newRow("last byte missing") << good.left(good.size() - 1) << true << NotValid;
        QTest::newRow("bytes after the end") << QByteArray(good).append('\0') << true << NotValid;

        QTest::newRow("zero width") << withU16(good, 10, 0) << true << NotValid;
        QTest::newRow("width beyond the limit") << withU16(good, 10, 60000) << true << NotValid;
        QTest::newRow("frame count larger than the file") << withU16(good, 14, 1000) << true << NotValid;
        QTest::newRow("frame count at its maximum") << withU16(good, 14, 0xFFFF) << true << NotValid;
        QTest::newRow("no frames") << withU16(good, 14, 0) << true << NotValid;
        QTest::newRow("animation count larger than the file") << withU16(good, 16, 255) << true << NotValid;
        QTest::newRow("no animations") << withU16(good, 16, 0) << true << NotValid;
        QTest::newRow("idle role names a missing animation") << withU16(good, 22, 8) << true << NotValid;
        QTest::newRow("frame length larger than the file")
            << withU32(good, layout.frameStarts[0], 0xFFFFFFF0u) << true << NotValid;
        QTest::newRow("frame length one past the file")
            << withU32(good, layout.frameStarts.last(), quint32(good.size() - layout.frameStarts.last() - 3)) << true
            << NotValid;
        QTest::newRow("step count larger than the file")
            << withU16(good, lastAnimation + 2 + 1 + 6, 0xFFFF) << true << NotValid;
        QTest::newRow("animation without steps") << withU16(good, lastAnimation + 2 + 1 + 6, 0) << true << NotValid;

        QByteArray garbled = good;
        // Inside the first frame's picture data, past the PNG signature and header.
        for (int i = layout.frameStarts[0] + 4 + 40; i < layout.frameStarts[1] - 12; ++i)
            garbled[i] = char(0x5a);
        QTest::newRow("image that does not decode") << garbled << true << NotValid;

        Actor notPng = sample;
        notPng.frames[2] = QByteArray(64, 'x');
        QTest::newRow("frame that is no PNG") << actorfile::serialize(notPng) << true << NotValid;

        Actor otherSize = sample;
        otherSize.frames[0] = testlibrary::png(testlibrary::frameImage(Qt::green, 16, 8));
        QTest::newRow("frame of another size") << actorfile::serialize(otherSize) << true << NotValid;

        Actor huge = sample;
        huge.frames[0] = testlibrary::png(QImage(4000, 4000, QImage::Format_Mono));
        QTest::newRow("frame claiming a huge picture") << actorfile::serialize(huge) << true << NotValid;

        Actor missingFrame = sample;
        missingFrame.animations[4].steps[0].frame = int(sample.frames.size());
        QTest::newRow("animation naming a missing frame") << actorfile::serialize(missingFrame) << true << NotValid;

        Actor zeroDuration = sample;
        zeroDuration.animations[3].steps[1].durationMs = 0;
        QTest::newRow("step without duration") << actorfile::serialize(zeroDuration) << true << NotValid;
    }

    void damagedFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, exists);
        QFETCH(QString, reason);

        const QString path = m_dir.filePath(QStringLiteral("rana.aal"));
        QFile::remove(path);
        if (exists)
            write(QStringLiteral("rana.aal"), bytes);
        Actor actor;
        actor.width = 77;
        const actorfile::Status status = actorfile::read(path, &actor);
        QVERIFY(status != actorfile::Status::Ok);
        QCOMPARE(actorfile::failureMessage(path, status), path + QLatin1Char('\n') + reason);
        QCOMPARE(actor.width, 77);
    }

    void notAFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("folder.aal"));
        QVERIFY(QDir().mkpath(path));
        Actor actor;
        const actorfile::Status status = actorfile::read(path, &actor);
        QCOMPARE(actorfile::failureMessage(path, status), path + QLatin1Char('\n') + NotValid);
    }

    void messageCarriesTheFullPath()
    {
        const QString start = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir.path()));
        const QString message = actorfile::failureMessage(QStringLiteral("nothing.aal"), actorfile::Status::NotFound);
        QDir::setCurrent(start);
        QCOMPARE(message, m_dir.filePath(QStringLiteral("nothing.aal")) + QLatin1Char('\n') + NotFound);
    }

    // Every cut of a valid library is refused, and none of them crashes.
    void everyTruncationIsRefused()
    {
        const QByteArray good = actorfile::serialize(testlibrary::sample());
        for (int length = 0; length < good.size(); ++length) {
            Actor actor;
            QCOMPARE(actorfile::parse(good.left(length), &actor), actorfile::Status::Invalid);
        }
    }
};

QTEST_GUILESS_MAIN(TestActorFile)
#include "tst_actorfile.moc"
