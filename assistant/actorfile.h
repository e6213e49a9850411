#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVector>

#include <memory>

// The character an actor library file describes: its frames (PNG images of
// one size, and in version 2 the same frames again at twice the size for
// high-density screens) and its animations, each a run of frames with their
// durations. The layout of the file is described in docs/actor-library.md.

struct ActorStep {
    int frame = 0;
    int durationMs = 0;
};

struct ActorAnimation {
    QString name;
    // Kinds above 0 are played on request by number; 0 marks animations that
    // are only used through a role (showing, hiding, idle).
    int kind = 0;
    QVector<ActorStep> steps;
};

// Where a picture lies in its library's file, and its checksum (version 2).
struct PictureSpan {
    qint64 offset = 0;
    quint32 length = 0;
    quint32 checksum = 0;
};

namespace actorfile
{
class LibraryFile;
}

struct Actor {
    // The version of the format the library was read from, or is to be written in.
    int version = 2;
    // The character's size in logical pixels; the pictures of `frames` have it.
    int width = 0;
    int height = 0;
    // A library made in memory (to be written, or parsed from bytes) holds each
    // frame as its PNG bytes; a parsed one keeps the bytes in storage, and its
    // frames point into them.
    QVector<QByteArray> frames;
    // The same frames at twice the width and height, one for each of `frames`;
    // empty when the library has none.
    QVector<QByteArray> frames2x;
    QList<QByteArray> storage;
    // A library read from its file leaves its pictures there, the file kept
    // open: where each one lies, read and checked again when it is shown, so a
    // loaded character holds only the pictures it shows. `frames` and
    // `frames2x` are then empty. The larger pictures are listed once read.
    std::shared_ptr<const actorfile::LibraryFile> file;
    QVector<PictureSpan> frameSpans;
    QVector<PictureSpan> frameSpans2x;
    // Whether the file carries pictures at twice the size, read or not, and
    // where they lie when left unread.
    bool libraryHas2x = false;
    qint64 largerSetOffset = 0;
    qint64 largerSetLength = 0;
    QVector<ActorAnimation> animations;
    // Indices into animations; -1 when the library has no such animation.
    int showAnimation = -1;
    int hideAnimation = -1;
    int idleAnimation = -1;

    int frameCount() const { return int(file ? frameSpans.size() : frames.size()); }
    // Whether the pictures at twice the size are there to be shown.
    bool hasLargerPictures() const { return file ? !frameSpans2x.isEmpty() : !frames2x.isEmpty(); }
};

namespace actorfile
{

// The version written; version 1 files (without pictures at twice the size and
// without checksums) are still read.
constexpr int Version = 2;
constexpr int HeaderSize = 24;
// Version 2 follows the header with the byte lengths of its two picture sets.
constexpr int SetTableSize = 8;
constexpr int MaxSide = 512;
constexpr int MaxFrames = 1024;
constexpr int MaxAnimations = 256;
constexpr int MaxSteps = 4096;
constexpr int MaxStepMs = 60000;
constexpr qint64 MaxFileSize = 64 * 1024 * 1024;
constexpr quint16 NoAnimation = 0xFFFF;

enum class Status { Ok, NotFound, Invalid };

// Which pictures read() takes in: the pictures at twice the size are a few
// times larger than the rest of the file together, and a screen of ratio 1
// never shows them.
enum class Pictures { All, Base };

// Whether read() decodes the first picture of each set to check it. Decoding
// asks Qt's image plugins, which no other thread may do while the application
// object is being made: a library read then leaves it to checkFirstFrames(),
// called once the application exists.
enum class FirstFrames { Decode, Later };

// Reads and checks the file: every picture against its checksum (version 2)
// and for a PNG header of its set's size, as parse() does, streamed through a
// small buffer; the pictures stay in the file, which the actor keeps open (see
// Actor::file). With Pictures::Base the pictures at twice the size are passed
// over unread (the file must still be long enough to hold them), and
// `libraryHas2x` tells whether they are there. On failure `actor` is left untouched.
Status read(const QString& path, Actor* actor, Pictures pictures = Pictures::All,
    FirstFrames firstFrames = FirstFrames::Decode);

// Reads and checks the pictures at twice the size of a library read with
// Pictures::Base, from the file it keeps open, and decodes the first of them:
// Ok with their places in `spans` (for the actor's frameSpans2x) when they are
// all sound, else Invalid and none; Ok and none when the file has none. Any
// thread: the actor is only read.
Status readLargerPictures(const Actor& actor, QVector<PictureSpan>* spans);

// The PNG bytes of a frame, at twice the size when `larger`: from memory, or
// read from the library's file and checked again (a file changed since it was
// read gives nothing for a changed picture). Empty when there is no such picture.
QByteArray picture(const Actor& actor, int frame, bool larger);

// Decodes the first picture of each set of a library read with FirstFrames::Later:
// Ok when they decode, else the library is Invalid, as read() would have said.
Status checkFirstFrames(const Actor& actor);

// Checks and takes apart the bytes of a library. Each picture is checked
// against its checksum (version 2) and for a PNG header of the right size, and
// decoded only when shown; the first picture of each set is decoded now.
Status parse(const QByteArray& bytes, Actor* actor);

// The bytes of a library in `actor.version`; the inverse of parse and read for
// a valid actor. Version 1 carries no pictures at twice the size.
QByteArray serialize(const Actor& actor);

// The failure text the component reports: the full path, a line break, the reason.
QString failureMessage(const QString& path, Status status);

// Decodes one frame; a null image when the bytes are not a PNG of the given size.
QImage decodeFrame(const QByteArray& png, int width, int height);

}
