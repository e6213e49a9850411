#include "bitmapfile.h"

#include "texts.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace bitmapfile
{

namespace
{

constexpr qint64 FileHeaderSize = 14;
// The file header and the fields of the info header that the checks read (up to
// the count of palette colours).
constexpr qint64 HeaderFieldsSize = 50;

Result failure(const QString& message)
{
    return Result { QImage(), message };
}

Loaded notLoaded(const QString& message)
{
    return Loaded { QByteArray(), message };
}

QString withoutPeriod(QString reason)
{
    if (reason.endsWith(QLatin1Char('.')))
        reason.chop(1);
    return reason;
}

QString systemReason(int errorNumber)
{
    return withoutPeriod(QString::fromLocal8Bit(std::strerror(errorNumber)));
}

QString cannotOpenMessage(const QString& path, const QString& reason)
{
    return texts::cannotOpenFile(path, withoutPeriod(reason));
}

QString notRegularMessage(const QString& path)
{
    return cannotOpenMessage(path, texts::notARegularFile());
}

// Reads up to count bytes, fewer only at the end of the file or on an error.
QByteArray readUpTo(QFile& file, qint64 count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    qint64 got = 0;
    while (got < count) {
        const qint64 n = file.read(bytes.data() + got, count - got);
        if (n <= 0)
            break;
        got += n;
    }
    bytes.truncate(got);
    return bytes;
}

// What the checks and the cutting read from a bitmap's headers.
struct Header {
    quint32 pixelOffset = 0;
    quint32 infoSize = 0;
    qint64 width = 0;
    qint64 height = 0; // negative for a picture stored top row first
    int bitCount = 0;
    quint32 compression = 0;
    quint32 coloursUsed = 0;
    bool complete = false;

    bool packed() const { return compression == 0 || compression == 3 || compression == 6; }
    bool runLength() const { return (compression == 1 && bitCount == 8) || (compression == 2 && bitCount == 4); }
    qint64 rows() const { return height < 0 ? -height : height; }
    qint64 stride(qint64 pixels) const { return ((pixels * bitCount + 31) / 32) * 4; }
    bool largerThanShown() const { return width > ShownWidth || rows() > ShownHeight; }
    // Where the palette ends: the headers, the colour masks that follow a short
    // header, and the palette of a picture of up to 256 colours.
    qint64 paletteEnd() const
    {
        qint64 masks = 0;
        if (infoSize == 40 && compression == 3)
            masks = 12;
        else if (infoSize == 40 && compression == 6)
            masks = 16;
        qint64 colours = 0;
        if (bitCount <= 8)
            colours = coloursUsed ? coloursUsed : (1u << bitCount);
        return FileHeaderSize + qint64(infoSize) + masks + colours * (infoSize == 12 ? 3 : 4);
    }
};

// The fields of the headers, read in their order; `complete` is false where
// the bytes end before the last field the info header's kind has.
Header headerOf(const QByteArray& bytes)
{
    Header h;
    QDataStream in(bytes);
    in.setByteOrder(QDataStream::LittleEndian);
    quint16 magic = 0;
    quint32 fileSize = 0;
    quint32 reserved = 0;
    in >> magic >> fileSize >> reserved >> h.pixelOffset >> h.infoSize;
    quint16 planes = 0;
    quint16 bitCount = 0;
    if (h.infoSize == 12) {
        quint16 width = 0;
        qint16 height = 0;
        in >> width >> height >> planes >> bitCount;
        h.width = width;
        h.height = height;
    } else {
        qint32 width = 0;
        qint32 height = 0;
        quint32 imageSize = 0;
        quint32 xPixelsPerMetre = 0;
        quint32 yPixelsPerMetre = 0;
        in >> width >> height >> planes >> bitCount >> h.compression >> imageSize >> xPixelsPerMetre >> yPixelsPerMetre
            >> h.coloursUsed;
        h.width = width;
        h.height = height;
    }
    h.bitCount = bitCount;
    h.complete = in.status() == QDataStream::Ok;
    return h;
}

// Checks the headers of an uncompressed or bit-field bitmap against the
// file's length. Compressed (RLE) data is left to the image reader, whose
// output size is bounded by the dimension check done here first.
// `bytes` is the start of the file, its headers (fields missing from it make the
// headers cut short); `size` is the length of the whole file.
QString checkHeaders(const QByteArray& bytes, qint64 size)
{
    if (size < FileHeaderSize + 4)
        return texts::bitmapNotValid();
    const Header h = headerOf(bytes);
    if (h.infoSize != 12 && h.infoSize < 40)
        return texts::bitmapNotValid();
    if (FileHeaderSize + qint64(h.infoSize) > size || !h.complete)
        return texts::bitmapHeaderTruncated();
    const qint64 width = h.width;
    const qint64 height = h.rows();
    if (width <= 0 || height <= 0)
        return texts::bitmapNotValid();
    if (width > MaxSide || height > MaxSide || width * height > MaxPixels)
        return texts::bitmapTooLarge(int(width), int(height));
    switch (h.bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        return texts::bitmapNotValid();
    }
    if (h.pixelOffset < FileHeaderSize + h.infoSize || h.pixelOffset > size)
        return texts::bitmapNotValid();
    // A palette of more colours than the pixels can name is no bitmap.
    if (h.bitCount <= 8 && h.coloursUsed > (1u << h.bitCount))
        return texts::bitmapNotValid();

    if (h.packed() && qint64(h.pixelOffset) + h.stride(width) * height > size)
        return texts::bitmapTruncated();
    return QString();
}

// Reads count bytes at offset of the whole file; fewer where it ends.
using ReadAt = std::function<QByteArray(qint64 offset, qint64 count)>;

// An uncompressed picture larger than the part kept, as a bitmap of that part
// alone: its headers and palette, then of each row kept the bytes of the
// pixels kept. Empty where the headers and palette do not come before the
// pixels (the picture is then read whole).
QByteArray shownPartOfPacked(const Header& h, const ReadAt& readAt)
{
    const qint64 prefix = h.paletteEnd();
    if (prefix > h.pixelOffset || prefix > 64 * 1024)
        return QByteArray();
    const qint64 keptRows = std::min<qint64>(h.rows(), ShownHeight);
    const qint64 keptWidth = std::min<qint64>(h.width, ShownWidth);
    const qint64 strideIn = h.stride(h.width);
    const qint64 strideOut = h.stride(keptWidth);
    QByteArray out = readAt(0, prefix);
    if (out.size() != prefix)
        return QByteArray();
    // The rows at the top of the picture: the last ones of a file stored bottom row first.
    const qint64 firstRow = h.height > 0 ? h.rows() - keptRows : 0;
    const QByteArray rows = readAt(h.pixelOffset + firstRow * strideIn, keptRows * strideIn);
    if (rows.size() != keptRows * strideIn)
        return QByteArray();
    out.reserve(prefix + keptRows * strideOut);
    for (qint64 r = 0; r < keptRows; ++r)
        out.append(rows.constData() + r * strideIn, strideOut);
    auto put32 = [&out](int at, quint32 v) { qToLittleEndian<quint32>(v, out.data() + at); };
    put32(2, quint32(out.size()));
    put32(10, quint32(prefix));
    if (h.infoSize == 12) {
        qToLittleEndian<quint16>(quint16(keptWidth), out.data() + 18);
        qToLittleEndian<quint16>(quint16(h.height > 0 ? keptRows : -keptRows), out.data() + 20);
    } else {
        put32(18, quint32(keptWidth));
        put32(22, quint32(qint32(h.height > 0 ? keptRows : -keptRows)));
        put32(34, quint32(keptRows * strideOut));
    }
    return out;
}

// The part kept of a run-length encoded picture larger than it, decoded here
// so that the pixels outside it are never stored: each pixel's palette index
// (pixels the data leaves out are index 0), with the file's palette made
// full. Pixels past a row's end and rows past the picture's are passed over.
QImage shownPartOfRunLength(const Header& h, const QByteArray& bytes)
{
    const int keptWidth = int(std::min<qint64>(h.width, ShownWidth));
    const int keptRows = int(std::min<qint64>(h.rows(), ShownHeight));
    QImage image(keptWidth, keptRows, QImage::Format_Indexed8);
    if (image.isNull())
        return image;
    image.fill(0);
    QList<QRgb> colours(256, qRgb(0, 0, 0));
    const qint64 paletteStart = FileHeaderSize + qint64(h.infoSize);
    const qint64 entries = h.coloursUsed ? h.coloursUsed : (1 << h.bitCount);
    for (qint64 i = 0; i < entries && paletteStart + i * 4 + 3 <= qint64(bytes.size()) && i < 256; ++i) {
        const auto* e = reinterpret_cast<const uchar*>(bytes.constData() + paletteStart + i * 4);
        colours[int(i)] = qRgb(e[2], e[1], e[0]);
    }
    image.setColorTable(colours);

    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const qint64 end = bytes.size();
    qint64 at = h.pixelOffset;
    const bool fourBits = h.bitCount == 4;
    const qint64 width = h.width;
    const qint64 rows = h.rows();
    qint64 x = 0;
    qint64 row = 0; // counted from the first row stored
    auto put = [&](uchar index) {
        if (x < keptWidth) {
            const qint64 y = h.height > 0 ? rows - 1 - row : row;
            if (y < keptRows)
                image.scanLine(int(y))[x] = index;
        }
        ++x;
    };
    while (at + 1 < end && row < rows) {
        const uchar count = data[at];
        const uchar value = data[at + 1];
        at += 2;
        if (count > 0) {
            for (int i = 0; i < count && x < width; ++i)
                put(fourBits ? uchar(i % 2 == 0 ? value >> 4 : value & 0x0f) : value);
            continue;
        }
        if (value == 0) { // end of line
            x = 0;
            ++row;
        } else if (value == 1) { // end of bitmap
            break;
        } else if (value == 2) { // move right and up
            if (at + 1 >= end)
                break;
            x += data[at];
            row += data[at + 1];
            at += 2;
        } else { // `value` pixels as they are, padded to a whole 16-bit word
            const qint64 length = fourBits ? (value + 1) / 2 : value;
            if (at + length > end)
                break;
            for (int i = 0; i < value && x < width; ++i)
                put(fourBits ? uchar(i % 2 == 0 ? data[at + i / 2] >> 4 : data[at + i / 2] & 0x0f) : data[at + i]);
            at += length + (length & 1);
        }
    }
    return image;
}

}

QString cannotOpenMessage(const QString& path, int errorNumber)
{
    return cannotOpenMessage(path, systemReason(errorNumber));
}

Result decode(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return Result {};
    if (bytes.size() < FileHeaderSize)
        return failure(texts::streamReadError());
    if (bytes[0] != 'B' || bytes[1] != 'M')
        return failure(texts::bitmapNotValid());
    const QString problem = checkHeaders(bytes, bytes.size());
    if (!problem.isEmpty())
        return failure(problem);
    const Header header = headerOf(bytes);
    if (header.largerThanShown() && header.runLength())
        return Result { shownPartOfRunLength(header, bytes), QString() };
    QByteArray shown;
    if (header.largerThanShown() && header.packed()) {
        shown = shownPartOfPacked(header, [&bytes](qint64 offset, qint64 count) {
            return offset >= bytes.size() ? QByteArray() : bytes.mid(offset, count);
        });
    }

    QBuffer buffer;
    buffer.setData(shown.isEmpty() ? bytes : shown);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    // Only Qt's own bitmap reader: probing the content would load every image plugin
    // installed, a few milliseconds of the start-up.
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(false);
    QImage image = reader.read();
    if (image.isNull()) {
        QString message = reader.errorString();
        if (message.isEmpty())
            message = texts::bitmapNotValid();
        return failure(message);
    }
    if (image.width() > ShownWidth || image.height() > ShownHeight)
        image = image.copy(0, 0, std::min(image.width(), ShownWidth), std::min(image.height(), ShownHeight));
    // A palette shorter than the pixel depth allows leaves some pixel values
    // without a colour; those are drawn black rather than read past the palette.
    if (image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono
        || image.format() == QImage::Format_MonoLSB) {
        const int entries = 1 << image.depth();
        if (image.colorCount() < entries) {
            QList<QRgb> colours = image.colorTable();
            colours.resize(entries, qRgb(0, 0, 0));
            image.setColorTable(colours);
        }
    }
    return Result { image, QString() };
}

Loaded load(const QString& path)
{
    // The kind of file is checked before opening it: opening a FIFO waits for a
    // writer, and a device may never end. stat() follows symbolic links.
    struct stat info {
    };
    const QByteArray name = QFile::encodeName(path);
    if (::stat(name.constData(), &info) != 0)
        return notLoaded(cannotOpenMessage(path, errno));
    if (S_ISDIR(info.st_mode))
        return notLoaded(cannotOpenMessage(path, EISDIR));
    if (!S_ISREG(info.st_mode))
        return notLoaded(notRegularMessage(path));

    // Opened without blocking all the same, in case the name was replaced in the
    // meantime, and checked again on what was opened.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return notLoaded(cannotOpenMessage(path, errno));
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return notLoaded(cannotOpenMessage(path, file.errorString()));
    }
    struct stat opened {
    };
    if (::fstat(fd, &opened) != 0)
        return notLoaded(cannotOpenMessage(path, errno));
    if (!S_ISREG(opened.st_mode))
        return notLoaded(S_ISDIR(opened.st_mode) ? cannotOpenMessage(path, EISDIR) : notRegularMessage(path));

    const qint64 size = opened.st_size;
    // The headers are read first: a file whose headers announce a picture
    // beyond the limits is refused before any memory is taken for its body.
    QByteArray bytes = readUpTo(file, qMin(size, HeaderFieldsSize));
    if (file.error() != QFileDevice::NoError)
        return notLoaded(cannotOpenMessage(path, file.errorString()));
    // What is no bitmap is told by its first bytes.
    if (!bytes.startsWith("BM"))
        return Loaded { bytes, QString() };
    if (bytes.size() == HeaderFieldsSize) {
        const QString problem = checkHeaders(bytes, size);
        if (!problem.isEmpty())
            return notLoaded(problem);
        // Of an uncompressed picture only the part kept is read, whatever the
        // file holds besides.
        const Header header = headerOf(bytes);
        if (header.packed()) {
            QString error;
            QByteArray shown = shownPartOfPacked(header, [&file, &error](qint64 offset, qint64 count) {
                if (!file.seek(offset)) {
                    error = file.errorString();
                    return QByteArray();
                }
                return readUpTo(file, count);
            });
            if (file.error() != QFileDevice::NoError)
                return notLoaded(cannotOpenMessage(path, file.errorString()));
            if (!shown.isEmpty())
                return Loaded { shown, QString() };
            if (!file.seek(bytes.size()))
                return notLoaded(cannotOpenMessage(path, file.errorString()));
        }
    }
    // The longest file a picture within the limits can need: its compressed
    // pixels take at most two bytes each, with room for headers and palettes.
    // Anything longer is read only that far.
    constexpr qint64 MaxFileSize = MaxPixels * 2 + 64 * 1024;
    const qint64 wanted = qMin<qint64>(size, MaxFileSize);
    if (bytes.size() < wanted) {
        // Read into its place: a second copy of the body would double what it takes.
        qint64 got = bytes.size();
        bytes.resize(wanted);
        while (got < wanted) {
            const qint64 n = file.read(bytes.data() + got, wanted - got);
            if (n <= 0)
                break;
            got += n;
        }
        bytes.truncate(got);
        if (file.error() != QFileDevice::NoError)
            return notLoaded(cannotOpenMessage(path, file.errorString()));
    }
    return Loaded { bytes, QString() };
}

Result decode(const Loaded& loaded)
{
    return loaded.ok() ? decode(loaded.bytes) : failure(loaded.error);
}

Result read(const QString& path)
{
    return decode(load(path));
}

QString workingFolder(QString* error)
{
    QByteArray buffer(4096, Qt::Uninitialized);
    while (::getcwd(buffer.data(), size_t(buffer.size())) == nullptr) {
        if (errno == ERANGE && buffer.size() < (1 << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (error)
            *error = errno == ENOENT ? texts::workingFolderGone() : systemReason(errno);
        return QString();
    }
    // Linux marks a folder outside the process's root as "(unreachable)/...".
    if (buffer[0] != '/') {
        if (error)
            *error = texts::workingFolderUnreachable();
        return QString();
    }
    return QFile::decodeName(buffer.constData());
}

Result readInWorkingFolder(const QString& name)
{
    QString why;
    const QString folder = workingFolder(&why);
    if (folder.isEmpty())
        return failure(texts::cannotOpenInWorkingFolder(name, why));
    return read(QDir(folder).filePath(name));
}

}
