// Feeds arbitrary bytes to the background picture reader the way the game
// meets them: written to a bg.dat and read with the file reader the menu calls
// (the fuzzer keeps its own working folder, where its corpus paths lead), so the file checks, our header checks and the
// image reader behind them are all reached. Whatever the bytes, it must give a picture within the size limits or a
// message, never both and never neither, and every pixel of the picture must have a colour.
#include "bitmapfile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Most random bytes stop at the header checks. Inputs that begin with '#' are
// instead taken as a small picture's settings and then its palette and pixel
// bytes, under a header that agrees with them, so that the image reader behind
// the checks sees every kind of pixel data and compressed stream.
QByteArray withFittingHeader(const uint8_t* data, size_t size)
{
    if (size < 5)
        return {};
    static const quint16 depths[] = { 1, 4, 8, 16, 24, 32 };
    const quint32 width = 1 + data[1] % 64;
    const qint32 height = (data[2] & 0x80) ? -qint32(1 + data[2] % 64) : qint32(1 + data[2] % 64);
    const quint16 depth = depths[data[3] % 6];
    const quint32 compression = data[4] % 4;
    const QByteArray rest(reinterpret_cast<const char*>(data) + 5, qsizetype(size - 5));
    QByteArray h(54, '\0');
    auto put32 = [&h](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            h[at + i] = char(v >> (8 * i));
    };
    h[0] = 'B';
    h[1] = 'M';
    put32(2, quint32(54 + rest.size()));
    const quint32 palette = depth <= 8 ? (4u << depth) : (compression == 3 ? 12u : 0u);
    put32(10, 54 + qMin<quint32>(palette, quint32(rest.size())));
    put32(14, 40);
    put32(18, width);
    put32(22, quint32(height));
    h[26] = 1;
    h[28] = char(depth);
    put32(30, compression);
    return h + rest;
}

// The folder of bg.dat for the whole run: a fresh one, on a memory file system when there is one.
const QString& folder()
{
    static QTemporaryDir dir(
        QDir(QFile::exists(QStringLiteral("/dev/shm")) ? QStringLiteral("/dev/shm") : QDir::tempPath())
            .filePath(QStringLiteral("fuzz_bitmap-XXXXXX")));
    if (!dir.isValid())
        std::abort();
    static const QString path = dir.path();
    return path;
}

// Inputs that begin with '!' put something else than a plain file at bg.dat,
// chosen by the next byte; the rest of the input is the file's bytes where one is made.
void placeBackground(const uint8_t* data, size_t size, const QByteArray& bytes)
{
    const QString path = folder() + QStringLiteral("/bg.dat");
    const QByteArray name = QFile::encodeName(path);
    if (::unlink(name.constData()) != 0)
        ::rmdir(name.constData());
    const int kind = size > 1 && data[0] == '!' ? data[1] % 6 : 0;
    switch (kind) {
    case 1:
        ::mkfifo(name.constData(), 0600);
        return;
    case 2:
        (void)::symlink("/dev/zero", name.constData());
        return;
    case 3:
        ::mkdir(name.constData(), 0700);
        return;
    case 4:
        return;
    case 5:
        (void)::symlink(name.constData(), name.constData());
        return;
    default:
        break;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
}

// Qt's own complaints about what it was given count as findings too: a pixel value
// beyond the palette ("QImage::pixel: color table index out of range") above all.
void trapOnImageWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtDebugMsg && message.startsWith(QLatin1String("QImage")))
        __builtin_trap();
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(trapOnImageWarnings);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = size > 0 && data[0] == '#' ? withFittingHeader(data, size)
        : size > 1 && data[0] == '!' ? QByteArray(reinterpret_cast<const char*>(data) + 2, qsizetype(size - 2))
                                     : QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    placeBackground(data, size, bytes);
    const bitmapfile::Result result = bitmapfile::read(QDir(folder()).filePath(QStringLiteral("bg.dat")));
    const bool plainFile = !(size > 1 && data[0] == '!' && data[1] % 6 != 0);
    if (!plainFile) {
        if (result.ok())
            __builtin_trap();
        return 0;
    }
    if (result.ok()) {
        if (result.image.isNull() != bytes.isEmpty())
            __builtin_trap();
        if (result.image.width() > bitmapfile::MaxSide || result.image.height() > bitmapfile::MaxSide)
            __builtin_trap();
        // The picture is drawn by the menu: every pixel must have a colour.
        const QImage& image = result.image;
        if (!image.isNull() && image.depth() <= 8 && image.colorCount() < (1 << image.depth()))
            __builtin_trap();
        if (!image.isNull())
            (void)image.convertToFormat(QImage::Format_RGB32).pixel(image.width() - 1, image.height() - 1);
    } else if (!result.image.isNull()) {
        __builtin_trap();
    }
    return 0;
}
