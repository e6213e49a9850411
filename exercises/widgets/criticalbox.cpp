#include "criticalbox.h"

#include "pngfile.h"

#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <utility>

namespace criticalbox
{

namespace
{
Handler& handler()
{
    static Handler current;
    return current;
}

// The error icon for a screen of `ratio`: the 32 px drawing at ratio 1, else
// the drawing made for the smallest dense scale at least as fine as the screen
// (1.25, 1.5 or 2), made smaller where the screen lies between those.
QPixmap errorIcon(qreal ratio)
{
    constexpr int Side = 32;
    if (ratio <= 1)
        return QPixmap::fromImage(readPng(QStringLiteral(":/icons/error.png")));
    QString name = QStringLiteral(":/icons/error@2x.png");
    for (const auto& [scale, file] : { std::pair { 1.25, "error@1.25x" }, std::pair { 1.5, "error@1.5x" } }) {
        if (ratio <= scale) {
            name = QStringLiteral(":/icons/%1.png").arg(QLatin1String(file));
            break;
        }
    }
    QImage large = readPng(name);
    if (large.isNull())
        return {};
    large.setDevicePixelRatio(1);
    const int side = qRound(Side * ratio);
    if (large.width() != side)
        large = large.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    large.setDevicePixelRatio(ratio);
    return QPixmap::fromImage(large);
}
}

void show(QWidget* owner, const QString& caption, const QString& text)
{
    if (handler()) {
        handler()(owner, caption, text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, owner);
    // Texts may name paths from outside (a working folder's name): never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    // The error icon from the game's own drawing, 32 px and twice that: the
    // style's comes as one small picture that a dense screen would enlarge.
    if (auto* icon = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"))) {
        const QPixmap drawn = errorIcon(box.devicePixelRatioF());
        if (!drawn.isNull())
            icon->setPixmap(drawn);
    }
    box.exec();
}

void setHandler(Handler h)
{
    handler() = std::move(h);
}

}
