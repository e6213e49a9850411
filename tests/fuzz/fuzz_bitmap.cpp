// Feeds arbitrary bytes to the background picture reader: our header checks
// first, then the image reader behind them. Whatever the bytes, it must give a
// picture within the size limits or a message, never both and never neither.
#include "bitmapfile.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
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
