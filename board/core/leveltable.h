#pragma once

#include <optional>

// The board's dimensions for one difficulty level.
struct LevelDims {
    int PictureCount;
    int BoardCols;
    int BoardRows;
};

// Every cell of the board is this many pixels wide and high, at every level.
constexpr int kCellSize = 33;

// Dimensions for Level 1 (easy), 2 (normal) or 3 (hard); nothing for any other value.
std::optional<LevelDims> levelDims(int level);
