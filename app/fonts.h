#pragma once

// Maps the Windows typefaces the windows ask for to the metric-compatible
// faces of a Linux desktop, for systems whose fontconfig does not.
void installFontSubstitutes();

class QWidget;

// Gives `window` and every widget in it that names its own font the face
// installed for it (installedFace of fontfaces.h), keeping the name asked for
// behind it. Asked for by a name it has, Qt finds the face at once; asked for
// one it lacks, it has fontconfig sort every font it knows for a fallback, once
// for each family and script.
void useInstalledFaces(QWidget* window);
