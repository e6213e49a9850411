#pragma once

#include "tcolor.h"

#include <QString>

// The colour the fakes of the coordinate table give a cell that nothing has coloured:
// no check and no new task writes it.
constexpr TColor kUntouched = 0x123456;

// One letter per row of a two-column table, from colourAt(column, row): G both cells
// green, R both red, W both white, U both untouched, X only X green (Y red), Y only Y
// green (X red), ? anything else.
template <class ColourAt> QString rowVerdicts(int rows, ColourAt colourAt)
{
    QString out;
    for (int row = 0; row < rows; ++row) {
        const TColor a = colourAt(0, row);
        const TColor b = colourAt(1, row);
        if (a == colors::clGreen && b == colors::clRed)
            out += u'X';
        else if (a == colors::clRed && b == colors::clGreen)
            out += u'Y';
        else if (a != b)
            out += u'?';
        else if (a == colors::clGreen)
            out += u'G';
        else if (a == colors::clRed)
            out += u'R';
        else if (a == colors::clWhite)
            out += u'W';
        else if (a == kUntouched)
            out += u'U';
        else
            out += u'?';
    }
    return out;
}
