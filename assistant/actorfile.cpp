#include "actorfile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include <zlib.h>

namespace actorfile
{

namespace
{

const char Magic[8] = { 'A', 'C', 'T', 'O', 'R', 'L', 'I', 'B' };
const char PngSignature[8] = { '\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n' };

// Reads little-endian fields from a byte range and never past its end;
// once a read falls short every later read fails too.
class Cursor
{
public:
    explicit Cursor(const QByteArray& bytes)
        : m_data(reinterpret_cast<const uchar*>(bytes.constData()))
        , m_left(bytes.size())
    {
    }

    qint64 left() const { return m_left; }
    bool ok() const { return m_ok; }
    bool has(qint64 n)
    {
        if (n < 0 || n > m_left)
            m_ok = false;
        return m_ok;
    }
    quint8 u8()
    {
        if (!has(1))
            return 0;
        const quint8 v = m_data[0];
        skip(1);
        return v;
    }
    quint16 u16()
    {
        if (!has(2))
            return 0;
        const quint16 v = qFromLittleEndian<quint16>(m_data);
        skip(2);
        return v;
    }
    quint32 u32()
    {
        if (!has(4))
            return 0;
        const quint32 v = qFromLittleEndian<quint32>(m_data);
        skip(4);
        return v;
    }
    QByteArray bytes(qint64 n)
    {
        if (!has(n))
            return {};
        QByteArray v(reinterpret_cast<const char*>(m_data), static_cast<qsizetype>(n));
        skip(n);
        return v;
    }
    // The next n bytes in place, without a copy.
    QByteArray view(qint64 n)
    {
        if (!has(n))
            return {};
        const QByteArray v = QByteArray::fromRawData(reinterpret_cast<const char*>(m_data), static_cast<qsizetype>(n));
        skip(n);
        return v;
    }

private:
    void skip(qint64 n)
    {
        m_data += n;
        m_left -= n;
    }

    const uchar* m_data;
    qint64 m_left;
    bool m_ok = true;
};

int roleIndex(quint16 value, int animationCount, bool* ok)
{
    if (value == NoAnimation)
        return -1;
    if (value >= animationCount)
        *ok = false;
    return value;
}

void putU16(QByteArray& out, int v)
{
    uchar b[2];
    qToLittleEndian<quint16>(static_cast<quint16>(v), b);
    out.append(reinterpret_cast<const char*>(b), 2);
}

void putU32(QByteArray& out, quint32 v)
{
    uchar b[4];
    qToLittleEndian<quint32>(v, b);
    out.append(reinterpret_cast<const char*>(b), 4);
}

quint16 roleValue(int index)
{
    return index < 0 ? NoAnimation : static_cast<quint16>(index);
}

}

namespace
{

QImage decodePng(const QByteArray& png, int width, int height)
{
    if (png.size() < 8 || std::memcmp(png.constData(), PngSignature, 8) != 0)
        return {};
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    reader.setDecideFormatFromContent(false);
    // Nor ask the image plugins: probing would load every one installed.
    reader.setAutoDetectImageFormat(false);
    // The header's size is checked before anything is decoded, so a frame
    // cannot make the reader allocate more than the character's size.
    if (reader.size() != QSize(width, height))
        return {};
    QImage image;
    if (!reader.read(&image) || image.size() != QSize(width, height))
        return {};
    return image;
}

// Checks a frame without decoding its picture: the PNG signature, a header of
// the character's size with a valid pixel format first, the checksum of every
// chunk, the palette where one is needed, picture data, and the closing chunk.
// Walking the chunks costs a checksum over the file; decoding all frames at
// load would cost a hundred times that, so a frame is decoded when first shown.
bool wellFormedPng(const QByteArray& png, int width, int height)
{
    const auto* p = reinterpret_cast<const uchar*>(png.constData());
    const qint64 size = png.size();
    if (size < 8 || std::memcmp(p, PngSignature, 8) != 0)
        return false;
    int colourType = -1;
    bool palette = false;
    bool data = false;
    for (qint64 at = 8; size - at >= 12;) {
        const quint32 length = qFromBigEndian<quint32>(p + at);
        if (length > size - at - 12)
            return false;
        const uchar* type = p + at + 4;
        const uchar* body = type + 4;
        const quint32 stored = qFromBigEndian<quint32>(body + length);
        if (crc32(crc32(0L, Z_NULL, 0), type, length + 4) != stored)
            return false;
        const auto is = [type](const char* name) { return std::memcmp(type, name, 4) == 0; };
        if (colourType < 0) {
            if (!is("IHDR") || length != 13 || qFromBigEndian<quint32>(body) != quint32(width)
                || qFromBigEndian<quint32>(body + 4) != quint32(height))
                return false;
            const int depth = body[8];
            colourType = body[9];
            const bool depthOk = colourType == 0 ? (depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16)
                : colourType == 3                ? (depth == 1 || depth == 2 || depth == 4 || depth == 8)
                : (colourType == 2 || colourType == 4 || colourType == 6) ? (depth == 8 || depth == 16)
                                                                          : false;
            if (!depthOk || body[10] != 0 || body[11] != 0 || body[12] > 1)
                return false;
        } else if (is("PLTE")) {
            palette = true;
        } else if (is("IDAT")) {
            if (colourType == 3 && !palette)
                return false;
            data = true;
        } else if (is("IEND")) {
            return data;
        } else if (!(type[0] & 0x20)) {
            // An unknown chunk that a reader must understand.
            return false;
        }
        at += 12 + qint64(length);
    }
    return false;
}

// The checksums run over the whole library, a few MiB for a character: a large
// library is checked on a few threads, as this runs while the program starts.
bool allFramesWellFormed(const Actor& actor, qint64 totalBytes)
{
    const int count = static_cast<int>(actor.frames.size());
    std::atomic<int> next { 0 };
    std::atomic<bool> failed { false };
    auto work = [&] {
        for (int i = next++; i < count && !failed; i = next++) {
            if (!wellFormedPng(actor.frames[i], actor.width, actor.height))
                failed = true;
        }
    };
    const unsigned cores = std::max(std::thread::hardware_concurrency(), 1u);
    const unsigned helpers = totalBytes < (1 << 20) || count < 16 ? 0 : std::min(cores, 4u) - 1;
    std::vector<std::thread> pool;
    pool.reserve(helpers);
    for (unsigned i = 0; i < helpers; ++i)
        pool.emplace_back(work);
    work();
    for (std::thread& t : pool)
        t.join();
    return !failed;
}

}

QImage decodeFrame(const QByteArray& png, int width, int height)
{
    const QImage image = decodePng(png, width, height);
    if (image.isNull())
        return image;
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Takes the library apart; the frames are views into `bytes`, which the actor keeps.
static Status parseOwned(const QByteArray& bytes, Actor* actor)
{
    Cursor in(bytes);
    const QByteArray magic = in.bytes(8);
    if (!in.ok() || std::memcmp(magic.constData(), Magic, 8) != 0)
        return Status::Invalid;
    const int version = in.u16();
    const int width = in.u16();
    const int height = in.u16();
    const int frameCount = in.u16();
    const int animationCount = in.u16();
    const quint16 show = in.u16();
    const quint16 hide = in.u16();
    const quint16 idle = in.u16();
    if (!in.ok() || version != Version)
        return Status::Invalid;
    if (width < 1 || width > MaxSide || height < 1 || height > MaxSide)
        return Status::Invalid;
    if (frameCount < 1 || frameCount > MaxFrames || animationCount < 1 || animationCount > MaxAnimations)
        return Status::Invalid;

    Actor result;
    result.width = width;
    result.height = height;
    bool rolesOk = true;
    result.showAnimation = roleIndex(show, animationCount, &rolesOk);
    result.hideAnimation = roleIndex(hide, animationCount, &rolesOk);
    result.idleAnimation = roleIndex(idle, animationCount, &rolesOk);
    if (!rolesOk)
        return Status::Invalid;

    // Each frame needs at least its length field, each animation its fixed part.
    if (!in.has(qint64(frameCount) * 4 + qint64(animationCount) * 5))
        return Status::Invalid;
    result.frames.reserve(frameCount);
    for (int i = 0; i < frameCount; ++i) {
        const quint32 length = in.u32();
        if (!in.ok() || length < 8 || length > in.left())
            return Status::Invalid;
        result.frames.append(in.view(length));
    }

    result.animations.reserve(animationCount);
    for (int i = 0; i < animationCount; ++i) {
        ActorAnimation animation;
        animation.kind = in.u16();
        const int nameLength = in.u8();
        QStringDecoder utf8(
            QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        animation.name = utf8(in.bytes(nameLength));
        const int stepCount = in.u16();
        if (!in.ok() || utf8.hasError() || stepCount < 1 || stepCount > MaxSteps || !in.has(qint64(stepCount) * 4))
            return Status::Invalid;
        animation.steps.reserve(stepCount);
        for (int s = 0; s < stepCount; ++s) {
            ActorStep step;
            step.frame = in.u16();
            step.durationMs = in.u16();
            if (step.frame >= frameCount || step.durationMs < 1 || step.durationMs > MaxStepMs)
                return Status::Invalid;
            animation.steps.append(step);
        }
        result.animations.append(std::move(animation));
    }
    if (!in.ok() || in.left() != 0 || !allFramesWellFormed(result, bytes.size()))
        return Status::Invalid;
    // The first frame, the one the character falls back on, is decoded now: an
    // accepted library always has a picture to show.
    if (decodePng(result.frames.first(), width, height).isNull())
        return Status::Invalid;
    result.storage = bytes;
    *actor = std::move(result);
    return Status::Ok;
}

Status parse(const QByteArray& bytes, Actor* actor)
{
    // The frames point into the bytes: a copy of our own, as the caller's may not own theirs.
    return parseOwned(QByteArray(bytes.constData(), bytes.size()), actor);
}

Status read(const QString& path, Actor* actor)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Status::NotFound;
    // Only a regular file is read: a pipe or a device could block or never end.
    if (!info.isFile() || info.size() > MaxFileSize)
        return Status::Invalid;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Status::Invalid;
    // One buffer of the file's size; a file that grew since it was measured is read
    // on to its end, within the limit.
    QByteArray bytes(std::min(file.size(), MaxFileSize), Qt::Uninitialized);
    const qint64 got = file.read(bytes.data(), bytes.size());
    if (got < 0)
        return Status::Invalid;
    bytes.truncate(got);
    if (!file.atEnd())
        bytes += file.read(MaxFileSize + 1 - bytes.size());
    if (bytes.size() > MaxFileSize)
        return Status::Invalid;
    return parseOwned(bytes, actor);
}

QByteArray serialize(const Actor& actor)
{
    QByteArray out(Magic, 8);
    putU16(out, Version);
    putU16(out, actor.width);
    putU16(out, actor.height);
    putU16(out, static_cast<int>(actor.frames.size()));
    putU16(out, static_cast<int>(actor.animations.size()));
    putU16(out, roleValue(actor.showAnimation));
    putU16(out, roleValue(actor.hideAnimation));
    putU16(out, roleValue(actor.idleAnimation));
    for (const QByteArray& frame : actor.frames) {
        putU32(out, static_cast<quint32>(frame.size()));
        out.append(frame);
    }
    for (const ActorAnimation& animation : actor.animations) {
        putU16(out, animation.kind);
        const QByteArray name = animation.name.toUtf8().left(255);
        out.append(static_cast<char>(name.size()));
        out.append(name);
        putU16(out, static_cast<int>(animation.steps.size()));
        for (const ActorStep& step : animation.steps) {
            putU16(out, step.frame);
            putU16(out, step.durationMs);
        }
    }
    return out;
}

QString failureMessage(const QString& path, Status status)
{
    const QString reason = status == Status::NotFound ? QStringLiteral("File not found")
                                                      : QStringLiteral("File is not a valid actor library");
    return QFileInfo(path).absoluteFilePath() + QLatin1Char('\n') + reason;
}

}
