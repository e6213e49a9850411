#pragma once

#include "coordtable.h"
#include "verdicts.h"

// The verdict letters of every row of a coordinate table control (rowVerdicts).
inline QString rowVerdicts(const CoordTable* grid)
{
    return rowVerdicts(grid->RowCount(), [grid](int column, int row) { return grid->CellColor(column, row); });
}
