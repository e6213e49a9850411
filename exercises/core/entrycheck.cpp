/*
 * Compares the coordinates typed for each picture with where it stands on the board, and prepares
 * what is shown afterwards. checkEntryAnswers colours the answer sheet and fills an
 * EntryCheckResult, which the functions after it turn into cells and words. entryMistakes and
 * entryPointedCells look cells up in the board again, so they need the state the check ran on.
 * Table row k - 1 belongs to picture k throughout.
 */
#include "entrycheck.h"

#include "mistakewords.h"
#include "texts.h"
#include "wholenumber.h"

#include <algorithm>

EntryCheckResult checkEntryAnswers(const BoardState& s, AnswerSheet& sheet)
{
    EntryCheckResult result;
    const int boardSide = int(s.Board.size());
    // The search includes one column and one row beyond the board; they hold 0.
    const int lastCol = qMin(s.BoardCols, boardSide - 1);
    const int lastRow = qMin(s.BoardRows, boardSide - 1);
    int right = 0;
    for (int k = 1; k <= s.PictureCount; ++k) {
        const int row = k - 1;
        for (int c = 0; c <= lastCol; ++c) {
            for (int r = 0; r <= lastRow; ++r) {
                if (s.Board[c][r] != k)
                    continue;
                // Both cells start red and turn green one by one below, so a row that stops the
                // check stays red in both.
                sheet.setCellColor(0, row, colors::clRed);
                sheet.setCellColor(1, row, colors::clRed);
                const std::optional<qint32> x = parseWholeNumber(sheet.cellText(0, row));
                const std::optional<qint32> y = x ? parseWholeNumber(sheet.cellText(1, row)) : std::nullopt;
                // An unreadable Y ends the check only when the typed X equals the column. For a
                // picture in column 2, X = 2 with an unreadable Y stops here, while X = 5 goes on
                // and is recorded as a wrong row. An unreadable X always stops it, and Y is then
                // not parsed.
                if (!x || (*x == c && !y)) {
                    result.kind = EntryCheckResult::Kind::NotANumber;
                    result.failedRow = row;
                    // The failed row joins wrongRows but not mistakes, so entryMistakes returns
                    // its cell while entryPointedCells passes it by.
                    result.wrongRows.append(row);
                    for (int later = row + 1; later < s.PictureCount; ++later) {
                        sheet.setCellColor(0, later, colors::clWhite);
                        sheet.setCellColor(1, later, colors::clWhite);
                    }
                    return result;
                }
                const Coords picture = geometry::coordsOfCell(s, Cell { c, r });
                const bool xRight = *x == picture.X;
                const bool yRight = y && *y == picture.Y;
                if (xRight)
                    sheet.setCellColor(0, row, colors::clGreen);
                if (yRight)
                    sheet.setCellColor(1, row, colors::clGreen);
                if (xRight && yRight) {
                    ++right;
                } else {
                    result.wrongRows.append(row);
                    const Answer answer = Answer::typed(x, y);
                    result.mistakes.append(
                        WrongRow { row, picture, answer, classifyAnswer(picture, answer, s.PictureCount) });
                }
            }
        }
    }
    // Relies on each picture standing in exactly one cell; one absent from the board would count
    // as an error without a wrong row.
    result.errors = s.PictureCount - right;
    result.kind = right == s.PictureCount ? EntryCheckResult::Kind::AllRight : EntryCheckResult::Kind::Errors;
    return result;
}

QVector<Cell> entryMistakes(const BoardState& s, const EntryCheckResult& result)
{
    QVector<Cell> cells;
    const int boardSide = int(s.Board.size());
    const int lastCol = qMin(s.BoardCols, boardSide - 1);
    const int lastRow = qMin(s.BoardRows, boardSide - 1);
    for (const int row : result.wrongRows)
        for (int c = 0; c <= lastCol; ++c)
            for (int r = 0; r <= lastRow; ++r)
                if (s.Board[c][r] == row + 1)
                    cells.append(Cell { c, r });
    return cells;
}

QVector<PointedAnswer> entryPointedCells(const BoardState& s, const EntryCheckResult& result)
{
    QVector<PointedAnswer> pointed;
    for (const WrongRow& w : result.mistakes) {
        // Typed numbers may be anything: the rule tests the values before any arithmetic.
        if (!w.answer.X || !w.answer.Y || !geometry::isPlayable(s, Coords { *w.answer.X, *w.answer.Y }))
            continue;
        const Cell cell = geometry::cellOfCoords(s, Coords { *w.answer.X, *w.answer.Y });
        if (s.Board[cell.c][cell.r] != 0)
            continue;
        // Two rows may point at the same empty cell; the earlier one keeps it, so a cell is listed
        // once.
        const bool taken
            = std::any_of(pointed.cbegin(), pointed.cend(), [cell](const PointedAnswer& p) { return p.cell == cell; });
        if (!taken)
            pointed.append(PointedAnswer { w.row, cell });
    }
    return pointed;
}

// The error count is set only by a check that got through all the pictures; one stopped by an
// unreadable number has its words in entryNotANumberText.
Phrase entryResultText(const EntryCheckResult& result)
{
    if (result.kind == EntryCheckResult::Kind::AllRight)
        return texts::entryAllRight();
    return texts::errorCount(result.errors) + mistakeSentences(result.mistakes, Exercise::Entry);
}

Phrase entryHintText()
{
    return texts::entryHint();
}

Phrase entryNotANumberText()
{
    return texts::notWholeNumbers();
}

QString entryNotANumberCaption()
{
    return texts::errorCaption();
}
