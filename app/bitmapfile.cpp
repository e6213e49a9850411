#include "bitmapfile.h"

#include "texts.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

quint32 le32(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

quint16 le16(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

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

// Checks the headers of an uncompressed or bit-field bitmap against the
// file's length. Compressed (RLE) data is left to the image reader, whose
// output size is bounded by the dimension check done here first.
// `bytes` holds at least the headers' fields; `size` is the length of the whole file.
QString checkHeaders(const QByteArray& bytes, qint64 size)
{
    if (size < FileHeaderSize + 4)
        return texts::bitmapNotValid();
    const quint32 pixelOffset = le32(bytes, 10);
    const quint32 infoSize = le32(bytes, 14);
    if (infoSize != 12 && infoSize < 40)
        return texts::bitmapNotValid();
    if (FileHeaderSize + qint64(infoSize) > size)
        return texts::bitmapHeaderTruncated();

    qint64 width, height;
    int bitCount;
    quint32 compression = 0;
    quint32 coloursUsed = 0;
    if (infoSize == 12) {
        width = le16(bytes, 18);
        height = qint16(le16(bytes, 20));
        bitCount = le16(bytes, 24);
    } else {
        width = qint32(le32(bytes, 18));
        height = qint32(le32(bytes, 22));
        bitCount = le16(bytes, 28);
        compression = le32(bytes, 30);
        coloursUsed = le32(bytes, 46);
    }
    if (height < 0)
        height = -height;
    if (width <= 0 || height <= 0)
        return texts::bitmapNotValid();
    if (width > MaxSide || height > MaxSide || width * height > MaxPixels)
        return texts::bitmapTooLarge(width, height);
    switch (bitCount) {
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
    if (pixelOffset < FileHeaderSize + infoSize || pixelOffset > size)
        return texts::bitmapNotValid();
    // A palette of more colours than the pixels can name is no bitmap.
    if (bitCount <= 8 && coloursUsed > (1u << bitCount))
        return texts::bitmapNotValid();

    const bool packed = compression == 0 || compression == 3 || compression == 6;
    if (packed) {
        const qint64 stride = ((width * bitCount + 31) / 32) * 4;
        if (qint64(pixelOffset) + stride * height > size)
            return texts::bitmapTruncated();
    }
    return QString();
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

    QBuffer buffer;
    buffer.setData(bytes);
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
    // The largest file a picture within the limits can need, with room for
    // headers and palettes; anything longer is read only that far.
    constexpr qint64 MaxFileSize = MaxPixels * 4 + 64 * 1024;
    const qint64 wanted = qMin<qint64>(size, MaxFileSize);
    // The headers are read first: a file whose headers announce a picture
    // beyond the limits is refused before any memory is taken for its body.
    QByteArray bytes = readUpTo(file, qMin(wanted, HeaderFieldsSize));
    if (file.error() != QFileDevice::NoError)
        return notLoaded(cannotOpenMessage(path, file.errorString()));
    if (bytes.size() == HeaderFieldsSize && bytes.startsWith("BM")) {
        const QString problem = checkHeaders(bytes, size);
        if (!problem.isEmpty())
            return notLoaded(problem);
    }
    if (bytes.size() < wanted) {
        bytes += readUpTo(file, wanted - bytes.size());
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
