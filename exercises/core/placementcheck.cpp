/*
 * Compares the board with the coordinate table and words the verdict. checkPlacement parses each
 * row, looks up Board at that pair, colours the row and collects the wrong ones;
 * placementResultText words that result. placementMistakes reads Board again, so it needs the
 * board as it was at the check.
 */
#include "placementcheck.h"

#include "mistakewords.h"
#include "texts.h"
#include "wholenumber.h"

namespace
{
// The playable cell where picture k stands, if it stands on one.
std::optional<Coords> placedAt(const BoardState& s, int k)
{
    for (const Coords p : geometry::playableCells(s))
        if (s.Board[p.X][p.Y] == k)
            return p;
    return std::nullopt;
}
}

PlacementCheckResult checkPlacement(const BoardState& s, PlacementTable& table)
{
    PlacementCheckResult result;
    const int side = int(s.Board.size());
    for (int k = 1; k <= s.PictureCount; ++k) {
        const int row = k - 1;
        const std::optional<qint32> x = parseWholeNumber(table.cellText(0, row));
        if (!x) {
            result.stoppedRow = row;
            break;
        }
        const std::optional<qint32> y = parseWholeNumber(table.cellText(1, row));
        if (!y) {
            result.stoppedRow = row;
            break;
        }
        // The parsed numbers may be any 32-bit values, so the range test must come before Board is
        // indexed.
        const bool inTable = *x >= 0 && *x < side && *y >= 0 && *y < side;
        const TColor color = inTable && s.Board[*x][*y] == k ? colors::clGreen : colors::clRed;
        if (color == colors::clGreen) {
            ++result.right;
        } else {
            result.wrongRows.append(row);
            const Coords pair { *x, *y };
            const std::optional<Coords> at = placedAt(s, k);
            const Answer answer = at ? Answer::at(*at) : Answer::none();
            // The table's pair is the target and the picture's own cell the answer: a row reading
            // (2, 3) with its picture at (3, 2) is Swapped. PictureCount serves as the side n of
            // the playable board.
            result.mistakes.append(WrongRow { row, pair, answer, classifyAnswer(pair, answer, s.PictureCount) });
        }
        table.setCellColor(0, row, color);
        table.setCellColor(1, row, color);
    }
    // With 5 pictures, 2 right, 1 wrong and a stop at the fourth row, errors is 3 while wrongRows
    // holds one row.
    result.errors = qMax(0, s.PictureCount - result.right);
    return result;
}

QVector<Cell> placementMistakes(const BoardState& s, const PlacementCheckResult& result)
{
    QVector<Cell> cells;
    const QVector<Coords> playable = geometry::playableCells(s);
    for (const int row : result.wrongRows)
        for (const Coords p : playable)
            if (s.Board[p.X][p.Y] == row + 1)
                cells.append(geometry::cellOfCoords(s, p));
    return cells;
}

Phrase placementResultText(const PlacementCheckResult& result)
{
    if (result.success())
        return texts::placementAllRight();
    // The count includes rows the check did not reach; the sentences draw only on rows it
    // compared.
    return texts::errorCount(result.errors) + mistakeSentences(result.mistakes, Exercise::Placement);
}

Phrase placementHintText()
{
    return texts::placementHint();
}
