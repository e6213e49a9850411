#include "errorbox.h"

#include "criticalbox.h"
#include "startup.h"

#include <QApplication>
#include <QIcon>

namespace errorbox
{

namespace
{
Handler& handler()
{
    static Handler current;
    return current;
}
}

QString withPeriod(const QString& message)
{
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + QLatin1Char('.');
    return message;
}

void showFailure(QWidget* parent, const QString& message)
{
    const QString caption = QCoreApplication::applicationName();
    const QString text = withPeriod(message);
    if (handler()) {
        handler()(caption, text);
        return;
    }
    // A failure of the start-up comes before the menu's first paint, which is
    // when the windows get the game's icon: the box must not wear a stranger's.
    if (QApplication::windowIcon().isNull())
        QApplication::setWindowIcon(applicationIcon());
    criticalbox::show(parent, caption, text);
}

void setHandler(Handler h)
{
    handler() = std::move(h);
}

}
