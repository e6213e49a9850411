// Feeds arbitrary bytes to the actor library reader: it must refuse or
// accept them without crashing, hanging or allocating without bound.
//
// Random changes to a library almost always break a checksum, and the reader
// stops there. So most mutations are followed by a fix-up: the checksum of each
// picture (version 2), the CRC of each chunk inside the pictures and the lengths
// of the picture sets are made right again, and the PNG decoder and our frame
// handling see arbitrary picture contents. One mutation in four is left as it
// is, so the checks that refuse wrong checksums are still fuzzed too.
#include "actorfile.h"

#include <QByteArray>
#include <QtEndian>

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace
{

quint32 crcOf(const uint8_t* data, size_t size)
{
    return quint32(crc32(crc32(0L, Z_NULL, 0), data, uInt(size)));
}

// Sets the CRC of every whole chunk of a PNG picture to match its type and data.
void fixChunks(uint8_t* png, size_t size)
{
    size_t at = 8;
    while (at + 12 <= size) {
        const quint32 length = qFromBigEndian<quint32>(png + at);
        if (length > size - at - 12)
            return;
        qToBigEndian(crcOf(png + at + 4, 4 + length), png + at + 8 + length);
        at += 12 + length;
    }
}

// Walks one set of pictures from `at`; fixes what it can and returns where the
// set ends, or 0 when a picture runs past the end.
size_t fixPictures(uint8_t* data, size_t size, size_t at, int count, bool checksums)
{
    const size_t field = checksums ? 8 : 4;
    for (int i = 0; i < count; ++i) {
        if (at + field > size)
            return 0;
        const quint32 length = qFromLittleEndian<quint32>(data + at);
        if (length > size - at - field)
            return 0;
        uint8_t* png = data + at + field;
        fixChunks(png, length);
        if (checksums)
            qToLittleEndian(crcOf(png, length), data + at + 4);
        at += field + length;
    }
    return at;
}

void fixUp(uint8_t* data, size_t size)
{
    if (size < size_t(actorfile::HeaderSize) || std::memcmp(data, "ACTORLIB", 8) != 0)
        return;
    const int version = qFromLittleEndian<quint16>(data + 8);
    const int frames = qFromLittleEndian<quint16>(data + 14);
    if (frames < 1 || frames > actorfile::MaxFrames)
        return;
    if (version == 1) {
        fixPictures(data, size, actorfile::HeaderSize, frames, false);
        return;
    }
    if (version != 2 || size < size_t(actorfile::HeaderSize + actorfile::SetTableSize))
        return;
    const size_t first = actorfile::HeaderSize + actorfile::SetTableSize;
    const size_t end = fixPictures(data, size, first, frames, true);
    if (end == 0)
        return;
    qToLittleEndian(quint32(end - first), data + actorfile::HeaderSize);
    // A second set follows when its length says so; it is left out when it does not fit.
    if (qFromLittleEndian<quint32>(data + actorfile::HeaderSize + 4) == 0)
        return;
    const size_t second = fixPictures(data, size, end, frames, true);
    qToLittleEndian(quint32(second == 0 ? 0 : second - end), data + actorfile::HeaderSize + 4);
}

}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    size = LLVMFuzzerMutate(data, size, maxSize);
    if (seed % 4 != 0)
        fixUp(data, size);
    return size;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    Actor actor;
    if (actorfile::parse(bytes, &actor) == actorfile::Status::Ok) {
        // What was accepted must be usable as the component uses it.
        for (const ActorAnimation& animation : actor.animations) {
            for (const ActorStep& step : animation.steps) {
                if (step.frame < 0 || step.frame >= actor.frames.size())
                    __builtin_trap();
            }
        }
        if (actorfile::decodeFrame(actor.frames.first(), actor.width, actor.height).isNull())
            __builtin_trap();
        if (!actor.frames2x.isEmpty()
            && (actor.frames2x.size() != actor.frames.size()
                || actorfile::decodeFrame(actor.frames2x.first(), 2 * actor.width, 2 * actor.height).isNull()))
            __builtin_trap();
        // Every other frame is decoded when shown: it gives a picture of the size or none.
        for (const QByteArray& frame : actor.frames) {
            const QImage image = actorfile::decodeFrame(frame, actor.width, actor.height);
            if (!image.isNull() && image.size() != QSize(actor.width, actor.height))
                __builtin_trap();
        }
        if (actorfile::serialize(actor) != bytes)
            __builtin_trap();
    }
    return 0;
}
