#pragma once

#include "boardstate.h"
#include "geometry.h"
#include "mistakekind.h"
#include "phrase.h"
#include "tcolor.h"

#include <QString>
#include <QVector>

// The answers of a coordinate-entry task as the check sees them: row k - 1 belongs
// to picture k, column 0 holds its X, column 1 its Y.
class AnswerSheet
{
public:
    virtual ~AnswerSheet() = default;
    virtual QString cellText(int column, int row) const = 0;
    virtual void setCellColor(int column, int row, TColor color) = 0;
};

struct EntryCheckResult {
    enum class Kind {
        AllRight,
        Errors,
        // A text read was no whole number; the check stopped at that row.
        NotANumber,
    };
    Kind kind = Kind::AllRight;
    // Rows that are not right (AllRight and Errors only).
    int errors = 0;
    // The row whose text stopped the check (NotANumber only), else -1.
    int failedRow = -1;
    // Rows found wrong, in order; the row that stopped the check is one of them.
    QVector<int> wrongRows;
    // The rows found wrong with the kind of their answer, in order (not the row that
    // stopped the check).
    QVector<WrongRow> mistakes;
};

// Checks every row against the board, in picture order. Both cells of the row are
// coloured red first; then each cell whose number is right turns green on its own, so
// that a child sees which half of a wrong row to mend; the row is right when both are.
// A text that is no whole number in X, or in Y once X is right, stops the check at
// once: the rows before keep their verdicts, that row stays red and the rows after it
// turn white, so no verdict of an earlier check is left standing beside this one. A Y
// that is no whole number beside a wrong X is a wrong Y, not filled in.
EntryCheckResult checkEntryAnswers(const BoardState& s, AnswerSheet& sheet);

// The cells of the pictures whose rows the check found wrong (column, row from the top).
QVector<Cell> entryMistakes(const BoardState& s, const EntryCheckResult& result);

// A board cell a wrong row's answer names: where the child said picture row + 1 is.
struct PointedAnswer {
    int row = 0;
    Cell cell;
    friend bool operator==(const PointedAnswer& a, const PointedAnswer& b)
    {
        return a.row == b.row && a.cell == b.cell;
    }
};
// The cells the wrong rows name, in row order, where the named cell is a playable one
// and holds no picture; a cell two rows name is given for the first.
QVector<PointedAnswer> entryPointedCells(const BoardState& s, const EntryCheckResult& result);

// What the assistant says after a check that did not stop.
Phrase entryResultText(const EntryCheckResult& result);
// What the assistant says when the window first opens.
Phrase entryHintText();
// The error box shown when a text read is no whole number, and its caption.
Phrase entryNotANumberText();
QString entryNotANumberCaption();
