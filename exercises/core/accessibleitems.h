#pragma once

#include "boardstate.h"
#include "geometry.h"
#include "overlay.h"

#include <QRect>
#include <QString>
#include <QVector>
#include <optional>

// What a screen reader finds in a picture the game paints itself: one item for each
// thing on it that carries meaning, named in words, in the image's logical pixels.
struct AccessibleItem {
    QString name;
    QRect rect;
    // The keyboard's place in the picture: focused while the control has the keyboard.
    bool current = false;
    // The one the child has chosen: selected.
    bool chosen = false;
    friend bool operator==(const AccessibleItem& a, const AccessibleItem& b)
    {
        return a.name == b.name && a.rect == b.rect && a.current == b.current && a.chosen == b.chosen;
    }
    friend bool operator!=(const AccessibleItem& a, const AccessibleItem& b) { return !(a == b); }
};
using AccessibleItems = QVector<AccessibleItem>;

namespace accessible
{

// A picture standing in a cell of the board: picture k is image k - 1 of the list.
struct BoardPicture {
    Cell cell;
    int picture = 0;
};

// The pictures of a coordinate-entry board (Board[c][r], r from the top) and of a
// picture-placement board (Board[X][Y]), in picture order.
QVector<BoardPicture> entryPictures(const BoardState& s);
QVector<BoardPicture> placedPictures(const BoardState& s);

// What the board shows that a child reads off it.
struct BoardView {
    QVector<BoardPicture> pictures;
    // Cells a check framed red.
    QVector<Cell> mistakes;
    // Empty cells where a pale copy shows where a wrong answer points, and whose.
    QVector<BoardPicture> pointed;
    // The keyboard's cell, while the board has the keyboard.
    std::optional<Cell> cursor;
};

// One item per picture on the board («рыбка, икс 2, игрек 5», «…, ошибка» when framed),
// then one per pale copy; the keyboard's cell is the current item, an item of its own
// («икс 3, игрек 4, пусто») where nothing stands.
AccessibleItems boardItems(const BoardState& s, const BoardView& view);

// One item per strip place («Картинка 3 — рыбка»); with tellPlaced whether its picture
// stands on the board; the chosen one is named so and chosen.
AccessibleItems stripItems(const BoardState& s, const overlay::StripMarks& marks, bool tellPlaced);

}
