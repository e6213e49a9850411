#include "actorfile.h"

#include "texts.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>
#include <cstring>

#include <libdeflate.h>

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

// Checks a picture without decoding it: the PNG signature and a header chunk
// that gives the expected size. Damage inside the picture is found by the
// checksum the library keeps for it (version 2) or, in version 1 files, by the
// decoder when the frame is first shown.
bool pngOfSize(const QByteArray& png, int width, int height)
{
    const auto* p = reinterpret_cast<const uchar*>(png.constData());
    return png.size() >= 33 && std::memcmp(p, PngSignature, 8) == 0 && std::memcmp(p + 12, "IHDR", 4) == 0
        && qFromBigEndian<quint32>(p + 16) == quint32(width) && qFromBigEndian<quint32>(p + 20) == quint32(height);
}

quint32 checksum(const QByteArray& bytes)
{
    return libdeflate_crc32(0, bytes.constData(), static_cast<size_t>(bytes.size()));
}

// One set of pictures, `count` of them, each `width` x `height`: version 2 gives
// each its length and checksum, version 1 its length only.
bool readPictures(Cursor& in, int version, int count, int width, int height, QVector<QByteArray>* out)
{
    out->reserve(count);
    for (int i = 0; i < count; ++i) {
        const quint32 length = in.u32();
        const quint32 stored = version >= 2 ? in.u32() : 0;
        if (!in.ok() || length < 8 || length > in.left())
            return false;
        const QByteArray png = in.view(length);
        if (!pngOfSize(png, width, height) || (version >= 2 && checksum(png) != stored))
            return false;
        out->append(png);
    }
    return true;
}

void putPictures(QByteArray& out, int version, const QVector<QByteArray>& pictures)
{
    for (const QByteArray& png : pictures) {
        putU32(out, static_cast<quint32>(png.size()));
        if (version >= 2)
            putU32(out, checksum(png));
        out.append(png);
    }
}

qint64 picturesSize(int version, const QVector<QByteArray>& pictures)
{
    qint64 size = 0;
    for (const QByteArray& png : pictures)
        size += (version >= 2 ? 8 : 4) + png.size();
    return size;
}

}

QImage decodeFrame(const QByteArray& png, int width, int height)
{
    const QImage image = decodePng(png, width, height);
    if (image.isNull())
        return image;
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

Status checkFirstFrames(const Actor& actor)
{
    // The first frame, the one the character falls back on, is decoded: an
    // accepted library always has a picture to show.
    if (actor.frames.isEmpty() || decodePng(actor.frames.first(), actor.width, actor.height).isNull()
        || (!actor.frames2x.isEmpty() && decodePng(actor.frames2x.first(), actor.width * 2, actor.height * 2).isNull()))
        return Status::Invalid;
    return Status::Ok;
}

// Takes the library apart; the frames are views into `bytes`, which the actor keeps.
static Status parseOwned(const QByteArray& bytes, Actor* actor, FirstFrames firstFrames)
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
    if (!in.ok() || version < 1 || version > Version)
        return Status::Invalid;
    if (width < 1 || width > MaxSide || height < 1 || height > MaxSide)
        return Status::Invalid;
    if (frameCount < 1 || frameCount > MaxFrames || animationCount < 1 || animationCount > MaxAnimations)
        return Status::Invalid;

    Actor result;
    result.version = version;
    result.width = width;
    result.height = height;
    bool rolesOk = true;
    result.showAnimation = roleIndex(show, animationCount, &rolesOk);
    result.hideAnimation = roleIndex(hide, animationCount, &rolesOk);
    result.idleAnimation = roleIndex(idle, animationCount, &rolesOk);
    if (!rolesOk)
        return Status::Invalid;

    // Each picture needs at least its length (and checksum) field, each animation its fixed part.
    const int pictureField = version >= 2 ? 8 : 4;
    if (!in.has(qint64(frameCount) * pictureField + qint64(animationCount) * 5))
        return Status::Invalid;
    if (version == 1) {
        if (!readPictures(in, version, frameCount, width, height, &result.frames))
            return Status::Invalid;
    } else {
        const quint32 baseSize = in.u32();
        const quint32 doubleSize = in.u32();
        if (!in.ok() || baseSize > in.left())
            return Status::Invalid;
        const qint64 before = in.left();
        if (!readPictures(in, version, frameCount, width, height, &result.frames) || before - in.left() != baseSize)
            return Status::Invalid;
        if (doubleSize > 0) {
            if (doubleSize > in.left())
                return Status::Invalid;
            const qint64 start = in.left();
            if (!readPictures(in, version, frameCount, width * 2, height * 2, &result.frames2x)
                || start - in.left() != doubleSize)
                return Status::Invalid;
            result.libraryHas2x = true;
        }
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
    if (!in.ok() || in.left() != 0)
        return Status::Invalid;
    if (firstFrames == FirstFrames::Decode && checkFirstFrames(result) != Status::Ok)
        return Status::Invalid;
    result.storage = { bytes };
    *actor = std::move(result);
    return Status::Ok;
}

Status parse(const QByteArray& bytes, Actor* actor)
{
    // The frames point into the bytes: a copy of our own, as the caller's may not own theirs.
    return parseOwned(QByteArray(bytes.constData(), bytes.size()), actor, FirstFrames::Decode);
}

namespace
{

// Appends the file from where it stands to its end, up to `limit` bytes in
// all; false when it holds more or does not read.
bool readToEnd(QFile& file, qint64 limit, QByteArray* bytes)
{
    // One buffer of the size the file has left; a file that grew since it was
    // measured is read on to its end, within the limit.
    const qint64 start = bytes->size();
    const qint64 expected = std::clamp(file.size() - file.pos(), qint64(0), limit - start);
    bytes->resize(start + expected);
    const qint64 got = file.read(bytes->data() + start, expected);
    if (got < 0)
        return false;
    bytes->truncate(start + got);
    if (!file.atEnd())
        *bytes += file.read(limit + 1 - bytes->size());
    return bytes->size() <= limit;
}

}

Status read(const QString& path, Actor* actor, Pictures pictures, FirstFrames firstFrames)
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
    const qint64 prefix = HeaderSize + SetTableSize;
    QByteArray bytes = file.read(prefix);
    quint32 baseSize = 0;
    quint32 doubleSize = 0;
    if (bytes.size() == prefix && qFromLittleEndian<quint16>(bytes.constData() + 8) >= 2) {
        baseSize = qFromLittleEndian<quint32>(bytes.constData() + HeaderSize);
        doubleSize = qFromLittleEndian<quint32>(bytes.constData() + HeaderSize + 4);
    }
    if (pictures == Pictures::All || doubleSize == 0 || prefix + qint64(baseSize) + doubleSize > file.size()) {
        if (!readToEnd(file, MaxFileSize, &bytes))
            return Status::Invalid;
        return parseOwned(bytes, actor, firstFrames);
    }
    // The pictures at twice the size are passed over: the parser is handed the
    // rest of the file as a library without them, read into one buffer of its size.
    const qint64 skipTo = prefix + qint64(baseSize) + doubleSize;
    const qint64 rest = file.size() - skipTo;
    bytes.resize(prefix + qint64(baseSize) + rest);
    if (file.read(bytes.data() + prefix, baseSize) != qint64(baseSize) || !file.seek(skipTo)
        || file.read(bytes.data() + prefix + baseSize, rest) != rest)
        return Status::Invalid;
    if (!file.atEnd() && !readToEnd(file, MaxFileSize - doubleSize, &bytes))
        return Status::Invalid;
    qToLittleEndian<quint32>(0, bytes.data() + HeaderSize + 4);
    const Status status = parseOwned(bytes, actor, firstFrames);
    if (status == Status::Ok)
        actor->libraryHas2x = true;
    return status;
}

QByteArray serialize(const Actor& actor)
{
    QByteArray out(Magic, 8);
    putU16(out, actor.version);
    putU16(out, actor.width);
    putU16(out, actor.height);
    putU16(out, static_cast<int>(actor.frames.size()));
    putU16(out, static_cast<int>(actor.animations.size()));
    putU16(out, roleValue(actor.showAnimation));
    putU16(out, roleValue(actor.hideAnimation));
    putU16(out, roleValue(actor.idleAnimation));
    if (actor.version >= 2) {
        putU32(out, static_cast<quint32>(picturesSize(actor.version, actor.frames)));
        putU32(out, static_cast<quint32>(picturesSize(actor.version, actor.frames2x)));
        putPictures(out, actor.version, actor.frames);
        putPictures(out, actor.version, actor.frames2x);
    } else {
        putPictures(out, actor.version, actor.frames);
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
    const QString reason = status == Status::NotFound ? texts::actorFileNotFound() : texts::actorFileNotValid();
    return QFileInfo(path).absoluteFilePath() + QLatin1Char('\n') + reason;
}

}
