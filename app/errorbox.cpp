#include "errorbox.h"

#include <QCoreApplication>
#include <QMessageBox>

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
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
}

void setHandler(Handler h)
{
    handler() = std::move(h);
}

}
