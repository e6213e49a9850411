// The game as an unlucky family (or a hostile file) might find it: bg.dat or
// rana.aal missing, empty, cut short, of another kind, absurdly large, a folder,
// unreadable, a FIFO, a link to a device; the working folder deleted or the root. The real
// executable is started for each; it must say what is wrong in its error box,
// paint its menu and end normally, with its memory bounded. The same damage is
// then given to a menu built here, which must still open and close both exercises.
#include "actorfile.h"
#include "criticalbox.h"
#include "frmMain.h"
#include "frmOne.h"
#include "frmTwo.h"
#include "images.h"
#include "testpaths.h"

#include <QApplication>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <zlib.h>

#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>

#if defined(__SANITIZE_ADDRESS__)
#define KLETOMIR_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KLETOMIR_UNDER_ASAN 1
#endif
#endif
#ifndef KLETOMIR_UNDER_ASAN
#define KLETOMIR_UNDER_ASAN 0
#endif

namespace
{

enum class Target { Background, Library };

enum class Damage {
    None,
    Missing,
    Empty,
    TooShort,
    Truncated,
    NotTheKind,
    Tiny,
    HugeHeader,
    HugeSparse,
    HugeFrame,
    Directory,
    Unreadable,
    Fifo,
    LinkToZero,
    LinkToNull,
};

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A bitmap file header and an info header for width x height at 24 bits, nothing more.
QByteArray bitmapHeader(qint32 width, qint32 height, quint32 fileSize)
{
    QByteArray h(54, '\0');
    auto put32 = [&h](int at, quint32 v) { qToLittleEndian(v, h.data() + at); };
    auto put16 = [&h](int at, quint16 v) { qToLittleEndian(v, h.data() + at); };
    h[0] = 'B';
    h[1] = 'M';
    put32(2, fileSize);
    put32(10, 54);
    put32(14, 40);
    put32(18, quint32(width));
    put32(22, quint32(height));
    put16(26, 1);
    put16(28, 24);
    return h;
}

// A PNG whose header, with a correct checksum, claims width x height pixels.
QByteArray pngClaiming(int width, int height)
{
    QImage one(1, 1, QImage::Format_ARGB32);
    one.fill(Qt::green);
    QByteArray png = pngOf(one);
    // Signature (8), IHDR length (4), "IHDR" (4), width, height, ... then the CRC
    // over "IHDR" and its 13 data bytes.
    qToBigEndian(quint32(width), png.data() + 16);
    qToBigEndian(quint32(height), png.data() + 20);
    const QByteArray checked = png.mid(12, 17);
    qToBigEndian(
        quint32(crc32(0, reinterpret_cast<const Bytef*>(checked.constData()), uInt(checked.size()))), png.data() + 29);
    return png;
}

// The heaviest character the format allows: 1024 frames of 512 x 512 with a
// checkerboard alpha (a mask of 131072 rectangles each), all the same picture so
// the file stays small, and an idle animation stepping through them at 1 ms.
QByteArray heaviestLibrary()
{
    QImage frame(512, 512, QImage::Format_ARGB32);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x)
            frame.setPixel(x, y, (x + y) % 2 ? qRgba(0, 160, 0, 255) : qRgba(0, 0, 0, 0));
    const QByteArray png = pngOf(frame);
    Actor actor;
    actor.width = 512;
    actor.height = 512;
    ActorAnimation idle;
    idle.name = u"idle"_qs;
    for (int i = 0; i < 1024; ++i) {
        actor.frames.append(png);
        idle.steps.append(ActorStep { i, 1 });
    }
    actor.animations.append(idle);
    actor.idleAnimation = 0;
    return actorfile::serialize(actor);
}

// A small but complete character: one frame, one animation.
QByteArray libraryOf(int width, int height, const QByteArray& frame)
{
    Actor actor;
    actor.width = width;
    actor.height = height;
    actor.frames.append(frame);
    ActorAnimation pose;
    pose.name = u"pose"_qs;
    pose.kind = 6;
    pose.steps.append(ActorStep { 0, 100 });
    actor.animations.append(pose);
    return actorfile::serialize(actor);
}

// Puts the damaged file at path; false when the damage cannot be made here.
bool damage(Target target, Damage kind, const QString& path, const QByteArray& intact)
{
    const bool bmp = target == Target::Background;
    switch (kind) {
    case Damage::None:
        return writeFile(path, intact);
    case Damage::Missing:
        return !QFile::exists(path);
    case Damage::Empty:
        return writeFile(path, {});
    case Damage::TooShort:
        return writeFile(path, intact.left(10));
    case Damage::Truncated:
        return writeFile(path, intact.left(intact.size() / 2));
    case Damage::NotTheKind:
        return writeFile(path, QByteArrayLiteral("<html><body>404 Not Found</body></html>\n"));
    case Damage::Tiny: {
        if (bmp) {
            QByteArray one = bitmapHeader(1, 1, 58);
            one.append("\xff\x00\x00\x00", 4);
            return writeFile(path, one);
        }
        QImage pixel(1, 1, QImage::Format_ARGB32);
        pixel.fill(Qt::red);
        return writeFile(path, libraryOf(1, 1, pngOf(pixel)));
    }
    case Damage::HugeHeader:
        if (bmp)
            return writeFile(path, bitmapHeader(10000, 10000, 54 + 30000u * 10000u) + QByteArray(64, '\0'));
        return writeFile(path, libraryOf(10000, 10000, pngClaiming(10000, 10000)));
    case Damage::HugeSparse: {
        // The full length of a 10000 x 10000 picture, as a hole: the reader must
        // not take it all in.
        const qint64 length = 54 + qint64(30000) * 10000;
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            && file.write(bitmapHeader(10000, 10000, quint32(length))) == 54 && file.resize(length);
    }
    case Damage::HugeFrame:
        return writeFile(path, libraryOf(32, 32, pngClaiming(10000, 10000)));
    case Damage::Directory:
        return QDir().mkpath(path);
    case Damage::Unreadable:
        if (!writeFile(path, intact) || !QFile::setPermissions(path, QFileDevice::WriteOwner))
            return false;
        return true;
    case Damage::Fifo:
        // No writer ever comes: opening it for reading would wait for ever.
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    case Damage::LinkToZero:
        return QFile::link(u"/dev/zero"_qs, path);
    case Damage::LinkToNull:
        return QFile::link(u"/dev/null"_qs, path);
    }
    return false;
}

// Whether this process can read a file it has no permission for (as root can).
bool permissionsStopReading(const QString& path)
{
    QFile file(path);
    return !file.open(QIODevice::ReadOnly);
}

QString rowMessage(Target target, Damage kind, const QString& path)
{
    if (target == Target::Background) {
        switch (kind) {
        case Damage::None:
        case Damage::Empty:
        case Damage::Tiny:
            return {};
        case Damage::Missing:
            return u"Cannot open file \"%1\". No such file or directory."_qs.arg(path);
        case Damage::Directory:
            return u"Cannot open file \"%1\". Is a directory."_qs.arg(path);
        case Damage::Unreadable:
            return u"Cannot open file \"%1\". Permission denied."_qs.arg(path);
        case Damage::Fifo:
        case Damage::LinkToZero:
        case Damage::LinkToNull:
            return u"Cannot open file \"%1\". It is not a regular file."_qs.arg(path);
        case Damage::TooShort:
            return u"Stream read error."_qs;
        case Damage::Truncated:
            return u"Bitmap image is truncated."_qs;
        case Damage::NotTheKind:
            return u"Bitmap image is not valid."_qs;
        case Damage::HugeHeader:
        case Damage::HugeSparse:
            // A closing parenthesis lies below the period: none is added.
            return u"Bitmap image is too large (10000 x 10000 pixels)"_qs;
        case Damage::HugeFrame:
            break;
        }
        return u"?"_qs;
    }
    switch (kind) {
    case Damage::None:
    case Damage::Tiny:
        return {};
    case Damage::Missing:
        return path + u"\nFile not found."_qs;
    default:
        return path + u"\nFile is not a valid actor library."_qs;
    }
}

// Gives back the owner's read permission taken by the Unreadable damage. Only a
// plain file is touched: chmod follows links, and a link may lead to /dev/zero.
void restoreReading(const QString& path)
{
    const QFileInfo info(path);
    if (info.isFile() && !info.isSymLink())
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

qint64 peakChildKiB()
{
    rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss;
}

}

Q_DECLARE_METATYPE(Target)
Q_DECLARE_METATYPE(Damage)

class TestDamagedInstall : public QObject
{
    Q_OBJECT

    QByteArray m_intactBackground;
    QByteArray m_intactLibrary;
    qint64 m_basePeakKiB = 0;
    QStringList m_boxes;

    struct Run {
        int exitCode = -1;
        bool crashed = true;
        QString errors;
        QString stderrText;
    };

    // Starts the game from workDir and waits for it to paint its menu and quit. Its
    // error boxes go to logFile, by default errors.log beside workDir.
    Run runGame(const QString& program, const QString& workDir, const QStringList& arguments = {},
        const QString& logFile = {}, const QStringList& environment = {})
    {
        const QString log = logFile.isEmpty() ? workDir + u"/../errors.log"_qs : logFile;
        QFile::remove(log);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"KLETOMIR_FIRST_PAINT"_qs, u"1"_qs);
        env.insert(u"KLETOMIR_ERRORBOX_LOG"_qs, log);
        for (const QString& setting : environment)
            env.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
        QProcess game;
        game.setProcessEnvironment(env);
        game.setWorkingDirectory(workDir);
        game.start(program, arguments);
        Run run;
        if (!game.waitForStarted(30000))
            return run;
        if (!game.waitForFinished(120000)) {
            game.kill();
            game.waitForFinished();
            run.stderrText = u"no end within two minutes"_qs;
            return run;
        }
        run.crashed = game.exitStatus() != QProcess::NormalExit;
        run.exitCode = game.exitCode();
        run.stderrText = QString::fromLocal8Bit(game.readAllStandardError());
        run.errors = QString::fromUtf8(readAll(log));
        return run;
    }

    void addRows()
    {
        QTest::addColumn<Target>("target");
        QTest::addColumn<Damage>("kind");
        const struct {
            const char* tag;
            Target target;
            Damage kind;
        } rows[] = {
            { "intact install", Target::Background, Damage::None },
            { "bg.dat missing", Target::Background, Damage::Missing },
            { "bg.dat empty: no failure", Target::Background, Damage::Empty },
            { "bg.dat shorter than a file header", Target::Background, Damage::TooShort },
            { "bg.dat cut in half", Target::Background, Damage::Truncated },
            { "bg.dat is a web page", Target::Background, Damage::NotTheKind },
            { "bg.dat of 1 x 1 pixel", Target::Background, Damage::Tiny },
            { "bg.dat header of 10000 x 10000", Target::Background, Damage::HugeHeader },
            { "bg.dat of 10000 x 10000 at full length", Target::Background, Damage::HugeSparse },
            { "bg.dat is a folder", Target::Background, Damage::Directory },
            { "bg.dat without read permission", Target::Background, Damage::Unreadable },
            { "bg.dat is a FIFO without a writer", Target::Background, Damage::Fifo },
            { "bg.dat links to /dev/zero", Target::Background, Damage::LinkToZero },
            { "bg.dat links to /dev/null", Target::Background, Damage::LinkToNull },
            { "rana.aal missing", Target::Library, Damage::Missing },
            { "rana.aal empty", Target::Library, Damage::Empty },
            { "rana.aal shorter than its header", Target::Library, Damage::TooShort },
            { "rana.aal cut in half", Target::Library, Damage::Truncated },
            { "rana.aal is a web page", Target::Library, Damage::NotTheKind },
            { "rana.aal of a 1 x 1 character", Target::Library, Damage::Tiny },
            { "rana.aal of a 10000 x 10000 character", Target::Library, Damage::HugeHeader },
            { "rana.aal frame claiming 10000 x 10000", Target::Library, Damage::HugeFrame },
            { "rana.aal is a folder", Target::Library, Damage::Directory },
            { "rana.aal without read permission", Target::Library, Damage::Unreadable },
            { "rana.aal is a FIFO without a writer", Target::Library, Damage::Fifo },
            { "rana.aal links to /dev/zero", Target::Library, Damage::LinkToZero },
        };
        for (const auto& row : rows)
            QTest::newRow(row.tag) << row.target << row.kind;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QApplication::setApplicationName(u"Клетомир"_qs);
        m_intactBackground = readAll(QStringLiteral(KLETOMIR_GAME_DIR "/bg.dat"));
        m_intactLibrary = readAll(QStringLiteral(KLETOMIR_GAME_DIR "/rana.aal"));
        QVERIFY2(m_intactBackground.size() > 1000, "the built bg.dat is missing");
        QVERIFY2(m_intactLibrary.size() > 1000, "the built rana.aal is missing");

        // The memory of an intact start, against which every damaged one is measured.
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(u"work"_qs));
        QVERIFY(writeFile(dir.path() + u"/work/bg.dat"_qs, m_intactBackground));
        const Run run = runGame(QStringLiteral(KLETOMIR_GAME), dir.path() + u"/work"_qs);
        QVERIFY2(!run.crashed && run.exitCode == 0, qPrintable(run.stderrText));
        m_basePeakKiB = peakChildKiB();
        qInfo("peak memory of an intact start: %lld KiB", m_basePeakKiB);

        criticalbox::setHandler([this](QWidget*, const QString& caption, const QString& text) {
            QCOMPARE(caption, u"Клетомир"_qs);
            m_boxes.append(text);
        });
    }

    void cleanupTestCase()
    {
        criticalbox::setHandler({});
        QFile::remove(QCoreApplication::applicationDirPath() + u"/rana.aal"_qs);
    }

    void gameStarts_data() { addRows(); }

    // The real executable, its library beside it and bg.dat in its working folder.
    void gameStarts()
    {
        QFETCH(Target, target);
        QFETCH(Damage, kind);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString root = QDir(dir.path()).canonicalPath();
        const QString work = root + u"/work"_qs;
        const QString bin = root + u"/bin"_qs;
        QVERIFY(QDir().mkpath(work));
        QVERIFY(QDir().mkpath(bin));
        const QString program = bin + u"/kletomir"_qs;
        QVERIFY(QFile::copy(QStringLiteral(KLETOMIR_GAME), program));

        const bool bmp = target == Target::Background;
        const QString damaged = bmp ? work + u"/bg.dat"_qs : bin + u"/rana.aal"_qs;
        QVERIFY(
            writeFile(bmp ? bin + u"/rana.aal"_qs : work + u"/bg.dat"_qs, bmp ? m_intactLibrary : m_intactBackground));
        QVERIFY2(damage(target, kind, damaged, bmp ? m_intactBackground : m_intactLibrary), "cannot make the damage");
        if (kind == Damage::Unreadable && !permissionsStopReading(damaged)) {
            QTest::qSkip("running with the right to read any file (root): permissions cannot stop the game here",
                __FILE__, __LINE__);
            return;
        }

        const Run run = runGame(program, work);
        restoreReading(damaged);
        QVERIFY2(!run.crashed, qPrintable(run.stderrText));
        QVERIFY2(run.exitCode == 0, qPrintable(run.stderrText));
        QVERIFY2(run.stderrText.contains(u"first-paint "_qs),
            qPrintable(u"the menu was never painted: "_qs + run.stderrText));
        // The files are read on a thread while the application object is made:
        // Qt must still take the program's first thread for its main thread.
        QVERIFY2(!run.stderrText.contains(u"not created in the main() thread"_qs), qPrintable(run.stderrText));
        const QString expected = rowMessage(target, kind, damaged);
        QCOMPARE(run.errors, expected.isEmpty() ? QString() : u"Клетомир: "_qs + expected + u'\n');

        // No damage may cost much more memory than the intact start did: a 10000 x
        // 10000 picture alone would take 400 MB.
        const qint64 peak = peakChildKiB();
        qInfo("peak memory so far: %lld KiB", peak);
        QVERIFY2(peak <= m_basePeakKiB + 32 * 1024,
            qPrintable(u"peak memory %1 KiB against %2 KiB intact"_qs.arg(peak).arg(m_basePeakKiB)));
    }

    void menuStaysUsable_data() { addRows(); }

    // The same damage given to a menu built in this process: its message, no
    // character after any failure, and both exercises open and close as usual.
    void menuStaysUsable()
    {
        QFETCH(Target, target);
        QFETCH(Damage, kind);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString work = QDir(dir.path()).canonicalPath();
        const QString library = QCoreApplication::applicationDirPath() + u"/rana.aal"_qs;
        restoreReading(library);
        QDir(library).removeRecursively();
        QFile::remove(library);

        const bool bmp = target == Target::Background;
        const QString damaged = bmp ? work + u"/bg.dat"_qs : library;
        QVERIFY(writeFile(bmp ? library : work + u"/bg.dat"_qs, bmp ? m_intactLibrary : m_intactBackground));
        QVERIFY2(damage(target, kind, damaged, bmp ? m_intactBackground : m_intactLibrary), "cannot make the damage");
        if (kind == Damage::Unreadable && !permissionsStopReading(damaged)) {
            QTest::qSkip("running with the right to read any file (root): permissions cannot stop the menu here",
                __FILE__, __LINE__);
            return;
        }

        const QString startDir = QDir::currentPath();
        QVERIFY(QDir::setCurrent(work));
        m_boxes.clear();
        auto menu = std::make_unique<TfMain>();
        QVERIFY(QDir::setCurrent(startDir));
        restoreReading(damaged);
        QDir(damaged).removeRecursively();

        const QString expected = rowMessage(target, kind, damaged);
        QCOMPARE(m_boxes, expected.isEmpty() ? QStringList() : QStringList { expected });
        QCOMPARE(menu->Level, 1);

        menu->show();
        QVERIFY(QTest::qWaitForWindowExposed(menu.get()));
        // The character appears with the menu, when its library was read.
        QCOMPARE(menu->Assistant.Visible(), expected.isEmpty());
        QTest::mouseClick(menu->btnOne(), Qt::LeftButton);
        QVERIFY(fOne);
        QVERIFY(fOne->isVisible());
        QVERIFY(!menu->isVisible());
        fOne->close();
        QTRY_VERIFY(!fOne);
        QVERIFY(menu->isVisible());

        QTest::mouseClick(menu->btnTwo(), Qt::LeftButton);
        QVERIFY(fTwo);
        QVERIFY(fTwo->isVisible());
        QVERIFY(!menu->isVisible());
        fTwo->close();
        QTRY_VERIFY(!fTwo);
        QVERIFY(menu->isVisible());
    }

    // A working folder deleted before the start: the game reads no /bg.dat in its
    // place, says the folder is gone and still shows its menu.
    void workingFolderDeleted()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString root = QDir(dir.path()).canonicalPath();
        QVERIFY(QDir().mkpath(root + u"/gone"_qs));
        // The shell enters the folder, deletes it and becomes the game there.
        const QStringList arguments { u"-c"_qs, u"cd \"$1\" && rmdir \"$1\" && exec \"$2\""_qs, u"sh"_qs,
            root + u"/gone"_qs, QStringLiteral(KLETOMIR_GAME) };
        const Run run = runGame(u"/bin/sh"_qs, root, arguments, root + u"/errors.log"_qs);
        QVERIFY2(!run.crashed && run.exitCode == 0, qPrintable(run.stderrText));
        QVERIFY2(run.stderrText.contains(u"first-paint "_qs), qPrintable(run.stderrText));
        QCOMPARE(run.errors, u"Клетомир: Cannot open file \"bg.dat\". The working folder no longer exists.\n"_qs);
    }

    // The heaviest library the format allows, playing as fast as its steps say:
    // the frames and masks kept stay within their budget of 64 MiB. The run lasts
    // 3 s after the first paint: long enough for an unbounded cache to pass the
    // bound many times over (a frame and its mask take 3 MiB), and a slower
    // machine can only make the figure smaller, never fail the test.
    void heaviestFrogStaysWithinItsBudget()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString root = QDir(dir.path()).canonicalPath();
        QVERIFY(QDir().mkpath(root + u"/work"_qs));
        QVERIFY(QDir().mkpath(root + u"/bin"_qs));
        const QString program = root + u"/bin/kletomir"_qs;
        QVERIFY(QFile::copy(QStringLiteral(KLETOMIR_GAME), program));
        const QByteArray library = heaviestLibrary();
        QVERIFY(library.size() < 4 * 1024 * 1024);
        QVERIFY(writeFile(root + u"/bin/rana.aal"_qs, library));
        QVERIFY(writeFile(root + u"/work/bg.dat"_qs, m_intactBackground));

        // Under AddressSanitizer freed memory is held back for a while: not here, where
        // what is measured is what the game keeps.
        const QString asan = qEnvironmentVariable("ASAN_OPTIONS");
        const Run run = runGame(program, root + u"/work"_qs, {}, {},
            { u"KLETOMIR_RUN_MS=3000"_qs,
                u"ASAN_OPTIONS="_qs + asan + (asan.isEmpty() ? u""_qs : u":"_qs) + u"quarantine_size_mb=0"_qs });
        QVERIFY2(!run.crashed && run.exitCode == 0, qPrintable(run.stderrText));
        QCOMPARE(run.errors, QString());
        const qint64 peak = peakChildKiB();
        qInfo("peak memory with the heaviest frog: %lld KiB, intact start %lld KiB", peak, m_basePeakKiB);
#if KLETOMIR_UNDER_ASAN
        // The sanitizer's allocator keeps what is freed for its own reuse: the figure is its, not the game's.
        QTest::qSkip("memory figures under AddressSanitizer are the sanitizer's; the game ran and ended normally",
            __FILE__, __LINE__);
        return;
#endif
        QVERIFY2(peak <= m_basePeakKiB + 64 * 1024,
            qPrintable(u"peak memory %1 KiB against %2 KiB intact"_qs.arg(peak).arg(m_basePeakKiB)));
    }

    void startsWithNoThreadToSpare_data()
    {
        QTest::addColumn<QString>("scale");
        QTest::newRow("ratio 1") << u"1"_qs;
        // The dense background is smoothed on a thread of its own, when there is one.
        QTest::newRow("ratio 2") << u"2"_qs;
    }

    // A system out of threads refuses every thread the start-up asks for (the font
    // warm-up, the files read ahead, the dense background, the icon, the frog's
    // larger pictures): the game does that work itself, paints its menu and ends
    // normally, with no message.
    void startsWithNoThreadToSpare()
    {
        QFETCH(QString, scale);
        if (KLETOMIR_UNDER_ASAN)
            return QTest::qSkip("under AddressSanitizer the sanitizer's own runtime must come first among the "
                                "preloaded libraries: the threads cannot be refused",
                __FILE__, __LINE__);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString work = QDir(dir.path()).canonicalPath() + u"/work"_qs;
        QVERIFY(QDir().mkpath(work));
        QVERIFY(writeFile(work + u"/bg.dat"_qs, m_intactBackground));
        const Run run = runGame(QStringLiteral(KLETOMIR_GAME), work, {}, {},
            { u"LD_PRELOAD=" KLETOMIR_NO_THREADS_LIBRARY ""_qs, u"QT_SCALE_FACTOR="_qs + scale,
                u"KLETOMIR_RUN_MS=1500"_qs });
        QVERIFY2(!run.crashed && run.exitCode == 0, qPrintable(run.stderrText));
        QVERIFY2(run.stderrText.contains(u"first-paint "_qs), qPrintable(run.stderrText));
        QCOMPARE(run.errors, QString());
    }

    // Started in the root folder the path has one slash.
    void workingFolderIsRoot()
    {
        if (QFile::exists(u"/bg.dat"_qs))
            return QTest::qSkip("this machine has a /bg.dat", __FILE__, __LINE__);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString log = QDir(dir.path()).canonicalPath() + u"/errors.log"_qs;
        const Run run = runGame(QStringLiteral(KLETOMIR_GAME), u"/"_qs, {}, log);
        QVERIFY2(!run.crashed && run.exitCode == 0, qPrintable(run.stderrText));
        QCOMPARE(run.errors, u"Клетомир: Cannot open file \"/bg.dat\". No such file or directory.\n"_qs);
    }
};

QTEST_MAIN(TestDamagedInstall)
#include "tst_damaged_install.moc"
