#include "errorbox.h"

#include "criticalbox.h"
#include "startup.h"

#include <QApplication>
#include <QIcon>

namespace errorbox
{

QString withPeriod(const QString& message)
{
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + QLatin1Char('.');
    return message;
}

void showFailure(QWidget* parent, const QString& message)
{
    // A failure of the start-up comes before the menu's first paint, which is
    // when the windows get the game's icon: the box must not wear a stranger's.
    if (QApplication::windowIcon().isNull())
        QApplication::setWindowIcon(applicationIcon());
    criticalbox::show(parent, QCoreApplication::applicationName(), withPeriod(message));
}

}
