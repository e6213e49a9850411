#include "errorbox.h"

#include <QCoreApplication>
#include <QFile>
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
    // Unattended runs of the installed game (its install test) name a file in
    // KLETOMIR_ERRORBOX_LOG: the message is appended there instead of waiting for
    // someone to press OK. Unset, as for every child, nothing is written.
    const QString log = qEnvironmentVariable("KLETOMIR_ERRORBOX_LOG");
    if (!log.isEmpty()) {
        QFile file(log);
        if (file.open(QIODevice::WriteOnly | QIODevice::Append))
            file.write((caption + QStringLiteral(": ") + text + QLatin1Char('\n')).toUtf8());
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
