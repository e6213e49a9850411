/*
 * Turns a painted board or picture strip into named rectangles for a screen reader. entryPictures
 * and placedPictures scan the board table into a list of cells in picture order, in the shape
 * BoardView::pictures takes, and boardItems builds its items from such a view. stripItems needs no
 * such list: it works straight from the state and the strip's marks.
 */
#include "accessibleitems.h"

#include "texts.h"

#include <algorithm>

namespace accessible
{
namespace
{
// The cells the pictures of a board can stand in, held inside Board's 256 x 256.
int lastIndex(int dimension)
{
    // The loops below run up to and including this index, so a board of 10 columns is read from 0
    // to 10. A dimension of 256 or more is cut to 255, and a negative one still leaves index 0.
    return std::clamp(dimension, 0, 255);
}

QString coordsOf(const BoardState& s, Cell cell)
{
    const Coords at = geometry::coordsOfCell(s, cell);
    return texts::cellCoords(at.X, at.Y);
}
}

QVector<BoardPicture> entryPictures(const BoardState& s)
{
    QVector<BoardPicture> found;
    for (int c = 0; c <= lastIndex(s.BoardCols); ++c)
        for (int r = 0; r <= lastIndex(s.BoardRows); ++r)
            if (s.Board[c][r] > 0)
                found.append({ Cell { c, r }, s.Board[c][r] });
    std::stable_sort(
        found.begin(), found.end(), [](const BoardPicture& a, const BoardPicture& b) { return a.picture < b.picture; });
    return found;
}

QVector<BoardPicture> placedPictures(const BoardState& s)
{
    // The table is indexed by coordinates here, so each hit is converted to the cell that
    // boardItems expects; entryPictures can store its indices as they are.
    QVector<BoardPicture> found;
    for (int x = 0; x <= lastIndex(s.BoardCols); ++x)
        for (int y = 0; y <= lastIndex(s.BoardRows); ++y)
            if (s.Board[x][y] > 0)
                found.append({ geometry::cellOfCoords(s, Coords { x, y }), s.Board[x][y] });
    std::stable_sort(
        found.begin(), found.end(), [](const BoardPicture& a, const BoardPicture& b) { return a.picture < b.picture; });
    return found;
}

AccessibleItems boardItems(const BoardState& s, const BoardView& view)
{
    AccessibleItems items;
    // Remembers across both loops whether an item already stands on the keyboard's cell; without
    // it that cell would get a second item, named as empty, at the end.
    bool cursorNamed = false;
    auto add = [&](Cell cell, QStringList parts) {
        AccessibleItem item;
        item.rect = geometry::cellBounds(s, cell);
        item.current = view.cursor && *view.cursor == cell;
        cursorNamed = cursorNamed || item.current;
        item.name = texts::accessibleParts(parts);
        items.append(item);
    };
    for (const BoardPicture& p : view.pictures) {
        QStringList parts { texts::pictureName(p.picture - 1), coordsOf(s, p.cell) };
        if (view.mistakes.contains(p.cell))
            parts << texts::framedMistake();
        add(p.cell, parts);
    }
    for (const BoardPicture& p : view.pointed)
        add(p.cell, { coordsOf(s, p.cell), texts::pointedBy(p.picture) });
    if (view.cursor && !cursorNamed)
        add(*view.cursor, { coordsOf(s, *view.cursor), texts::emptyCell() });
    return items;
}

AccessibleItems stripItems(const BoardState& s, const overlay::StripMarks& marks, bool tellPlaced)
{
    AccessibleItems items;
    for (int place = 0; place < s.PictureCount; ++place) {
        // The spoken number counts from 1 and the picture index from 0: place 2 is announced as
        // number 3.
        QStringList parts { texts::stripPlace(place + 1, place) };
        if (tellPlaced)
            parts << (marks.placed.contains(place) ? texts::onBoard() : texts::notOnBoardYet());
        AccessibleItem item;
        item.chosen = marks.chosen && *marks.chosen == place;
        if (item.chosen)
            parts << texts::chosenPicture();
        item.name = texts::accessibleParts(parts);
        item.rect = geometry::stripPlaceBounds(s, place);
        items.append(item);
    }
    return items;
}

}
