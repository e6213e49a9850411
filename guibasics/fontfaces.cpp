/*
 * Looks up the installed face that stands in for a typeface in a constant table built on first
 * use, and warms Qt's font data for a thread by drawing a sample into a throwaway image.
 */
#include "fontfaces.h"

#include <QFont>
#include <QImage>
#include <QPainter>

const QVector<FontFace>& fontFaces()
{
    static const QVector<FontFace> table {
        { QStringLiteral("Arial"), { QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans") } },
        { QStringLiteral("Courier New"), { QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono") } },
        { QStringLiteral("MS Sans Serif"), { QStringLiteral("DejaVu Sans") } },
        { QStringLiteral("Microsoft Sans Serif"), { QStringLiteral("DejaVu Sans") } },
        { QStringLiteral("Verdana"), { QStringLiteral("DejaVu Sans") } },
        { QStringLiteral("Tahoma"), { QStringLiteral("DejaVu Sans") } },
    };
    return table;
}

QString installedFace(const QString& name)
{
    const QString wanted = name.trimmed();
    // Only the comparison ignores blanks; an unmatched name goes back untrimmed. first() needs a
    // non-empty list, so a row must name at least one face.
    for (const FontFace& face : fontFaces())
        if (face.name.compare(wanted, Qt::CaseInsensitive) == 0)
            return face.faces.first();
    return name;
}

void prepareFace(const QFont& font, const QString& sample)
{
    QImage scratch(16, 16, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&scratch);
    painter.setFont(font);
    painter.drawText(0, 12, sample);
}
