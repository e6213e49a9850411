#pragma once

#include "tcolor.h"

#include <QString>

// The colour the fakes of the coordinate table give a cell that nothing has coloured:
// no check and no new task writes it.
constexpr TColor kUntouched = 0x123456;

// One letter per row of a two-column table, from colourAt(column, row): G both cells
// green, R both red, W both white, U both untouched, ? the cells differ or have another
// colour.
template <class ColourAt> QString rowVerdicts(int rows, ColourAt colourAt)
{
    QString out;
    for (int row = 0; row < rows; ++row) {
        const TColor a = colourAt(0, row);
        if (a != TColor(colourAt(1, row)))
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
