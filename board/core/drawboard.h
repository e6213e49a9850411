#pragma once

class Canvas;
class ImageList;
struct BoardState;

// Paints the empty board of the state's dimensions on `board`, sized to fit it: the
// white ground, the dotted grid, the numbers of both axes and the two axes.
void drawEmptyBoard(Canvas& board, const BoardState& s);

// Paints the picture strip on `strip`, `width` wide and one cell high for each of the
// state's pictures plus one pixel: a dotted outline, and each picture in its place
// under a dotted line. Returns the strip's height.
int drawStrip(Canvas& strip, const BoardState& s, const ImageList& images, int width);

// The board writes its numbers in one face; loading it on the thread that draws
// the board, ahead of time, spares the first board that work.
void prepareBoardFace();
