/*
 * Checks that an actor library written by actorfile::serialize reads back the same, and that
 * damaged bytes are refused. The tests take a sample actor, serialize it, and either read the
 * result as it stands or damage it at an offset that layoutOf computes by walking the same actor.
 * The patch helpers return altered copies, so one intact serialization serves many cases. Cases
 * that need a file go through the temporary folder shared by the whole test object, while those
 * that need only bytes use actorfile::parse. Damage made in the Actor before serializing gets a
 * matching checksum, but damage made in the bytes afterwards does not, and the two reach different
 * checks.
 */
#include "actorfile.h"
#include "testlibrary.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace
{

// The exact second line of a failure message, after the path and a line break. The tests compare
// whole messages, so a change of wording in actorfile has to be made here too.
const QString NotFound = QStringLiteral("File not found");
const QString NotValid = QStringLiteral("File is not a valid actor library");

// Offsets of the sections of the sample library, as the file layout has them:
// where each picture's length field starts, in the set at the character's size
// and in the set at twice the size.
struct Layout {
    // Indexed by picture number, like Actor::frames. An entry points at the length field, so the
    // picture's own bytes begin 8 further on in version 2 and 4 further on in version 1.
    QVector<int> frameStarts;
    QVector<int> doubleStarts;
    // Also the end of the last picture, since the animations follow the pictures directly.
    int animationsStart = 0;
    QVector<int> animationStarts;
};

// Walks the actor in file order and adds up sizes, without looking at serialized bytes, so it must
// be given the very actor that was serialized. A change in the file format has to be repeated
// here, or the damage tests will hit other fields than their names say.
Layout layoutOf(const Actor& actor)
{
    Layout layout;
    // Version 2 adds a table of set lengths after the header and a four-byte checksum after each
    // length. A picture of 100 bytes therefore takes 108 in version 2 and 104 in version 1.
    const bool checksums = actor.version >= 2;
    int at = actorfile::HeaderSize + (checksums ? actorfile::SetTableSize : 0);
    for (const QByteArray& frame : actor.frames) {
        layout.frameStarts.append(at);
        at += (checksums ? 8 : 4) + int(frame.size());
    }
    // The prefix is a fixed 8 here because larger pictures go with version 2. An actor without
    // them skips the loop, which leaves doubleStarts empty and puts the animations right after the
    // base pictures.
    for (const QByteArray& frame : actor.frames2x) {
        layout.doubleStarts.append(at);
        at += 8 + int(frame.size());
    }
    layout.animationsStart = at;
    for (const ActorAnimation& a : actor.animations) {
        layout.animationStarts.append(at);
        // Three fixed bytes, the name in UTF-8, a two-byte step count and four bytes a step. A
        // six-byte name with three steps takes 2 + 1 + 6 + 2 + 12 = 23 bytes. The name is measured
        // in UTF-8 because its length in characters can be smaller.
        at += 2 + 1 + int(a.name.toUtf8().size()) + 2 + 4 * int(a.steps.size());
    }
    return layout;
}

// Takes the bytes by value, and writing through data() detaches them, so the caller's array stays
// intact for the next case. The offset is not checked: offset + 2 must lie within the array.
QByteArray withU16(QByteArray bytes, int offset, quint16 value)
{
    qToLittleEndian<quint16>(value, bytes.data() + offset);
    return bytes;
}

// Used for the length fields, which are little-endian like the rest of the layout. The same rule
// holds as for withU16: offset + 4 must lie within the array.
QByteArray withU32(QByteArray bytes, int offset, quint32 value)
{
    qToLittleEndian<quint32>(value, bytes.data() + offset);
    return bytes;
}

// Flipping the lowest bit guarantees a changed byte, where writing a fixed value might happen to
// match the one already there.
QByteArray withByteFlipped(QByteArray bytes, int offset)
{
    bytes[offset] = char(bytes[offset] ^ 0x01);
    return bytes;
}

// The roles are compared with fixed indexes, so this suits only samples whose first three
// animations are show, hide and idle. A failing QCOMPARE returns from this helper alone: the test
// is marked as failed, but its caller goes on to its next line.
void compareAnimations(const Actor& read, const Actor& sample)
{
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
}

}

class TestActorFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Opening with WriteOnly empties an existing file, so a name can be used again. The QFile is
    // closed when the function returns, which puts the bytes on disk before the caller reads the
    // path.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write the test file");
        return path;
    }

private Q_SLOTS:
    void validLibraryRoundTrips_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("version 2, with pictures at twice the size") << 2;
        QTest::newRow("version 1") << 1;
    }

    // Compares field by field first, so that a failure tells what differs, and then compares the
    // serialized bytes, which also covers what serialize writes but the fields above leave out.
    void validLibraryRoundTrips()
    {
        QFETCH(int, version);
        const Actor sample = version == 1 ? testlibrary::sampleVersion1() : testlibrary::sample();
        const QString path = write(QStringLiteral("good.aal"), actorfile::serialize(sample));
        Actor read;
        QCOMPARE(actorfile::read(path, &read), actorfile::Status::Ok);
        QCOMPARE(read.version, version);
        QCOMPARE(read.width, sample.width);
        QCOMPARE(read.height, sample.height);
        // The pictures are compared as encoded PNG bytes, not as pixels, so a reader that encoded
        // them again would fail here.
        QCOMPARE(testlibrary::pictures(read), sample.frames);
        QCOMPARE(testlibrary::pictures(read, true), sample.frames2x);
        QCOMPARE(read.libraryHas2x, version == 2);
        compareAnimations(read, sample);
        // Decodes one picture to show that the bytes are usable: red at the left edge and
        // transparent at the right.
        const QImage frame = actorfile::decodeFrame(actorfile::picture(read, 1, false), read.width, read.height);
        QCOMPARE(frame.pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(frame.pixelColor(testlibrary::Side - 1, 0).alpha(), 0);
        if (version == 2) {
            const QImage large
                = actorfile::decodeFrame(actorfile::picture(read, 1, true), 2 * read.width, 2 * read.height);
            QCOMPARE(large.size(), QSize(2 * testlibrary::Side, 2 * testlibrary::Side));
            // At twice the size the edge between red and transparent lies exactly at
            // testlibrary::Side: the pixel before it is still red and the one on it is
            // transparent. Mixing up the two sets would show here or in the size.
            QCOMPARE(large.pixelColor(testlibrary::Side - 1, 0), QColor(Qt::red));
            QCOMPARE(large.pixelColor(testlibrary::Side, 0).alpha(), 0);
        }
        QCOMPARE(actorfile::serialize(read), actorfile::serialize(sample));

        // Read ahead of the application, its first pictures checked afterwards: the same library.
        Actor ahead;
        QCOMPARE(actorfile::read(path, &ahead, actorfile::Pictures::All, actorfile::FirstFrames::Later),
            actorfile::Status::Ok);
        // FirstFrames::Later leaves the decoding of the first pictures undone, so an Ok from read
        // is not final until this call agrees.
        QCOMPARE(actorfile::checkFirstFrames(ahead), actorfile::Status::Ok);
        QCOMPARE(actorfile::serialize(ahead), actorfile::serialize(sample));
    }

    // A screen of ratio 1 reads the library without its pictures at twice the
    // size: the rest reads as it does in full, and the file must still hold them.
    void baseReadSkipsTheLargerPictures()
    {
        const Actor sample = testlibrary::sample();
        const QByteArray good = actorfile::serialize(sample);
        const QString path = write(QStringLiteral("base.aal"), good);
        Actor read;
        QCOMPARE(actorfile::read(path, &read, actorfile::Pictures::Base), actorfile::Status::Ok);
        QCOMPARE(testlibrary::pictures(read), sample.frames);
        QVERIFY(!read.hasLargerPictures());
        // Two separate facts: the actor has no larger pictures loaded, but it remembers that its
        // file holds them, which is what makes a later readLargerPictures worthwhile.
        QVERIFY(read.libraryHas2x);
        compareAnimations(read, sample);
        // Read afterwards from the file the actor keeps, they are the ones written.
        QVector<PictureSpan> spans;
        QCOMPARE(actorfile::readLargerPictures(read, &spans), actorfile::Status::Ok);
        // The spans are put into the actor by hand, and the comparison below then gets the larger
        // pictures through them.
        read.frameSpans2x = spans;
        QCOMPARE(testlibrary::pictures(read, true), sample.frames2x);

        const Layout layout = layoutOf(sample);
        // Damage in the skipped pictures goes unseen until they are read...
        const QString damaged
            = write(QStringLiteral("damaged2x.aal"), withByteFlipped(good, layout.doubleStarts[2] + 8 + 30));
        // Reuses the same actor: a successful read replaces what it held, including the larger
        // spans assigned above.
        QCOMPARE(actorfile::read(damaged, &read, actorfile::Pictures::Base), actorfile::Status::Ok);
        QCOMPARE(actorfile::readLargerPictures(read, &spans), actorfile::Status::Invalid);
        // The vector still held the good spans from the first call, so this shows that a failure
        // empties it and leaves no stale spans behind.
        QVERIFY(spans.isEmpty());
        QCOMPARE(actorfile::read(damaged, &read, actorfile::Pictures::All), actorfile::Status::Invalid);
        // ...but a file too short to hold them, or with damage elsewhere, is refused.
        const QString cut = write(QStringLiteral("cut2x.aal"), good.left(layout.doubleStarts[2]));
        // The cut keeps two larger pictures whole and loses the rest along with the animations, so
        // a reader that skips the larger set by its stated length runs past the end.
        QCOMPARE(actorfile::read(cut, &read, actorfile::Pictures::Base), actorfile::Status::Invalid);
        // The offset is that of the step count in the last animation, whose name takes six bytes.
        // A count of zero is refused, which shows that the animations are checked in a base read
        // too.
        const QString animations
            = write(QStringLiteral("animations.aal"), withU16(good, layout.animationStarts.last() + 2 + 1 + 6, 0));
        QCOMPARE(actorfile::read(animations, &read, actorfile::Pictures::Base), actorfile::Status::Invalid);
        const QString base = write(QStringLiteral("base1x.aal"), withByteFlipped(good, layout.frameStarts[3] + 8 + 30));
        QCOMPARE(actorfile::read(base, &read, actorfile::Pictures::Base), actorfile::Status::Invalid);
        const QString extra = write(QStringLiteral("extra.aal"), QByteArray(good).append('\0'));
        QCOMPARE(actorfile::read(extra, &read, actorfile::Pictures::Base), actorfile::Status::Invalid);
    }

    // A library read from its file keeps the file open and reads each picture
    // as it is shown: what happens to the file afterwards never gives a
    // picture other than the one checked at load.
    void picturesComeFromTheFileRead_data()
    {
        QTest::addColumn<QString>("change");
        // False when picture 2 of the larger set must come back empty, true when it must still be
        // the original one.
        QTest::addColumn<bool>("changedPictureShown");
        QTest::newRow("deleted") << u"delete"_qs << true;
        QTest::newRow("replaced by another library") << u"replace"_qs << true;
        QTest::newRow("a picture changed in place") << u"flip"_qs << false;
        QTest::newRow("cut short in place") << u"cut"_qs << false;
    }

    void picturesComeFromTheFileRead()
    {
        QFETCH(QString, change);
        QFETCH(bool, changedPictureShown);
        const Actor sample = testlibrary::sample();
        const QByteArray good = actorfile::serialize(sample);
        const Layout layout = layoutOf(sample);
        const QString path = write(QStringLiteral("kept.aal"), good);
        Actor read;
        QCOMPARE(actorfile::read(path, &read), actorfile::Status::Ok);
        // After a read from a file the byte arrays stay empty, since pictures are fetched on
        // demand. Without this check the rest of the test could pass on copies held in memory.
        QVERIFY(read.frames.isEmpty());
        QVERIFY(read.frames2x.isEmpty());

        // The larger picture 2 is the one a change touches; the cut takes the animations too.
        const int changed = 2;
        // Only the name goes away here. The actor reads through the file it holds open and not
        // through the path, so all pictures must still come back.
        if (change == u"delete"_qs) {
            QVERIFY(QFile::remove(path));
        } else if (change == u"replace"_qs) {
            Actor other = sample;
            // Swapping two larger pictures gives a valid library of the same size. A reader that
            // opened the path again would show picture 3 in place of picture 2 and fail the
            // comparison below.
            std::swap(other.frames2x[changed], other.frames2x[3]);
            const QString next = write(QStringLiteral("next.aal"), actorfile::serialize(other));
            // QFile::rename does not overwrite an existing file, so the old one has to be removed
            // first.
            QVERIFY(QFile::remove(path));
            QVERIFY(QFile::rename(next, path));
        } else {
            QFile file(path);
            // ReadWrite keeps the contents, where WriteOnly would empty the file. The change is
            // made in the very file the actor holds open, and it is on disk once the QFile closes
            // at the end of this block, before the pictures are fetched.
            QVERIFY(file.open(QIODevice::ReadWrite));
            if (change == u"flip"_qs) {
                const QByteArray flipped = withByteFlipped(good, layout.doubleStarts[changed] + 8 + 30);
                QVERIFY(file.seek(layout.doubleStarts[changed] + 8 + 30));
                QCOMPARE(file.write(flipped.mid(layout.doubleStarts[changed] + 8 + 30, 1)), 1);
            } else {
                // Ends the file 30 bytes into picture 2 of the larger set. The base pictures and
                // larger pictures 0 and 1 lie before that point and must still read, while picture
                // 2 and those after it must be empty.
                QVERIFY(file.resize(layout.doubleStarts[changed] + 8 + 30));
            }
        }
        for (int i = 0; i < sample.frames.size(); ++i) {
            QCOMPARE(actorfile::picture(read, i, false), sample.frames[i]);
            const QByteArray larger = actorfile::picture(read, i, true);
            // A changed picture gives an empty array, neither the altered bytes nor a failure of
            // the other pictures. The next branch covers those that the change left alone, the
            // last one those lost behind the cut.
            if (i == changed && !changedPictureShown)
                QVERIFY(larger.isEmpty());
            else if (i < changed || change != u"cut"_qs)
                QCOMPARE(larger, sample.frames2x[i]);
            else
                QVERIFY(larger.isEmpty());
        }
        // Nor is any picture past the set asked for.
        QVERIFY(actorfile::picture(read, int(sample.frames.size()), false).isEmpty());
        // An index below zero gets the same answer as one past the end: an empty array.
        QVERIFY(actorfile::picture(read, -1, true).isEmpty());
    }

    void libraryWithoutRolesReads()
    {
        Actor actor = testlibrary::sample();
        // A role of -1 means that no animation has it. Such a library is valid and the value must
        // survive the round trip.
        actor.showAnimation = actor.hideAnimation = actor.idleAnimation = -1;
        Actor read;
        QCOMPARE(actorfile::parse(actorfile::serialize(actor), &read), actorfile::Status::Ok);
        QCOMPARE(read.showAnimation, -1);
        QCOMPARE(read.idleAnimation, -1);
    }

    // Each row gives the bytes to write, whether the file exists at all, and the reason expected
    // in the message. The header offsets used below are 8 for the version, 10 and 12 for width and
    // height, 14 and 16 for the frame and animation counts, and 22 for the idle role.
    void damagedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("reason");

        const Actor sample = testlibrary::sample();
        const QByteArray good = actorfile::serialize(sample);
        const Layout layout = layoutOf(sample);
        const int lastAnimation = layout.animationStarts.last();
        const Actor sample1 = testlibrary::sampleVersion1();
        const QByteArray good1 = actorfile::serialize(sample1);
        const Layout layout1 = layoutOf(sample1);

        QTest::newRow("missing") << QByteArray() << false << NotFound;
        QTest::newRow("empty") << QByteArray() << true << NotValid;
        // The magic is eight bytes long, so only its last letters differ and the rest of the file
        // is good.
        QTest::newRow("wrong magic") << QByteArray("ACTORLIX").append(good.mid(8)) << true << NotValid;
        QTest::newRow("a picture, not a library") << pngOf(testlibrary::frameImage(Qt::green)) << true << NotValid;
        QTest::newRow("version from the future") << withU16(good, 8, 3) << true << NotValid;
        // Version 1 has no table of set lengths, so its reader finds that table where the length
        // of the first picture should be.
        QTest::newRow("version 1 header on a version 2 file") << withU16(good, 8, 1) << true << NotValid;
        QTest::newRow("version zero") << withU16(good, 8, 0) << true << NotValid;

        QTest::newRow("cut inside the magic") << good.left(5) << true << NotValid;
        QTest::newRow("cut after the magic") << good.left(8) << true << NotValid;
        QTest::newRow("cut inside the header") << good.left(15) << true << NotValid;
        QTest::newRow("cut after the header") << good.left(actorfile::HeaderSize) << true << NotValid;
        QTest::newRow("cut inside the set lengths") << good.left(actorfile::HeaderSize + 6) << true << NotValid;
        QTest::newRow("cut inside a frame length") << good.left(layout.frameStarts[0] + 2) << true << NotValid;
        QTest::newRow("cut after a frame length") << good.left(layout.frameStarts[0] + 4) << true << NotValid;
        QTest::newRow("cut inside a frame") << good.left(layout.frameStarts[1] - 10) << true << NotValid;
        QTest::newRow("cut after the first frame") << good.left(layout.frameStarts[1]) << true << NotValid;
        QTest::newRow("cut after the frames") << good.left(layout.doubleStarts[0]) << true << NotValid;
        QTest::newRow("cut inside the larger frames") << good.left(layout.doubleStarts[2] + 20) << true << NotValid;
        QTest::newRow("cut after the larger frames") << good.left(layout.animationsStart) << true << NotValid;
        QTest::newRow("cut inside an animation header") << good.left(layout.animationsStart + 3) << true << NotValid;
        QTest::newRow("cut after the first animation") << good.left(layout.animationStarts[1]) << true << NotValid;
        QTest::newRow("cut before the last animation") << good.left(lastAnimation) << true << NotValid;
        QTest::newRow("last byte missing") << good.left(good.size() - 1) << true << NotValid;
        QTest::newRow("bytes after the end") << QByteArray(good).append('\0') << true << NotValid;

        QTest::newRow("zero width") << withU16(good, 10, 0) << true << NotValid;
        QTest::newRow("width beyond the limit") << withU16(good, 10, 60000) << true << NotValid;
        QTest::newRow("width one past the limit") << withU16(good, 10, actorfile::MaxSide + 1) << true << NotValid;
        QTest::newRow("zero height") << withU16(good, 12, 0) << true << NotValid;
        QTest::newRow("height one past the limit") << withU16(good, 12, actorfile::MaxSide + 1) << true << NotValid;
        // The count promises more pictures than the file holds, so the reader has to meet the end
        // of the data and stop there.
        QTest::newRow("frame count larger than the file") << withU16(good, 14, 1000) << true << NotValid;
        QTest::newRow("frame count at its maximum") << withU16(good, 14, 0xFFFF) << true << NotValid;
        QTest::newRow("no frames") << withU16(good, 14, 0) << true << NotValid;
        QTest::newRow("animation count larger than the file") << withU16(good, 16, 255) << true << NotValid;
        QTest::newRow("no animations") << withU16(good, 16, 0) << true << NotValid;
        QTest::newRow("idle role names a missing animation") << withU16(good, 22, 8) << true << NotValid;
        // Read as a signed 32-bit number this length is -16, and added to an offset in 32 bits it
        // wraps to a small value: 0xFFFFFFF0 + 0x20 gives 0x10. A bounds check has to stand up to
        // both.
        QTest::newRow("frame length larger than the file")
            << withU32(good, layout.frameStarts[0], 0xFFFFFFF0u) << true << NotValid;
        // The pictures are intact and only the stated length of their set is off by 8, so this is
        // caught by comparing the table with where the pictures really end.
        QTest::newRow("first set longer than its pictures")
            << withU32(good, actorfile::HeaderSize, quint32(layout.doubleStarts[0] - layout.frameStarts[0] + 8)) << true
            << NotValid;
        QTest::newRow("first set shorter than its pictures")
            << withU32(good, actorfile::HeaderSize, quint32(layout.doubleStarts[0] - layout.frameStarts[0] - 8)) << true
            << NotValid;
        // The largest signed 32-bit value: it is positive, but adding an offset to it in an int
        // would overflow.
        QTest::newRow("second set longer than the file")
            << withU32(good, actorfile::HeaderSize + 4, 0x7FFFFFFFu) << true << NotValid;
        QTest::newRow("second set shorter than its pictures")
            << withU32(good, actorfile::HeaderSize + 4, quint32(layout.animationsStart - layout.doubleStarts[0] - 1))
            << true << NotValid;
        QTest::newRow("frame length one past the file")
            << withU32(good, layout.frameStarts.last(), quint32(good.size() - layout.frameStarts.last() - 3)) << true
            << NotValid;
        // The largest count would need 65535 * 4 = 262140 bytes of steps.
        QTest::newRow("step count larger than the file")
            << withU16(good, lastAnimation + 2 + 1 + 6, 0xFFFF) << true << NotValid;
        QTest::newRow("animation without steps") << withU16(good, lastAnimation + 2 + 1 + 6, 0) << true << NotValid;

        // A PNG signature and header chunk take 8 + 25 = 33 bytes, so starting at 40 leaves them
        // whole, and stopping 12 short spares the closing chunk. The stored checksum still belongs
        // to the old bytes.
        QByteArray garbled = good;
        // Inside the first frame's picture data, past the PNG signature and header.
        for (int i = layout.frameStarts[0] + 8 + 40; i < layout.frameStarts[1] - 12; ++i)
            garbled[i] = char(0x5a);
        QTest::newRow("image that does not decode") << garbled << true << NotValid;

        // The pictures are checked against their checksums at load, not only
        // when first shown: damage that leaves the PNG header intact.
        QTest::newRow("picture that does not match its checksum")
            << withByteFlipped(good, layout.frameStarts[2] + 8 + 40) << true << NotValid;
        QTest::newRow("larger picture that does not match its checksum")
            << withByteFlipped(good, layout.doubleStarts[3] + 8 + 40) << true << NotValid;
        // Four bytes into the prefix is the checksum, after the length. The picture itself is
        // untouched here.
        QTest::newRow("checksum that does not match its picture")
            << withByteFlipped(good, layout.frameStarts[1] + 4) << true << NotValid;

        // Version 1 files carry no checksums: a picture is checked for its PNG
        // header at load and decoded when first shown.
        QTest::newRow("version 1 cut inside a frame") << good1.left(layout1.frameStarts[1] - 10) << true << NotValid;
        QTest::newRow("version 1 bytes after the end") << QByteArray(good1).append('\0') << true << NotValid;
        QTest::newRow("version 1 frame length larger than the file")
            << withU32(good1, layout1.frameStarts[1], 0xFFFFFFF0u) << true << NotValid;
        // A PNG keeps its width as a big-endian number 16 bytes in, and the 4 skips the length
        // field. Written little-endian, 0x01000000 gives the bytes 00 00 00 01, so the header now
        // claims a width of 1.
        QTest::newRow("version 1 frame of another size")
            << withU32(good1, layout1.frameStarts[2] + 4 + 16, 0x01000000u) << true << NotValid;
        QByteArray garbled1 = good1;
        // The same garbling as for version 2, with a prefix of 4 bytes in place of 8. With no
        // checksum to fail and the header whole, only decoding the picture can find it.
        for (int i = layout1.frameStarts[0] + 4 + 40; i < layout1.frameStarts[1] - 12; ++i)
            garbled1[i] = char(0x5a);
        QTest::newRow("version 1 first picture that does not decode") << garbled1 << true << NotValid;

        // Checked against its checksum, a picture can still fail to decode:
        // only decoding the first one finds that at load.
        Actor undecodable = sample;
        // Garbled in the actor and not in the file, so serialize stores a checksum that fits the
        // garbled bytes.
        for (int i = 40; i < undecodable.frames[0].size() - 12; ++i)
            undecodable.frames[0][i] = char(0x5a);
        QTest::newRow("first picture with its checksum that does not decode")
            << actorfile::serialize(undecodable) << true << NotValid;

        Actor notPng = sample;
        // Length and checksum are right for these 64 bytes, so it is the missing PNG header that
        // has to give them away.
        notPng.frames[2] = QByteArray(64, 'x');
        QTest::newRow("frame that is no PNG") << actorfile::serialize(notPng) << true << NotValid;

        Actor otherSize = sample;
        otherSize.frames[0] = pngOf(testlibrary::frameImage(Qt::green, 16, 8));
        QTest::newRow("frame of another size") << actorfile::serialize(otherSize) << true << NotValid;

        Actor huge = sample;
        // At four bytes a pixel this size would take 64,000,000 bytes to decode, so the size in
        // the header should settle the matter before any decoding.
        huge.frames[0] = pngOf(QImage(4000, 4000, QImage::Format_Mono));
        QTest::newRow("frame claiming a huge picture") << actorfile::serialize(huge) << true << NotValid;

        Actor otherDoubleSize = sample;
        // A good picture in the wrong set: the larger set must hold pictures of exactly twice the
        // width and height.
        otherDoubleSize.frames2x[1] = pngOf(testlibrary::frameImage(Qt::red));
        QTest::newRow("larger frame of the base size") << actorfile::serialize(otherDoubleSize) << true << NotValid;

        Actor missingFrame = sample;
        // Frames are numbered from zero, so the count itself is the first index that is out of
        // range.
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
        // All rows share one file name, so what the previous row wrote must go, or the missing
        // file would be found after all.
        QFile::remove(path);
        if (exists)
            write(QStringLiteral("rana.aal"), bytes);
        Actor actor;
        // A marker value: a failed read must leave the caller's actor as it was, so 77 has to be
        // there still after the call.
        actor.width = 77;
        const actorfile::Status status = actorfile::read(path, &actor);
        QVERIFY(status != actorfile::Status::Ok);
        QCOMPARE(actorfile::failureMessage(path, status), path + QLatin1Char('\n') + reason);
        QCOMPARE(actor.width, 77);

        // Read ahead without decoding, then its first pictures checked: the verdict of a whole read.
        for (const actorfile::Pictures pictures : { actorfile::Pictures::All, actorfile::Pictures::Base }) {
            Actor whole;
            Actor ahead;
            actorfile::Status later = actorfile::read(path, &ahead, pictures, actorfile::FirstFrames::Later);
            if (later == actorfile::Status::Ok)
                later = actorfile::checkFirstFrames(ahead);
            // The expected status comes from a whole read and is not always a failure: with
            // Pictures::Base, damage confined to a larger picture's data goes unnoticed, and both
            // ways must then say Ok.
            QCOMPARE(later, actorfile::read(path, &whole, pictures));
        }
    }

    // A folder exists under its path, so the message must say that it is no valid library, not
    // that it was not found.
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
        // The working folder is put back before the comparison, because a failing QCOMPARE returns
        // at once and would leave the later tests in the wrong folder.
        QDir::setCurrent(start);
        QCOMPARE(message, m_dir.filePath(QStringLiteral("nothing.aal")) + QLatin1Char('\n') + NotFound);
    }

    // Every cut of a valid library is refused, and none of them crashes.
    void everyTruncationIsRefused()
    {
        for (const Actor& sample : { testlibrary::sample(), testlibrary::sampleVersion1() }) {
            const QByteArray good = actorfile::serialize(sample);
            // Runs from no bytes at all up to one byte short of the whole, and through parse, so
            // that no file is written for each length.
            for (int length = 0; length < good.size(); ++length) {
                Actor actor;
                QCOMPARE(actorfile::parse(good.left(length), &actor), actorfile::Status::Invalid);
            }
        }
    }

    // One changed byte anywhere in a picture makes the file refused, wherever
    // it falls: the checksums cover each picture whole.
    void everyChangedPictureByteIsRefused()
    {
        const Actor sample = testlibrary::sample();
        const QByteArray good = actorfile::serialize(sample);
        const Layout layout = layoutOf(sample);
        // The pictures of both sets lie back to back, so the range also takes in their length and
        // checksum fields. The header, the set table and the animations are left out, as the
        // picture checksums do not cover them.
        for (int at = layout.frameStarts[0]; at < layout.animationsStart; ++at) {
            Actor actor;
            QCOMPARE(actorfile::parse(withByteFlipped(good, at), &actor), actorfile::Status::Invalid);
        }
    }
};

// Runs with a QCoreApplication and needs no display: QImage can decode and hold pictures without a
// QGuiApplication.
QTEST_GUILESS_MAIN(TestActorFile)
#include "tst_actorfile.moc"
