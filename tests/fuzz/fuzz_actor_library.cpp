// Feeds arbitrary bytes to the actor library reader: it must refuse or
// accept them without crashing, hanging or allocating without bound.
#include "actorfile.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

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
        if (actorfile::serialize(actor) != bytes)
            __builtin_trap();
    }
    return 0;
}
