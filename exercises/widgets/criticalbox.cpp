#include "criticalbox.h"

#include <QMessageBox>

namespace criticalbox
{

namespace
{
Handler& handler()
{
    static Handler current;
    return current;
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
    box.exec();
}

void setHandler(Handler h)
{
    handler() = std::move(h);
}

}
