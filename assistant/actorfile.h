#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVector>

// The character an actor library file describes: its frames (PNG images of
// one size) and its animations, each a run of frames with their durations.
// The layout of the file is described in docs/actor-library.md.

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

struct Actor {
    int width = 0;
    int height = 0;
    // Each frame is kept as the PNG bytes it came in and decoded when shown,
    // so a loaded character costs little memory. A library that was read keeps
    // its bytes in storage, and its frames point into them.
    QVector<QByteArray> frames;
    QByteArray storage;
    QVector<ActorAnimation> animations;
    // Indices into animations; -1 when the library has no such animation.
    int showAnimation = -1;
    int hideAnimation = -1;
    int idleAnimation = -1;
};

namespace actorfile
{

constexpr int Version = 1;
constexpr int HeaderSize = 24;
constexpr int MaxSide = 512;
constexpr int MaxFrames = 1024;
constexpr int MaxAnimations = 256;
constexpr int MaxSteps = 4096;
constexpr int MaxStepMs = 60000;
constexpr qint64 MaxFileSize = 64 * 1024 * 1024;
constexpr quint16 NoAnimation = 0xFFFF;

enum class Status { Ok, NotFound, Invalid };

// Reads and checks the whole file. On failure `actor` is left untouched.
Status read(const QString& path, Actor* actor);

// Checks and takes apart the bytes of a library. Frames are checked as PNG files
// (header, chunks and their checksums) and decoded only when shown.
Status parse(const QByteArray& bytes, Actor* actor);

// The bytes of a library; the inverse of parse for a valid actor.
QByteArray serialize(const Actor& actor);

// The failure text the component reports: the full path, a line break, the reason.
QString failureMessage(const QString& path, Status status);

// Decodes one frame; a null image when the bytes are not a PNG of the given size.
QImage decodeFrame(const QByteArray& png, int width, int height);

}
