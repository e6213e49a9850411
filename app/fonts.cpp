/*
 * Redirects font names in two ways: substitutions registered with Qt for the whole application,
 * and rewritten family lists on the widgets one window already has.
 */
#include "fonts.h"

#include "fontfaces.h"

#include <QFont>
#include <QStringList>
#include <QWidget>

void installFontSubstitutes()
{
    for (const FontFace& face : fontFaces())
        QFont::insertSubstitutions(face.name, face.faces);
}

void useInstalledFaces(QWidget* window)
{
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    // findChildren returns descendants only, not the window itself.
    widgets.prepend(window);
    for (QWidget* widget : widgets) {
        // A widget without its own font inherits one; setting it here would end that.
        if (!widget->testAttribute(Qt::WA_SetFont))
            continue;
        QFont font = widget->font();
        QStringList families = font.families();
        if (families.isEmpty())
            continue;
        const QString face = installedFace(families.first());
        if (face == families.first())
            continue;
        families.prepend(face);
        font.setFamilies(families);
        widget->setFont(font);
    }
}
