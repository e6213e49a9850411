// Builds an actor library from a description: the parts of the character
// come from an SVG file, the description keys their poses in time, and every
// frame is rendered, eased between the keys, at a fixed frame rate, once at the
// character's size and once at twice the size for high-density screens.
//
//     aalpack description.json output.aal

#include "actorfile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QTransform>

#include <cmath>
#include <cstdio>
#include <map>

namespace
{

// One part of the drawing. `moves` picks the transform in Character::render, where an unmatched
// value follows the body; a non-empty `mouth` limits the part to poses with that mouth.
struct Layer {
    QString id;
    QString moves;
    QString mouth;
};

// One pose parameter over time: eased between its own keys, held after the last.
struct Track {
    // The two lists run in parallel, with times never decreasing. at() needs at least one entry,
    // which the Animation constructor supplies at time 0.
    QVector<double> times;
    QVector<double> values;

    double at(double t) const
    {
        if (t <= times.first())
            return values.first();
        for (int i = 1; i < times.size(); ++i) {
            // Here t is already past times[i - 1], so the divisor is above zero even when two keys
            // share a time. Such a pair makes a jump: at the shared time the first value holds,
            // just after it the second.
            if (t <= times[i]) {
                const double u = (t - times[i - 1]) / (times[i] - times[i - 1]);
                // Smoothstep: the speed is zero at both keys, so a movement starts and stops
                // gently. A quarter of the way, u = 0.25 gives s = 0.0625 * 2.5 = 0.156.
                const double s = u * u * (3 - 2 * u);
                return values[i - 1] + (values[i] - values[i - 1]) * s;
            }
        }
        return values.last();
    }
};

// The parameters a key may name, with the value each has until a key sets it. render() looks its
// parameters up by these names, so one added there needs an entry here.
const std::map<QString, double> Defaults = {
    { QStringLiteral("y"), 0 },
    { QStringLiteral("squash"), 1 },
    { QStringLiteral("scale"), 1 },
    { QStringLiteral("opacity"), 1 },
    { QStringLiteral("tilt"), 0 },
    { QStringLiteral("headY"), 0 },
    { QStringLiteral("armL"), 0 },
    { QStringLiteral("armR"), 0 },
    { QStringLiteral("blink"), 0 },
    { QStringLiteral("gazeX"), 0 },
    { QStringLiteral("gazeY"), 0 },
    { QStringLiteral("tear"), 0 },
    { QStringLiteral("sparkle"), 0 },
};

struct Pose {
    std::map<QString, double> value;
    QString mouth = QStringLiteral("smile");
    // at() throws on a name that is not in the map; Animation::at fills in every name of Defaults.
    double operator[](const QString& name) const { return value.at(name); }
};

// The keys of one animation turned into a track per parameter. The constructor reports a failure
// through `error` and leaves the object half filled, so the caller must test `error` before using
// it.
class Animation
{
public:
    Animation(const QJsonObject& description, QString* error)
    {
        name = description.value(QStringLiteral("name")).toString();
        role = description.value(QStringLiteral("role")).toString();
        kind = description.value(QStringLiteral("kind")).toInt();
        const QJsonArray keys = description.value(QStringLiteral("keys")).toArray();
        if (keys.size() < 2) {
            *error = QStringLiteral("animation %1 needs at least two keys").arg(name);
            return;
        }
        // Each track begins with its default at time 0, so a parameter first keyed later eases in
        // from there: tilt first set to 10 at t = 1 is 5 at t = 0.5.
        for (const auto& [param, initial] : Defaults) {
            Track track;
            track.times.append(0);
            track.values.append(initial);
            m_tracks.emplace(param, track);
        }
        for (const QJsonValue& keyValue : keys) {
            const QJsonObject key = keyValue.toObject();
            const double t = key.value(QStringLiteral("t")).toDouble();
            // `duration` still holds the previous key's time, or 0 at first, so negative times are
            // refused as well. Equal times pass.
            if (t < duration) {
                *error = QStringLiteral("keys of %1 go back in time").arg(name);
                return;
            }
            duration = t;
            for (auto it = key.begin(); it != key.end(); ++it) {
                if (it.key() == QStringLiteral("t"))
                    continue;
                if (it.key() == QStringLiteral("mouth")) {
                    // A mouth is a name and cannot be eased, so it is kept apart from the tracks.
                    m_mouth.append({ t, it.value().toString() });
                    continue;
                }
                auto track = m_tracks.find(it.key());
                if (track == m_tracks.end()) {
                    *error = QStringLiteral("unknown pose parameter %1 in %2").arg(it.key(), name);
                    return;
                }
                // A key at time 0 replaces the default instead of following it; Track::at(0)
                // returns the first value, so an appended one would not show at the start.
                if (t == 0) {
                    track->second.values.first() = it.value().toDouble();
                } else {
                    track->second.times.append(t);
                    track->second.values.append(it.value().toDouble());
                }
            }
        }
    }

    Pose at(double t) const
    {
        Pose pose;
        for (const auto& [param, track] : m_tracks)
            pose.value[param] = track.at(t);
        // The last mouth whose time has come wins, and the pose's own "smile" stays until the
        // first. The small slack keeps a mouth from coming a frame late when rounding leaves t
        // just under its key.
        for (const auto& [time, mouth] : m_mouth) {
            if (time <= t + 1e-9)
                pose.mouth = mouth;
        }
        return pose;
    }

    QString name;
    QString role;
    int kind = 0;
    // In seconds, the time of the last key.
    double duration = 0;

private:
    std::map<QString, Track> m_tracks;
    QVector<QPair<double, QString>> m_mouth;
};

// Applies `t` with `pivot` as the fixed point. QTransform products act from left to right: the
// pivot goes to the origin, `t` is applied, and the pivot goes back. With the pivot at x = 10 and
// a doubling, x = 12 becomes 2, 4, then 14.
QTransform about(const QPointF& pivot, const QTransform& t)
{
    return QTransform::fromTranslate(-pivot.x(), -pivot.y()) * t * QTransform::fromTranslate(pivot.x(), pivot.y());
}

// The drawing with its pivots and layers, posed by one transform per layer. load() must succeed
// before render() is called.
class Character
{
public:
    bool load(const QJsonObject& description, const QString& folder, QString* error)
    {
        const QJsonArray size = description.value(QStringLiteral("size")).toArray();
        // A missing or non-numeric entry reads as 0 and is refused by the range check below.
        m_size = QSize(size.at(0).toInt(), size.at(1).toInt());
        if (m_size.width() < 1 || m_size.height() < 1 || m_size.width() > actorfile::MaxSide
            || m_size.height() > actorfile::MaxSide) {
            *error = QStringLiteral("bad size");
            return false;
        }
        // The SVG path is taken relative to the description's folder, not the working directory.
        const QString svg = folder + QLatin1Char('/') + description.value(QStringLiteral("svg")).toString();
        if (!m_renderer.load(svg)) {
            *error = QStringLiteral("cannot read ") + svg;
            return false;
        }
        const QJsonObject pivots = description.value(QStringLiteral("pivots")).toObject();
        for (auto it = pivots.begin(); it != pivots.end(); ++it) {
            const QJsonArray p = it.value().toArray();
            // A pivot that is used but not listed is no error: render() then gets (0, 0) for it.
            m_pivots.insert(it.key(), QPointF(p.at(0).toDouble(), p.at(1).toDouble()));
        }
        for (const QJsonValue& value : description.value(QStringLiteral("layers")).toArray()) {
            const QJsonObject o = value.toObject();
            Layer layer { o.value(QStringLiteral("id")).toString(), o.value(QStringLiteral("moves")).toString(),
                o.value(QStringLiteral("mouth")).toString() };
            // Checked at load time, so a misspelled part stops the build instead of being absent
            // from the frames.
            if (!m_renderer.elementExists(layer.id)) {
                *error = QStringLiteral("no part %1 in the drawing").arg(layer.id);
                return false;
            }
            m_layers.append(layer);
        }
        return true;
    }

    QSize size() const { return m_size; }

    // The pose drawn at `pixelScale` times the character's size.
    QImage render(const Pose& pose, int pixelScale) const
    {
        // A new QImage holds undefined pixels, hence the fill before painting.
        QImage image(m_size * pixelScale, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        const QTransform device = QTransform::fromScale(pixelScale, pixelScale);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);

        const QPointF ground = m_pivots.value(QStringLiteral("ground"));
        const double scale = pose[QStringLiteral("scale")];
        const double squash = pose[QStringLiteral("squash")];
        // The body widens as it is pressed down and narrows as it stretches: squash 0.8 gives
        // 1.12, squash 1.2 gives 0.88.
        const double widen = 1 + (1 - squash) * 0.6;
        // Scaling about the ground point keeps the feet in place. The vertical shift comes after
        // it and is multiplied by `scale` itself, so that a hop shrinks with the character.
        // Negative y is up.
        const QTransform body = about(ground, QTransform::fromScale(widen * scale, squash * scale))
            * QTransform::fromTranslate(0, pose[QStringLiteral("y")] * scale);
        // Ending with `body` makes the head follow every squash and hop on top of its own tilt and
        // shift.
        const QTransform head
            = about(m_pivots.value(QStringLiteral("neck")), QTransform().rotate(pose[QStringLiteral("tilt")]))
            * QTransform::fromTranslate(0, pose[QStringLiteral("headY")]) * body;
        // The shadow stays on the ground and reacts only to height. At y = -12 the lift is 12, so
        // it is 0.8 times as wide and 0.7 times as opaque; at a lift of 40 its opacity is 0 and
        // the layer is skipped.
        const double lift = std::max(0.0, -pose[QStringLiteral("y")]);
        const QTransform shadow = about(ground, QTransform::fromScale(widen * scale * (1 - lift / 60), scale));

        for (const Layer& layer : m_layers) {
            if (!layer.mouth.isEmpty() && layer.mouth != pose.mouth)
                continue;
            QTransform t = body;
            double opacity = pose[QStringLiteral("opacity")];
            if (layer.moves == QStringLiteral("shadow")) {
                t = shadow;
                opacity *= 1 - lift / 40;
            } else if (layer.moves == QStringLiteral("armL")) {
                t = about(
                        m_pivots.value(QStringLiteral("shoulderL")), QTransform().rotate(pose[QStringLiteral("armL")]))
                    * body;
            } else if (layer.moves == QStringLiteral("armR")) {
                // Turned the opposite way from the left arm, so equal values of armL and armR give
                // mirrored movements.
                t = about(
                        m_pivots.value(QStringLiteral("shoulderR")), QTransform().rotate(-pose[QStringLiteral("armR")]))
                    * body;
            } else if (layer.moves == QStringLiteral("head")) {
                t = head;
            } else if (layer.moves == QStringLiteral("pupil")) {
                // The gaze shift comes before the head transform, so the pupils move along the
                // tilted head's own axes.
                t = QTransform::fromTranslate(pose[QStringLiteral("gazeX")], pose[QStringLiteral("gazeY")]) * head;
            } else if (layer.moves == QStringLiteral("lidL") || layer.moves == QStringLiteral("lidR")) {
                const double blink = pose[QStringLiteral("blink")];
                if (blink <= 0.01)
                    continue;
                // The lid's height is scaled by `blink` from its pivot, which is looked up under
                // the same name as `moves`. Almost open eyes skip the lid altogether.
                t = about(m_pivots.value(layer.moves), QTransform::fromScale(1, blink)) * head;
            } else if (layer.moves == QStringLiteral("tear")) {
                const double tear = pose[QStringLiteral("tear")];
                if (tear <= 0.01)
                    continue;
                // The tear appears quickly, holds, and fades over the last quarter while it slides
                // down 14 units: opacity is 0.6 at tear 0.1, 1 at 0.5 and 0.4 at 0.9.
                opacity *= tear < 0.75 ? std::min(1.0, tear * 6) : (1 - tear) / 0.25;
                t = QTransform::fromTranslate(0, tear * 14) * head;
            } else if (layer.moves == QStringLiteral("sparkles")) {
                const double sparkle = pose[QStringLiteral("sparkle")];
                if (sparkle <= 0.01)
                    continue;
                opacity *= sparkle;
                // The sparkles grow from about 0.7 to full size as they brighten, and follow the
                // body, not the head.
                t = about(m_pivots.value(QStringLiteral("sparkles")),
                        QTransform::fromScale(0.7 + 0.3 * sparkle, 0.7 + 0.3 * sparkle))
                    * body;
            }
            // About one step of an 8-bit alpha channel; anything fainter would hardly change a
            // pixel.
            if (opacity <= 0.004)
                continue;
            // The device scale comes last, so all the movements above stay in the character's
            // units and the double-size picture is drawn from the vectors, not enlarged.
            // setTransform replaces the previous layer's transform.
            painter.setTransform(t * device);
            painter.setOpacity(std::min(1.0, opacity));
            // The part's own bounds keep it at its place in the drawing; without them Qt would
            // stretch it over the whole image.
            m_renderer.render(&painter, layer.id, m_renderer.boundsOnElement(layer.id));
        }
        painter.end();
        return image;
    }

private:
    QSize m_size;
    // Mutable because QSvgRenderer's render() is not const, while drawing a pose leaves the
    // character unchanged.
    mutable QSvgRenderer m_renderer;
    QHash<QString, QPointF> m_pivots;
    // In painting order: later layers cover earlier ones.
    QVector<Layer> m_layers;
};

// The bytes also serve main() as the key for finding equal frames, so equal pictures must encode
// equally. A low quality number asks Qt for a smaller file; PNG loses no pixels by it.
QByteArray pngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png", 9);
    return bytes;
}

int fail(const QString& message)
{
    std::fprintf(stderr, "aalpack: %s\n", qPrintable(message));
    return 1;
}

}

int main(int argc, char* argv[])
{
    // Rendering needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform plugin is chosen here, so the variable has to be set before this line.
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3)
        return fail(QStringLiteral("usage: aalpack description.json output.aal"));

    QFile source(args[1]);
    if (!source.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read ") + args[1]);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(source.readAll(), &parseError);
    // A failed parse gives a null document, so this one test covers broken JSON and a top level
    // that is not an object.
    if (!document.isObject())
        return fail(args[1] + QStringLiteral(": ") + parseError.errorString());
    const QJsonObject description = document.object();

    QString error;
    Character character;
    if (!character.load(description, QFileInfo(args[1]).absolutePath(), &error))
        return fail(error);
    // 15 frames a second when the description gives none.
    const int fps = description.value(QStringLiteral("fps")).toInt(15);
    if (fps < 1 || fps > 60)
        return fail(QStringLiteral("fps out of range"));

    Actor actor;
    actor.width = character.size().width();
    actor.height = character.size().height();
    // From a frame's PNG bytes to its index in actor.frames, shared by all animations, so that a
    // pose several of them pass through is stored once.
    QHash<QByteArray, int> frameIndex;
    for (const QJsonValue& value : description.value(QStringLiteral("animations")).toArray()) {
        const Animation animation(value.toObject(), &error);
        if (!error.isEmpty())
            return fail(error);
        ActorAnimation out;
        out.name = animation.name;
        out.kind = animation.kind;
        // One frame at every tick, the last exactly on the last key, so that
        // each animation ends in the pose it was keyed to end in.
        const int ticks = static_cast<int>(std::lround(animation.duration * fps));
        // Both ends count: one second at 15 fps has 15 ticks and 16 frames, and a duration of 0
        // still gives one. A tick rounded past the last key shows the held final values.
        for (int i = 0; i <= ticks; ++i) {
            const Pose pose = animation.at(double(i) / fps);
            const QByteArray png = pngOf(character.render(pose, 1));
            // The double-size picture is rendered only for a new frame and appended alongside it,
            // so one index serves both lists.
            auto found = frameIndex.find(png);
            if (found == frameIndex.end()) {
                found = frameIndex.insert(png, static_cast<int>(actor.frames.size()));
                actor.frames.append(png);
                actor.frames2x.append(pngOf(character.render(pose, 2)));
            }
            // The difference of two rounded times, so rounding errors do not add up: at 15 fps the
            // steps are 67, 66 and 67 ms, exactly 200 together, where three times 67 would be 201.
            const int ms = static_cast<int>(std::lround((i + 1) * 1000.0 / fps) - std::lround(i * 1000.0 / fps));
            // A held pose is one step: the character then sleeps until it moves.
            if (!out.steps.isEmpty() && out.steps.last().frame == found.value()
                && out.steps.last().durationMs + ms <= actorfile::MaxStepMs)
                out.steps.last().durationMs += ms;
            else
                out.steps.append({ found.value(), ms });
        }
        // Taken before the append, so it is this animation's own index. If two animations claim a
        // role, the later one gets it.
        const int index = static_cast<int>(actor.animations.size());
        if (animation.role == QStringLiteral("show"))
            actor.showAnimation = index;
        else if (animation.role == QStringLiteral("hide"))
            actor.hideAnimation = index;
        else if (animation.role == QStringLiteral("idle"))
            actor.idleAnimation = index;
        actor.animations.append(out);
    }
    if (actor.animations.isEmpty() || actor.frames.size() > actorfile::MaxFrames)
        return fail(QStringLiteral("no animations, or too many frames"));

    // The bytes are parsed again before the output is opened, so a library that cannot be read
    // stops the build without touching an existing file.
    const QByteArray bytes = actorfile::serialize(actor);
    Actor check;
    if (actorfile::parse(bytes, &check) != actorfile::Status::Ok || check.frames2x.size() != actor.frames.size())
        return fail(QStringLiteral("the packed library does not read back"));
    // QSaveFile replaces the target only in commit(), so a failed write leaves an earlier library
    // whole.
    QSaveFile out(args[2]);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return fail(QStringLiteral("cannot write ") + args[2]);
    qint64 doubleBytes = 0;
    for (const QByteArray& png : actor.frames2x)
        doubleBytes += png.size();
    std::printf("aalpack: %d frames, %d animations, %lld bytes (%lld of them the pictures at 2x)\n",
        int(actor.frames.size()), int(actor.animations.size()), static_cast<long long>(bytes.size()),
        static_cast<long long>(doubleBytes));
    return 0;
}
