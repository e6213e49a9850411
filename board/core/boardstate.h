#pragma once

#include <QtGlobal>
#include <array>

// The dimensions and the cell table of one exercise window kind. One instance per
// kind lives in that window's unit and outlives the windows.
struct BoardState {
    int PictureCount = 0;
    int BoardCols = 0;
    int BoardRows = 0;
    int CellWidth = 0;
    int CellHeight = 0;
    // Board[a][b]: a is the cell's column (its X); b is the row from the top or the
    // Y coordinate, as the exercise chooses. 0 empty, k >= 1 picture k, -1 erased.
    std::array<std::array<qint32, 256>, 256> Board {};
    // One run of 65 536 entries with no gap: Board[a][b] is element a * 256 + b.
    static_assert(sizeof(std::array<qint32, 256>) == 256 * sizeof(qint32));
    static_assert(sizeof(Board) == 256 * 256 * sizeof(qint32));

    // Sets PictureCount, BoardCols and BoardRows from the level table (a level
    // outside 1..3 leaves them as they were) and both cell sizes to 33.
    void applyLevel(int level);
    // Sets all 65 536 entries of Board to 0.
    void clearBoard();
};
