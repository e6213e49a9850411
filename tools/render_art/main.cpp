// Build-time renderer of the game's SVG art.
//
//   render_art png IN.svg OUT.png SIZE
//       a SIZE x SIZE picture with its alpha channel kept (antialiased edges).
//   render_art bmp IN.svg OUT.bmp WIDTH HEIGHT
//       a 24-bit bottom-up Windows bitmap for a window with a white colour key:
//       pixels at least half covered become opaque in the shape's own colour, the
//       rest exactly white, and no covered pixel is left exactly white.

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <cstdio>

namespace
{

int fail(const QString& message)
{
    std::fprintf(stderr, "render_art: %s\n", qPrintable(message));
    return 1;
}

bool renderSvg(const QString& source, int width, int height, QImage& out, QString& error)
{
    QSvgRenderer renderer(source);
    if (!renderer.isValid()) {
        error = QStringLiteral("cannot read %1").arg(source);
        return false;
    }
    out = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    renderer.render(&painter, QRectF(0, 0, width, height));
    painter.end();
    return true;
}

// Pixels next to the see-through white must be clearly darker than white, or the
// window shows a light fringe around its shape.
constexpr int haloLimit = 230;

bool nearWhite(QRgb c)
{
    return qRed(c) >= haloLimit && qGreen(c) >= haloLimit && qBlue(c) >= haloLimit;
}

QImage keyedImage(const QImage& rendered, QString& error)
{
    const QRgb white = qRgb(255, 255, 255);
    QImage straight = rendered.convertToFormat(QImage::Format_ARGB32);
    QImage keyed(straight.size(), QImage::Format_RGB32);
    for (int y = 0; y < straight.height(); ++y) {
        for (int x = 0; x < straight.width(); ++x) {
            const QRgb c = straight.pixel(x, y);
            QRgb k = white;
            if (qAlpha(c) >= 128) {
                k = qRgb(qRed(c), qGreen(c), qBlue(c));
                if (k == white)
                    k = qRgb(254, 254, 254);
            }
            keyed.setPixel(x, y, k);
        }
    }
    int halo = 0;
    for (int y = 0; y < keyed.height(); ++y) {
        for (int x = 0; x < keyed.width(); ++x) {
            const QRgb c = keyed.pixel(x, y);
            if (c == white || !nearWhite(c))
                continue;
            for (const auto& d : { QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1) }) {
                const QPoint n = QPoint(x, y) + d;
                if (keyed.rect().contains(n) && keyed.pixel(n) == white) {
                    ++halo;
                    break;
                }
            }
        }
    }
    if (halo > 0)
        error = QStringLiteral("%1 light pixels border the see-through area; darken the outline").arg(halo);
    return keyed;
}

// A 24-bit bitmap at 96 dots per inch, bottom row first, as the game reads bg.dat.
QByteArray bmp24(const QImage& image)
{
    QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    rgb.setDotsPerMeterX(3780);
    rgb.setDotsPerMeterY(3780);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    rgb.save(&buffer, "BMP");
    return data;
}

// Written whole or not at all, so a failed build step never leaves a cut-off picture behind.
bool writeFile(const QString& path, const QByteArray& data, QString& error)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit()) {
        error = QStringLiteral("cannot write %1: %2").arg(path, f.errorString());
        return false;
    }
    return true;
}

QByteArray png(const QImage& image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG");
    return data;
}

int toSize(const QString& text)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    return ok && v > 0 && v <= 4096 ? v : 0;
}

}

int main(int argc, char** argv)
{
    // A build step: never needs a display, only fonts for the titles.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QTemporaryDir runtimeDir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtimeDir.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir.path()));
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString error;

    if (args.size() == 5 && args.at(1) == QLatin1String("png")) {
        const int size = toSize(args.at(4));
        if (size == 0)
            return fail(QStringLiteral("bad size %1").arg(args.at(4)));
        QImage image;
        if (!renderSvg(args.at(2), size, size, image, error))
            return fail(error);
        if (!writeFile(args.at(3), png(image), error))
            return fail(error);
        return 0;
    }
    if (args.size() == 6 && args.at(1) == QLatin1String("bmp")) {
        const int width = toSize(args.at(4));
        const int height = toSize(args.at(5));
        if (width == 0 || height == 0)
            return fail(QStringLiteral("bad size %1 x %2").arg(args.at(4), args.at(5)));
        QImage image;
        if (!renderSvg(args.at(2), width, height, image, error))
            return fail(error);
        const QImage keyed = keyedImage(image, error);
        if (!error.isEmpty())
            return fail(QStringLiteral("%1: %2").arg(args.at(2), error));
        if (!writeFile(args.at(3), bmp24(keyed), error))
            return fail(error);
        return 0;
    }
    return fail(QStringLiteral("usage: render_art png IN.svg OUT.png SIZE | bmp IN.svg OUT.bmp WIDTH HEIGHT"));
}
