#include "actorfile.h"

#include "pngfile.h"
#include "texts.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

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

// A range of a library's file as a device for QDataStream, read with pread so
// that several readers, on any threads, can share the one open file. The
// fields are read through a small buffer of its own; a read of a buffer's
// worth or more goes straight to the caller. Unbuffered as far as QIODevice
// is concerned, so that pos() is where the next byte comes from.
class FileRange final : public QIODevice
{
public:
    FileRange(const LibraryFile& file, qint64 start, qint64 end)
        : m_file(file)
        , m_start(start)
        , m_length(std::max<qint64>(0, end - start))
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_length; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 at = pos();
        const qint64 n = std::min(maxSize, m_length - at);
        if (n <= 0)
            return 0;
        if (n >= BufferSize)
            return m_file.readAt(m_start + at, data, n) ? n : -1;
        qint64 done = 0;
        while (done < n) {
            if (!fill(at + done))
                return -1;
            const qint64 inBuffer = std::min(n - done, m_bufferStart + m_bufferLength - (at + done));
            std::memcpy(data + done, m_buffer.constData() + (at + done - m_bufferStart), size_t(inBuffer));
            done += inBuffer;
        }
        return done;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    // Below the size glibc is told to map on its own: the buffer comes from the heap.
    static constexpr qint64 BufferSize = 64 * 1024;

    // The buffer holds the byte at `at`, or fill reads from there on.
    bool fill(qint64 at)
    {
        if (at >= m_bufferStart && at < m_bufferStart + m_bufferLength)
            return true;
        if (m_buffer.isEmpty())
            m_buffer.resize(BufferSize);
        const qint64 length = std::min(BufferSize, m_length - at);
        m_bufferLength = 0;
        if (!m_file.readAt(m_start + at, m_buffer.data(), length))
            return false;
        m_bufferStart = at;
        m_bufferLength = length;
        return true;
    }

    const LibraryFile& m_file;
    qint64 m_start;
    qint64 m_length;
    QByteArray m_buffer;
    qint64 m_bufferStart = 0;
    qint64 m_bufferLength = 0;
};

// The library's fields are little-endian; a stream that runs short, or is
// told a length it does not hold, stays failed for good.
void littleEndian(QDataStream& in)
{
    in.setByteOrder(QDataStream::LittleEndian);
}

qint64 left(const QDataStream& in)
{
    return in.device()->size() - in.device()->pos();
}

bool ok(const QDataStream& in)
{
    return in.status() == QDataStream::Ok;
}

// Whether n more bytes are there; fails the stream when they are not.
bool has(QDataStream& in, qint64 n)
{
    if (n < 0 || n > left(in))
        in.setStatus(QDataStream::ReadPastEnd);
    return ok(in);
}

template <class T> T field(QDataStream& in)
{
    T value = 0;
    in >> value;
    return value;
}

QByteArray bytes(QDataStream& in, qint64 n)
{
    if (!has(in, n))
        return {};
    QByteArray v(static_cast<qsizetype>(n), Qt::Uninitialized);
    if (in.readRawData(v.data(), int(n)) != n) {
        in.setStatus(QDataStream::ReadPastEnd);
        return {};
    }
    return v;
}

// Hands the next n bytes to `piece(data, length)`, a chunk at a time.
template <class Piece> bool stream(QDataStream& in, qint64 n, Piece&& piece)
{
    constexpr qint64 Chunk = 64 * 1024;
    if (!has(in, n))
        return false;
    QByteArray chunk(static_cast<qsizetype>(std::min(n, Chunk)), Qt::Uninitialized);
    while (n > 0) {
        const int length = int(std::min(n, Chunk));
        if (in.readRawData(chunk.data(), length) != length) {
            in.setStatus(QDataStream::ReadPastEnd);
            return false;
        }
        piece(chunk.constData(), qint64(length));
        n -= length;
    }
    return true;
}

int roleIndex(quint16 value, int animationCount, bool* ok)
{
    if (value == NoAnimation)
        return -1;
    if (value >= animationCount)
        *ok = false;
    return value;
}

quint16 roleValue(int index)
{
    return index < 0 ? NoAnimation : static_cast<quint16>(index);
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
// each its length and checksum, version 1 its length only. Each is streamed
// through its checks, and its place kept: `base` is where the stream's first
// byte lies in the library.
bool readPictures(
    QDataStream& in, qint64 base, int version, int count, int width, int height, QVector<PictureSpan>* out)
{
    out->reserve(count);
    for (int i = 0; i < count; ++i) {
        const quint32 length = field<quint32>(in);
        const quint32 stored = version >= 2 ? field<quint32>(in) : 0;
        if (!ok(in) || length < 8 || length > left(in))
            return false;
        const PictureSpan span { base + in.device()->pos(), length, stored };
        QByteArray head;
        quint32 sum = 0;
        const bool read = stream(in, length, [&](const char* data, qint64 n) {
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

QVector<QByteArray> picturesOf(const Actor& actor, bool larger)
{
    QVector<QByteArray> pictures;
    if (larger && !actor.hasLargerPictures())
        return pictures;
    for (int i = 0; i < actor.frameCount(); ++i)
        pictures.append(picture(actor, i, larger));
    return pictures;
}

void putPictures(QDataStream& out, int version, const QVector<QByteArray>& pictures)
{
    for (const QByteArray& png : pictures) {
        out << static_cast<quint32>(png.size());
        if (version >= 2)
            out << checksum(png);
        out.writeRawData(png.constData(), int(png.size()));
    }
}

qint64 picturesSize(int version, const QVector<QByteArray>& pictures)
{
    qint64 size = 0;
    for (const QByteArray& png : pictures)
        size += (version >= 2 ? 8 : 4) + png.size();
    return size;
}

// Where the stream reads from: a library in memory, or one left in its file,
// whose pictures at twice the size may be passed over (Pictures::Base).
enum class Source { Memory, File };

// Takes a library apart: everything but the pictures' own bytes goes into
// `result`, the pictures as their places in the library.
Status parseLibrary(QDataStream& in, Source source, Actor& result, Pictures pictures)
{
    littleEndian(in);
    const QByteArray magic = bytes(in, 8);
    if (!ok(in) || std::memcmp(magic.constData(), Magic, 8) != 0)
        return Status::Invalid;
    const int version = field<quint16>(in);
    const int width = field<quint16>(in);
    const int height = field<quint16>(in);
    const int frameCount = field<quint16>(in);
    const int animationCount = field<quint16>(in);
    const quint16 show = field<quint16>(in);
    const quint16 hide = field<quint16>(in);
    const quint16 idle = field<quint16>(in);
    if (!ok(in) || version < 1 || version > Version)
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
    if (!has(in, qint64(frameCount) * pictureField + qint64(animationCount) * 5))
        return Status::Invalid;
    if (version == 1) {
        if (!readPictures(in, 0, version, frameCount, width, height, &result.frameSpans))
            return Status::Invalid;
    } else {
        const quint32 baseSize = field<quint32>(in);
        const quint32 doubleSize = field<quint32>(in);
        if (!ok(in) || baseSize > left(in))
            return Status::Invalid;
        const qint64 before = left(in);
        if (!readPictures(in, 0, version, frameCount, width, height, &result.frameSpans)
            || before - left(in) != baseSize)
            return Status::Invalid;
        if (doubleSize > 0) {
            if (doubleSize > left(in))
                return Status::Invalid;
            const qint64 start = left(in);
            bool passOver = false;
            if (source == Source::File) {
                result.largerSetOffset = in.device()->pos();
                result.largerSetLength = doubleSize;
                passOver = pictures == Pictures::Base && in.skipRawData(int(doubleSize)) == int(doubleSize);
            }
            if (!passOver && !readPictures(in, 0, version, frameCount, width * 2, height * 2, &result.frameSpans2x))
                return Status::Invalid;
            if (start - left(in) != doubleSize)
                return Status::Invalid;
            result.libraryHas2x = true;
        }
    }

    result.animations.reserve(animationCount);
    for (int i = 0; i < animationCount; ++i) {
        ActorAnimation animation;
        animation.kind = field<quint16>(in);
        const int nameLength = field<quint8>(in);
        QStringDecoder utf8(
            QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        animation.name = utf8(bytes(in, nameLength));
        const int stepCount = field<quint16>(in);
        if (!ok(in) || utf8.hasError() || stepCount < 1 || stepCount > MaxSteps || !has(in, qint64(stepCount) * 4))
            return Status::Invalid;
        animation.steps.reserve(stepCount);
        for (int s = 0; s < stepCount; ++s) {
            ActorStep step;
            step.frame = field<quint16>(in);
            step.durationMs = field<quint16>(in);
            if (step.frame >= frameCount || step.durationMs < 1 || step.durationMs > MaxStepMs)
                return Status::Invalid;
            animation.steps.append(step);
        }
        result.animations.append(std::move(animation));
    }
    if (!ok(in) || left(in) != 0)
        return Status::Invalid;
    return Status::Ok;
}

}

QImage decodeFrame(const QByteArray& png, int width, int height)
{
    const QImage image = decodePng(png, QSize(width, height));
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
    if (actor.frameCount() == 0 || decodePng(picture(actor, 0, false), QSize(actor.width, actor.height)).isNull()
        || (actor.hasLargerPictures()
            && decodePng(picture(actor, 0, true), QSize(actor.width * 2, actor.height * 2)).isNull()))
        return Status::Invalid;
    return Status::Ok;
}

Status parse(const QByteArray& bytes, Actor* actor)
{
    // The frames point into the bytes: a copy of our own, as the caller's may not own theirs.
    const QByteArray owned(bytes.constData(), bytes.size());
    QDataStream in(owned);
    Actor result;
    if (parseLibrary(in, Source::Memory, result, Pictures::All) != Status::Ok)
        return Status::Invalid;
    // A library in memory holds its pictures' bytes rather than their places.
    for (auto [spans, frames] :
        { std::pair { &result.frameSpans, &result.frames }, std::pair { &result.frameSpans2x, &result.frames2x } }) {
        frames->reserve(spans->size());
        for (const PictureSpan& span : std::as_const(*spans))
            frames->append(QByteArray::fromRawData(owned.constData() + span.offset, qsizetype(span.length)));
        spans->clear();
    }
    if (checkFirstFrames(result) != Status::Ok)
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
    FileRange range(*file, 0, file->size());
    QDataStream in(&range);
    Actor result;
    if (parseLibrary(in, Source::File, result, pictures) != Status::Ok)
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
    FileRange range(*actor.file, actor.largerSetOffset, actor.largerSetOffset + actor.largerSetLength);
    QDataStream in(&range);
    littleEndian(in);
    QVector<PictureSpan> read;
    if (!readPictures(
            in, actor.largerSetOffset, actor.version, actor.frameCount(), actor.width * 2, actor.height * 2, &read)
        || left(in) != 0 || read.isEmpty())
        return Status::Invalid;
    // The first of them, as the whole read decodes it.
    Actor first;
    first.version = actor.version;
    first.file = actor.file;
    first.frameSpans2x = { read.first() };
    if (decodePng(picture(first, 0, true), QSize(actor.width * 2, actor.height * 2)).isNull())
        return Status::Invalid;
    *spans = std::move(read);
    return Status::Ok;
}

QByteArray serialize(const Actor& actor)
{
    const QVector<QByteArray> frames = picturesOf(actor, false);
    const QVector<QByteArray> frames2x = picturesOf(actor, true);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    littleEndian(out);
    out.writeRawData(Magic, 8);
    out << quint16(actor.version) << quint16(actor.width) << quint16(actor.height) << quint16(frames.size())
        << quint16(actor.animations.size()) << roleValue(actor.showAnimation) << roleValue(actor.hideAnimation)
        << roleValue(actor.idleAnimation);
    if (actor.version >= 2) {
        out << quint32(picturesSize(actor.version, frames)) << quint32(picturesSize(actor.version, frames2x));
        putPictures(out, actor.version, frames);
        putPictures(out, actor.version, frames2x);
    } else {
        putPictures(out, actor.version, frames);
    }
    for (const ActorAnimation& animation : actor.animations) {
        const QByteArray name = animation.name.toUtf8().left(255);
        out << quint16(animation.kind) << quint8(name.size());
        out.writeRawData(name.constData(), int(name.size()));
        out << quint16(animation.steps.size());
        for (const ActorStep& step : animation.steps)
            out << quint16(step.frame) << quint16(step.durationMs);
    }
    return bytes;
}

QString failureMessage(const QString& path, Status status)
{
    const QString reason = status == Status::NotFound ? texts::actorFileNotFound() : texts::actorFileNotValid();
    return QFileInfo(path).absoluteFilePath() + QLatin1Char('\n') + reason;
}

}
