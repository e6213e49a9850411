/*
 * Supplies the board dimensions of each difficulty level, as picture count, columns and rows.
 */
#include "leveltable.h"

std::optional<LevelDims> levelDims(int level)
{
    switch (level) {
    case 1:
        return LevelDims { 5, 6, 6 };
    case 2:
        return LevelDims { 7, 8, 8 };
    case 3:
        return LevelDims { 9, 10, 10 };
    default:
        return std::nullopt;
    }
}
