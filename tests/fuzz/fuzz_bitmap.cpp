// Feeds arbitrary bytes to the background picture reader: our header checks
// first, then the image reader behind them. Whatever the bytes, it must give a
// picture within the size limits or a message, never both and never neither.
#include "bitmapfile.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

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

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = size > 0 && data[0] == '#'
        ? withFittingHeader(data, size)
        : QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const bitmapfile::Result result = bitmapfile::decode(bytes);
    if (result.ok()) {
        if (result.image.isNull() != bytes.isEmpty())
            __builtin_trap();
        if (result.image.width() > bitmapfile::MaxSide || result.image.height() > bitmapfile::MaxSide)
            __builtin_trap();
        // The picture is drawn by the menu: its pixels must all be readable.
        if (!result.image.isNull())
            (void)result.image.pixel(result.image.width() - 1, result.image.height() - 1);
    } else if (!result.image.isNull()) {
        __builtin_trap();
    }
    return 0;
}
