#pragma once

#include "boardstate.h"
#include "randomsource.h"
#include "tcolor.h"

#include <QString>

// The coordinate table of a picture-placement task as the task logic uses it: row k - 1
// lists picture k, column 0 its X, column 1 its Y, as decimal texts.
class PlacementTable
{
public:
    virtual ~PlacementTable() = default;
    virtual QString cellText(int column, int row) const = 0;
    virtual void setCellText(int column, int row, const QString& text) = 0;
    virtual void setCellColor(int column, int row, TColor color) = 0;
    // Looks in one column for a cell whose text begins with text, the way the table
    // control searches (it moves its cursor to the hit); true on a hit.
    virtual bool findInColumn(int column, const QString& text) = 0;
};

// Every row of the table back to "0", "0" on white.
void clearTaskRows(PlacementTable& table, int rows);

// Writes a new coordinate list into a table whose rows hold "0" (clearTaskRows).
// Row 0 comes from a first seeding: X := random(PictureCount) + 1, then Y likewise.
// The source is seeded again for the rows after it; for each row X is drawn from
// random(BoardCols) until it is not 0, then Y from random(BoardRows) until it is not
// 0, and the pair is drawn again, X first, while X is found in the X column and Y in
// the Y column. So a row never repeats the X of one earlier row together with the Y of
// any earlier row. Dimensions under which no list exists write nothing.
void writeTaskList(const BoardState& s, RandomSource& random, PlacementTable& table);
