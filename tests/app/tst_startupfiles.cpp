// The background and the frog's library read ahead on a thread, as the game's
// start does while its application object is built: what is read ahead is what
// reading them at once gives, picture, library and failure alike, and it is
// never handed to a menu of another folder.
#include "actorfile.h"
#include "bitmapfile.h"
#include "characterwindow.h"
#include "densebackground.h"
#include "images.h"
#include "startupfiles.h"
#include "testlibrary.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

// The contents of a file to write, or none at all.
struct FileContent {
    bool exists = true;
    QByteArray bytes;
};

FileContent absent()
{
    return { false, {} };
}

FileContent content(const QByteArray& bytes)
{
    return { true, bytes };
}

void put(const QString& path, const FileContent& file)
{
    QFile::remove(path);
    if (!file.exists)
        return;
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(file.bytes) != file.bytes.size())
        qFatal("cannot write the test file");
}

}

Q_DECLARE_METATYPE(FileContent)

class TestStartupFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir m_work;
    QTemporaryDir m_program;
    QString m_startDir;

    QString work() const { return m_work.path(); }
    QString program() const { return m_program.path(); }

private Q_SLOTS:
    void initTestCase()
    {
        m_startDir = QDir::currentPath();
        QVERIFY(QDir::setCurrent(work()));
    }

    void cleanupTestCase()
    {
        startupfiles::drop();
        QDir::setCurrent(m_startDir);
    }

    void readAheadIsWhatAReadGives_data()
    {
        QTest::addColumn<FileContent>("background");
        QTest::addColumn<FileContent>("library");

        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(qRgb(60, 140, 90));
        const QByteArray bmp = bmpOf(picture);
        const Actor sample = testlibrary::sample();
        const QByteArray library = actorfile::serialize(sample);
        // Right by its checksum, the first picture does not decode: only
        // decoding it, which the thread leaves for after the application is made, finds that.
        Actor undecodable = sample;
        for (int i = 40; i < undecodable.frames[0].size() - 12; ++i)
            undecodable.frames[0][i] = char(0x5a);

        QTest::newRow("both good") << content(bmp) << content(library);
        QTest::newRow("empty background") << content({}) << content(library);
        QTest::newRow("no background") << absent() << content(library);
        QTest::newRow("background that is no bitmap") << content("PK\x03\x04 not a bitmap at all") << content(library);
        QTest::newRow("background cut short") << content(bmp.left(bmp.size() / 2)) << content(library);
        QTest::newRow("no library") << content(bmp) << absent();
        QTest::newRow("library cut short") << content(bmp) << content(library.left(library.size() - 1));
        QTest::newRow("library whose first picture does not decode")
            << content(bmp) << content(actorfile::serialize(undecodable));
        QTest::newRow("library without pictures at twice the size")
            << content(bmp) << content(actorfile::serialize(testlibrary::sampleVersion1()));
        QTest::newRow("neither") << absent() << absent();
    }

    void readAheadIsWhatAReadGives()
    {
        QFETCH(FileContent, background);
        QFETCH(FileContent, library);
        put(QDir(work()).filePath(u"bg.dat"_qs), background);
        const QString libraryPath = QDir(program()).filePath(u"rana.aal"_qs);
        put(libraryPath, library);

        startupfiles::start(program());
        std::optional<startupfiles::Files> ahead = startupfiles::take(work(), program());
        QVERIFY(ahead);
        // Taken once: a second menu reads for itself.
        QVERIFY(!startupfiles::take(work(), program()));

        const bitmapfile::Result now = bitmapfile::readInWorkingFolder(u"bg.dat"_qs);
        QCOMPARE(ahead->background.error, now.error);
        QCOMPARE(ahead->background.image, now.image);
        // On a dense screen the thread goes on to smooth the background for it.
        const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
        QCOMPARE(ahead->denseBackground.valid(), ratio != 1 && !now.image.isNull());
        if (ahead->denseBackground.valid()) {
            QCOMPARE(ahead->denseRatio, ratio);
            QCOMPARE(ahead->denseBackground.get(),
                densebackground::seeThrough(densebackground::forRatio(densebackground::opaque(now.image), ratio)));
        }

        // Read ahead without the pictures at twice the size, whichever the screens.
        Assistant::LibraryRead read = std::move(ahead->actorLibrary);
        const Assistant::LibraryRead nowRead = Assistant::readLibrary(libraryPath, actorfile::Pictures::Base);
        QCOMPARE(read.path, libraryPath);
        QCOMPARE(read.status, nowRead.status);
        QCOMPARE(read.actor != nullptr, nowRead.actor != nullptr);
        QVERIFY(!read.firstFramesUnchecked);
        if (read.actor) {
            QCOMPARE(read.pictures, actorfile::Pictures::Base);
            QCOMPARE(testlibrary::pictures(*read.actor), testlibrary::pictures(*nowRead.actor));
            QCOMPARE(testlibrary::pictures(*read.actor, true), testlibrary::pictures(*nowRead.actor, true));
            QCOMPARE(read.actor->libraryHas2x, nowRead.actor->libraryHas2x);
            QCOMPARE(actorfile::serialize(*read.actor), actorfile::serialize(*nowRead.actor));
        }

        // Taken by the character where a screen is dense (the test also runs
        // on one), the library has its larger pictures by the first frame shown.
        if (!read.actor)
            return;
        const bool dense = Assistant::anyDenseScreen();
        const bool larger = dense && read.actor->libraryHas2x;
        Assistant assistant;
        QVERIFY(assistant.setActorLibrary(std::move(read)));
        assistant.setFastShowHide(true);
        assistant.setVisible(true);
        QCOMPARE(assistant.characterWindow()->frame().devicePixelRatio(), dense ? 2.0 : 1.0);
        QCOMPARE(assistant.actor()->hasLargerPictures(), larger);
        if (larger) {
            const Assistant::LibraryRead whole = Assistant::readLibrary(libraryPath, actorfile::Pictures::All);
            QCOMPARE(testlibrary::pictures(*assistant.actor(), true), testlibrary::pictures(*whole.actor, true));
        }
    }

    // What was read in one folder is no menu's in another: the working folder
    // changed, or the program's folder is another.
    void otherFoldersGetNothing()
    {
        QTemporaryDir elsewhere;
        startupfiles::start(program());
        QVERIFY(!startupfiles::take(elsewhere.path(), program()));
        startupfiles::start(program());
        QVERIFY(!startupfiles::take(work(), elsewhere.path()));
        QVERIFY(!startupfiles::take(work(), program()));
    }

    // Dropped or replaced before the application is made known (a start that
    // hands over to a running game): the waiting thread is let go, nothing hangs.
    void droppedOrReplacedUntaken()
    {
        startupfiles::start(program());
        startupfiles::drop();
        QVERIFY(!startupfiles::take(work(), program()));
        startupfiles::start(program());
        startupfiles::start(program());
        QVERIFY(startupfiles::take(work(), program()));
        QVERIFY(!startupfiles::take(work(), program()));
        // Nothing read ahead at all.
        startupfiles::drop();
        QVERIFY(!startupfiles::take(work(), program()));
    }

    // The folder known before the application exists is the one it names.
    void programFolderIsTheApplications()
    {
        QCOMPARE(startupfiles::programFolder(), QCoreApplication::applicationDirPath());
    }
};

QTEST_MAIN(TestStartupFiles)
#include "tst_startupfiles.moc"
