#include "fonts.h"

#include "fontfaces.h"

#include <QFont>

void installFontSubstitutes()
{
    for (const FontFace& face : fontFaces())
        QFont::insertSubstitutions(face.name, face.faces);
}
