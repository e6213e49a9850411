#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class QFont;

// A typeface the windows and the board name, and the faces installed with the game
// (fonts-liberation2, fonts-dejavu-core) that stand for it, best first.
struct FontFace {
    QString name;
    QStringList faces;
};

// Every typeface the game names that needs a face of its own on this desktop.
const QVector<FontFace>& fontFaces();

// The installed face that stands for a typeface (case and surrounding blanks do not
// matter); the name itself when it needs none.
QString installedFace(const QString& name);

// Loads `font` on the calling thread by writing `sample` once, off screen: Qt
// keeps what it loaded (the face, its glyphs) for every later text of that thread
// in that font.
void prepareFace(const QFont& font, const QString& sample);
