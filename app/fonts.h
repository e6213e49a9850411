#pragma once

// Maps the Windows typefaces the windows ask for to the metric-compatible
// faces of a Linux desktop, for systems whose fontconfig does not.
void installFontSubstitutes();
