#pragma once

class Canvas;
class ImageList;
struct BoardState;

// How the board of each exercise looks, painted from its state alone: the empty
// board first, then what stands on it. The rules change the state; these paint it.

// The coordinate-entry board: picture k (image k - 1) wherever Board[c][r] = k, with
// its top-left corner at the cell's corner (c * CellWidth, r * CellHeight), over the
// cell's own top and left grid lines; its transparent parts leave the board below.
void paintEntryBoard(Canvas& board, const BoardState& s, const ImageList& images);

// The picture-placement board, Board[X][Y] by coordinates: on each playable cell's
// 32 x 32 inside, picture k on a white ground where k stands (a picture the list
// lacks leaves the cell empty), white where the cell was erased (-1); the grid
// lines stay.
void paintPlacementBoard(Canvas& board, const BoardState& s, const ImageList& images);
