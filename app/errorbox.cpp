#include "errorbox.h"

#include "criticalbox.h"

#include <QCoreApplication>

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
    criticalbox::show(parent, caption, text);
}

void setHandler(Handler h)
{
    handler() = std::move(h);
}

}
