#pragma once

#include "actorfile.h"
#include "images.h"

#include <QColor>
#include <QImage>

#include <initializer_list>

namespace testlibrary
{

constexpr int Side = 8;

// A frame whose left half is opaque in `colour` and whose right half is clear.
inline QImage frameImage(QColor colour, int width = Side, int height = Side)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width / 2; ++x)
            image.setPixelColor(x, y, colour);
    return image;
}

inline ActorAnimation animation(const QString& name, int kind, std::initializer_list<ActorStep> steps)
{
    ActorAnimation a;
    a.name = name;
    a.kind = kind;
    a.steps = steps;
    return a;
}

// Four frames, at the character's size and at twice the size, roles for
// showing, hiding and idle, three animations of kind 6 and two of kind 7. The
// played ones last a few milliseconds.
inline Actor sample()
{
    Actor actor;
    actor.width = Side;
    actor.height = Side;
    for (QColor c : { QColor(Qt::green), QColor(Qt::red), QColor(Qt::blue), QColor(Qt::yellow) }) {
        actor.frames.append(pngOf(frameImage(c)));
        actor.frames2x.append(pngOf(frameImage(c, 2 * Side, 2 * Side)));
    }
    actor.animations = {
        animation(QStringLiteral("show"), 0, { { 1, 5 }, { 2, 5 } }),
        animation(QStringLiteral("hide"), 0, { { 2, 5 }, { 1, 5 } }),
        animation(QStringLiteral("idle"), 0, { { 0, 60000 } }),
        animation(QStringLiteral("happyA"), 6, { { 1, 5 }, { 0, 5 } }),
        animation(QStringLiteral("sadA"), 7, { { 2, 5 } }),
        animation(QStringLiteral("happyB"), 6, { { 2, 5 } }),
        animation(QStringLiteral("sadB"), 7, { { 3, 5 }, { 1, 5 } }),
        animation(QStringLiteral("happyC"), 6, { { 3, 5 } }),
    };
    actor.showAnimation = 0;
    actor.hideAnimation = 1;
    actor.idleAnimation = 2;
    return actor;
}

// The pictures of one set, at twice the size when `larger`, as the component
// gets them: from memory, or from the library's file.
inline QVector<QByteArray> pictures(const Actor& actor, bool larger = false)
{
    QVector<QByteArray> set;
    if (larger && !actor.hasLargerPictures())
        return set;
    for (int i = 0; i < actor.frameCount(); ++i)
        set.append(actorfile::picture(actor, i, larger));
    return set;
}

// The same character as a version 1 library has it: no pictures at twice the size.
inline Actor sampleVersion1()
{
    Actor actor = sample();
    actor.version = 1;
    actor.frames2x.clear();
    return actor;
}

}
