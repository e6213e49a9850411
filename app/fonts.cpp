#include "fonts.h"

#include <QFont>
#include <QStringList>

void installFontSubstitutes()
{
    QFont::insertSubstitutions(
        QStringLiteral("Arial"), QStringList { QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans") });
    QFont::insertSubstitutions(QStringLiteral("Courier New"),
        QStringList { QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono") });
    for (const char* face : { "MS Sans Serif", "Microsoft Sans Serif", "Verdana" })
        QFont::insertSubstitution(QString::fromLatin1(face), QStringLiteral("DejaVu Sans"));
}
