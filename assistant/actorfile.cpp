#include "actorfile.h"

#include "texts.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <type_traits>

#include <fcntl.h>
#include <libdeflate.h>
#include <sys/stat.h>
#include <unistd.h>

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

}

// The library's file, open for reading; closed when the last actor keeping it goes.
class LibraryFile
{
public:
    LibraryFile(int fd, qint64 size)
        : m_fd(fd)
        , m_size(size)
    {
    }
    ~LibraryFile() { ::close(m_fd); }
    LibraryFile(const LibraryFile&) = delete;
    LibraryFile& operator=(const LibraryFile&) = delete;

    // The size the file had when it was opened: what is read of it.
    qint64 size() const { return m_size; }

    // Reads exactly n bytes from offset; false when they are not all there (any thread).
    bool readAt(qint64 offset, char* data, qint64 n) const
    {
        while (n > 0) {
            const ssize_t got = ::pread(m_fd, data, size_t(n), off_t(offset));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            data += got;
            offset += got;
            n -= got;
        }
        return true;
    }

private:
    int m_fd;
    qint64 m_size;
};

namespace
{

// Reads little-endian fields from a range of a library's file as Cursor does
// from memory, through a small buffer: the pictures are streamed through
// their checks, never held.
class FileCursor
{
public:
    FileCursor(const LibraryFile& file, qint64 start, qint64 end)
        : m_file(file)
        , m_pos(start)
        , m_end(end)
    {
    }

    qint64 left() const { return m_end - m_pos; }
    qint64 pos() const { return m_pos; }
    bool ok() const { return m_ok; }
    bool has(qint64 n)
    {
        if (n < 0 || n > left())
            m_ok = false;
        return m_ok;
    }
    quint8 u8()
    {
        uchar b[1] = {};
        take(b, 1);
        return b[0];
    }
    quint16 u16()
    {
        uchar b[2] = {};
        return take(b, 2) ? qFromLittleEndian<quint16>(b) : 0;
    }
    quint32 u32()
    {
        uchar b[4] = {};
        return take(b, 4) ? qFromLittleEndian<quint32>(b) : 0;
    }
    QByteArray bytes(qint64 n)
    {
        if (!has(n))
            return {};
        QByteArray v(static_cast<qsizetype>(n), Qt::Uninitialized);
        return take(v.data(), n) ? v : QByteArray();
    }
    bool skip(qint64 n)
    {
        if (!has(n))
            return false;
        m_pos += n;
        return true;
    }
    // Hands the next n bytes to `piece(data, length)`, a buffer's worth at a time.
    template <class Piece> bool stream(qint64 n, Piece&& piece)
    {
        if (!has(n))
            return false;
        while (n > 0) {
            if (!fill())
                return false;
            const qint64 inBuffer = std::min(n, m_bufferStart + m_bufferLength - m_pos);
            piece(m_buffer.constData() + (m_pos - m_bufferStart), inBuffer);
            m_pos += inBuffer;
            n -= inBuffer;
        }
        return true;
    }

private:
    // Below the size glibc is told to map on its own: the buffer comes from the heap.
    static constexpr qint64 BufferSize = 64 * 1024;

    bool take(void* out, qint64 n)
    {
        auto* at = static_cast<char*>(out);
        return stream(n, [&at](const char* data, qint64 length) {
            std::memcpy(at, data, size_t(length));
            at += length;
        });
    }
    // The buffer holds the byte at m_pos, or fill reads from there on.
    bool fill()
    {
        if (m_pos >= m_bufferStart && m_pos < m_bufferStart + m_bufferLength)
            return true;
        if (m_buffer.isEmpty())
            m_buffer.resize(BufferSize);
        const qint64 length = std::min(BufferSize, left());
        if (!m_file.readAt(m_pos, m_buffer.data(), length)) {
            m_ok = false;
            m_bufferLength = 0;
            return false;
        }
        m_bufferStart = m_pos;
        m_bufferLength = length;
        return true;
    }

    const LibraryFile& m_file;
    qint64 m_pos;
    qint64 m_end;
    QByteArray m_buffer;
    qint64 m_bufferStart = 0;
    qint64 m_bufferLength = 0;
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

// The same for pictures left in the file: each is streamed through its checks
// and its place kept.
bool readPictures(FileCursor& in, int version, int count, int width, int height, QVector<PictureSpan>* out)
{
    out->reserve(count);
    for (int i = 0; i < count; ++i) {
        const quint32 length = in.u32();
        const quint32 stored = version >= 2 ? in.u32() : 0;
        if (!in.ok() || length < 8 || length > in.left())
            return false;
        const PictureSpan span { in.pos(), length, stored };
        QByteArray head;
        quint32 sum = 0;
        const bool read = in.stream(length, [&](const char* data, qint64 n) {
            if (head.size() < 33)
                head.append(data, std::min<qint64>(n, 33 - head.size()));
            if (version >= 2)
                sum = libdeflate_crc32(sum, data, size_t(n));
        });
        if (!read || !pngOfSize(head, width, height) || (version >= 2 && sum != stored))
            return false;
        out->append(span);
    }
    return true;
}

// Where a set's pictures go: their bytes for a library in memory, their places for one in its file.
QVector<QByteArray>* setOf(Actor& actor, bool larger, Cursor&)
{
    return larger ? &actor.frames2x : &actor.frames;
}

QVector<PictureSpan>* setOf(Actor& actor, bool larger, FileCursor&)
{
    return larger ? &actor.frameSpans2x : &actor.frameSpans;
}

QVector<QByteArray> picturesOf(const Actor& actor, bool larger)
{
    QVector<QByteArray> pictures;
    if (larger && !actor.hasLargerPictures())
        return pictures;
    for (int i = 0; i < actor.frameCount(); ++i)
        pictures.append(picture(actor, i, larger));
    return pictures;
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

// Takes a library apart, from memory or from its file: everything but the
// pictures' own bytes goes into `result`. With Pictures::Base (a file only)
// the pictures at twice the size are passed over.
template <class In> Status parseLibrary(In& in, Actor& result, Pictures pictures)
{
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
        if (!readPictures(in, version, frameCount, width, height, setOf(result, false, in)))
            return Status::Invalid;
    } else {
        const quint32 baseSize = in.u32();
        const quint32 doubleSize = in.u32();
        if (!in.ok() || baseSize > in.left())
            return Status::Invalid;
        const qint64 before = in.left();
        if (!readPictures(in, version, frameCount, width, height, setOf(result, false, in))
            || before - in.left() != baseSize)
            return Status::Invalid;
        if (doubleSize > 0) {
            if (doubleSize > in.left())
                return Status::Invalid;
            const qint64 start = in.left();
            bool passOver = false;
            if constexpr (std::is_same_v<In, FileCursor>) {
                result.largerSetOffset = in.pos();
                result.largerSetLength = doubleSize;
                passOver = pictures == Pictures::Base && in.skip(doubleSize);
            }
            if (!passOver && !readPictures(in, version, frameCount, width * 2, height * 2, setOf(result, true, in)))
                return Status::Invalid;
            if (start - in.left() != doubleSize)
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
    return Status::Ok;
}

}

QImage decodeFrame(const QByteArray& png, int width, int height)
{
    const QImage image = decodePng(png, width, height);
    if (image.isNull())
        return image;
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QByteArray picture(const Actor& actor, int frame, bool larger)
{
    if (!actor.file) {
        const QVector<QByteArray>& set = larger ? actor.frames2x : actor.frames;
        return frame >= 0 && frame < set.size() ? set[frame] : QByteArray();
    }
    const QVector<PictureSpan>& spans = larger ? actor.frameSpans2x : actor.frameSpans;
    if (frame < 0 || frame >= spans.size())
        return {};
    const PictureSpan& span = spans[frame];
    QByteArray png(static_cast<qsizetype>(span.length), Qt::Uninitialized);
    // The file was checked as it was read; a picture changed since then is not shown.
    if (!actor.file->readAt(span.offset, png.data(), span.length)
        || (actor.version >= 2 && checksum(png) != span.checksum))
        return {};
    return png;
}

Status checkFirstFrames(const Actor& actor)
{
    // The first frame, the one the character falls back on, is decoded: an
    // accepted library always has a picture to show.
    if (actor.frameCount() == 0 || decodePng(picture(actor, 0, false), actor.width, actor.height).isNull()
        || (actor.hasLargerPictures()
            && decodePng(picture(actor, 0, true), actor.width * 2, actor.height * 2).isNull()))
        return Status::Invalid;
    return Status::Ok;
}

Status parse(const QByteArray& bytes, Actor* actor)
{
    // The frames point into the bytes: a copy of our own, as the caller's may not own theirs.
    const QByteArray owned(bytes.constData(), bytes.size());
    Cursor in(owned);
    Actor result;
    if (parseLibrary(in, result, Pictures::All) != Status::Ok || checkFirstFrames(result) != Status::Ok)
        return Status::Invalid;
    result.storage = { owned };
    *actor = std::move(result);
    return Status::Ok;
}

Status read(const QString& path, Actor* actor, Pictures pictures, FirstFrames firstFrames)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Status::NotFound;
    // Only a regular file is read: a pipe or a device could block or never end.
    // Opened without blocking, so that one put in its place meanwhile cannot
    // hold the open; what was opened is checked again.
    if (!info.isFile() || info.size() > MaxFileSize)
        return Status::Invalid;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return Status::Invalid;
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > MaxFileSize) {
        ::close(fd);
        return Status::Invalid;
    }
    auto file = std::make_shared<const LibraryFile>(fd, qint64(st.st_size));
    FileCursor in(*file, 0, file->size());
    Actor result;
    if (parseLibrary(in, result, pictures) != Status::Ok)
        return Status::Invalid;
    result.file = std::move(file);
    if (firstFrames == FirstFrames::Decode && checkFirstFrames(result) != Status::Ok)
        return Status::Invalid;
    *actor = std::move(result);
    return Status::Ok;
}

Status readLargerPictures(const Actor& actor, QVector<PictureSpan>* spans)
{
    spans->clear();
    if (!actor.file || actor.largerSetLength == 0)
        return Status::Ok;
    FileCursor in(*actor.file, actor.largerSetOffset, actor.largerSetOffset + actor.largerSetLength);
    QVector<PictureSpan> read;
    if (!readPictures(in, actor.version, actor.frameCount(), actor.width * 2, actor.height * 2, &read) || in.left() != 0
        || read.isEmpty())
        return Status::Invalid;
    // The first of them, as the whole read decodes it.
    Actor first;
    first.version = actor.version;
    first.file = actor.file;
    first.frameSpans2x = { read.first() };
    if (decodePng(picture(first, 0, true), actor.width * 2, actor.height * 2).isNull())
        return Status::Invalid;
    *spans = std::move(read);
    return Status::Ok;
}

QByteArray serialize(const Actor& actor)
{
    const QVector<QByteArray> frames = picturesOf(actor, false);
    const QVector<QByteArray> frames2x = picturesOf(actor, true);
    QByteArray out(Magic, 8);
    putU16(out, actor.version);
    putU16(out, actor.width);
    putU16(out, actor.height);
    putU16(out, static_cast<int>(frames.size()));
    putU16(out, static_cast<int>(actor.animations.size()));
    putU16(out, roleValue(actor.showAnimation));
    putU16(out, roleValue(actor.hideAnimation));
    putU16(out, roleValue(actor.idleAnimation));
    if (actor.version >= 2) {
        putU32(out, static_cast<quint32>(picturesSize(actor.version, frames)));
        putU32(out, static_cast<quint32>(picturesSize(actor.version, frames2x)));
        putPictures(out, actor.version, frames);
        putPictures(out, actor.version, frames2x);
    } else {
        putPictures(out, actor.version, frames);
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
