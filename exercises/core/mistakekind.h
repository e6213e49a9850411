#pragma once

#include "geometry.h"

#include <optional>

// What a child answered for one picture: the cell's coordinates it names. A coordinate
// is absent when the child gave none: in the coordinate-entry table the "0" a new task
// writes (0 is no coordinate of the board) or a text that is no whole number; in the
// picture-placement board both are absent while the picture stands nowhere.
struct Answer {
    std::optional<int> X;
    std::optional<int> Y;

    // A pair read from the coordinate-entry table: 0 counts as not filled in.
    static Answer typed(std::optional<int> x, std::optional<int> y);
    static Answer at(Coords cell) { return Answer { cell.X, cell.Y }; }
    static Answer none() { return {}; }
};

// The mistakes children make with coordinates, in the order they are told apart.
enum class MistakeKind {
    Right,
    // X and Y written the other way round.
    Swapped,
    // Y counted downwards from the top row, as board games number their rows.
    FromTop,
    // One cell too far or too short in one coordinate (the other right) or in both:
    // the lines counted instead of the squares.
    OneOff,
    // One coordinate right, the other wrong.
    HalfRight,
    // Nothing given for a coordinate.
    NotAnswered,
    Other,
};

// The kind of an answer for the picture at `picture` on a board of n x n playable cells
// (X and Y in 1 .. n). The first that fits, in this order: right; swapped (X differs from
// Y); Y from the top (X right, Y = n + 1 - the picture's Y, and that is not its Y); one
// off; half right; not answered; other.
MistakeKind classifyAnswer(Coords picture, const Answer& answer, int n);

// A row a check found wrong: its picture's cell, what the child answered and its kind.
struct WrongRow {
    int row = 0;
    Coords picture;
    Answer answer;
    MistakeKind kind = MistakeKind::Other;
};
