#pragma once

#include "boardstate.h"

#include <memory>

// A board of one window kind at the given level, cleared, as a drawing leaves it.
// Held on the heap: the board table is 256 KiB.
inline std::unique_ptr<BoardState> boardAtLevel(int level)
{
    auto s = std::make_unique<BoardState>();
    s->applyLevel(level);
    s->clearBoard();
    return s;
}
