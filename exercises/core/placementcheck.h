#pragma once

#include "boardstate.h"
#include "geometry.h"
#include "mistakekind.h"
#include "phrase.h"
#include "placementtask.h"

#include <QString>
#include <QVector>

struct PlacementCheckResult {
    // Rows whose picture stands on their pair.
    int right = 0;
    // PictureCount - right: rows not reached count as errors too.
    int errors = 0;
    // The row whose text was no whole number, where the check stopped; -1 if none.
    int stoppedRow = -1;
    // Rows checked and found wrong, in order.
    QVector<int> wrongRows;
    // The same rows with the kind of their placing: the row's pair is where its
    // picture belongs, the cell where it stands the answer.
    QVector<WrongRow> mistakes;
    bool success() const { return errors == 0; }
};

// For k = 1 ... PictureCount: row k - 1 is right when Board[X][Y] = k for the X and Y
// its cells hold; both cells turn green when it is right and red otherwise. A text that
// is no whole number ends the check at that row, silently: that row and those after
// it keep their colours and count as errors. A pair outside the board's table is wrong.
// Neither the board nor Board changes.
PlacementCheckResult checkPlacement(const BoardState& s, PlacementTable& table);

// The cells where a picture of a wrong row stands: on another pair than its row's.
// A picture that is not on the board has no cell to show.
QVector<Cell> placementMistakes(const BoardState& s, const PlacementCheckResult& result);

// What the assistant says after a check.
Phrase placementResultText(const PlacementCheckResult& result);
// What the assistant says when the window first opens.
Phrase placementHintText();
