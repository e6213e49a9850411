#include "criticalbox.h"

#include "pngfile.h"

#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QProxyStyle>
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

// The side of the error icon in logical pixels.
constexpr int IconSide = 32;

// The error icon for a screen of `ratio`: the 32 px drawing at ratio 1, else
// the drawing made for the smallest dense scale at least as fine as the screen
// (1.25, 1.5 or 2), made smaller where the screen lies between those.
QPixmap errorIcon(qreal ratio)
{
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
    const int side = qRound(IconSide * ratio);
    if (large.width() != side)
        large = large.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    large.setDevicePixelRatio(ratio);
    return QPixmap::fromImage(large);
}

// The application's style, but for the error icon: the game's own drawing of
// 32 px for the box's screen, one picture of exactly the size the box asks for.
// The box keeps its kind (QMessageBox::Critical, what it tells of itself),
// which setting a picture of its own would reset.
class ErrorIconStyle final : public QProxyStyle
{
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        return metric == PM_MessageBoxIconSize ? IconSide : QProxyStyle::pixelMetric(metric, option, widget);
    }
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override
    {
        if (which == SP_MessageBoxCritical && widget) {
            const QPixmap drawn = errorIcon(widget->devicePixelRatioF());
            if (!drawn.isNull())
                return QIcon(drawn);
        }
        return QProxyStyle::standardIcon(which, option, widget);
    }
};
}

void show(QWidget* owner, const QString& caption, const QString& text)
{
    if (handler()) {
        handler()(owner, caption, text);
        return;
    }
    // Outlives the box that uses it.
    ErrorIconStyle style;
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, owner);
    // The error icon from the game's own drawing, 32 px and twice that: the
    // style's comes as one small picture that a dense screen would enlarge.
    // Only the box takes the style; its labels and button keep the application's.
    box.setStyle(&style);
    box.setIcon(QMessageBox::Critical);
    // Texts may name paths from outside (a working folder's name): never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
}

void setHandler(Handler h)
{
    handler() = std::move(h);
}

}
