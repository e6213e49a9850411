/*
 * Readies a board for a level; applyLevel leaves Board alone, so earlier cell values stay until
 * clearBoard runs.
 */
#include "boardstate.h"

#include "leveltable.h"

void BoardState::applyLevel(int level)
{
    if (const auto dims = levelDims(level)) {
        PictureCount = dims->PictureCount;
        BoardCols = dims->BoardCols;
        BoardRows = dims->BoardRows;
    }
    CellWidth = kCellSize;
    CellHeight = kCellSize;
}

void BoardState::clearBoard()
{
    for (auto& column : Board)
        column.fill(0);
}
