#pragma once

#include "boardstate.h"
#include "exercisewindow.h"
#include "geometry.h"
#include "overlay.h"
#include "randomsource.h"

#include <QImage>
#include <QPointer>
#include <memory>

namespace placement
{
struct BoardChange;
}

namespace Ui
{
class TfTwo;
}

// State of the picture-placement window kind. It outlives every window of the kind;
// each new window renews it with its first drawing.
namespace frmTwo
{
extern BoardState boardState;
inline int& PictureCount = boardState.PictureCount;
inline int& BoardCols = boardState.BoardCols;
inline int& BoardRows = boardState.BoardRows;
inline int& CellWidth = boardState.CellWidth;
inline int& CellHeight = boardState.CellHeight;
// Board[X][Y]: picture k was placed on the cell with coordinates X, Y.
inline auto& Board = boardState.Board;

// The picture last chosen in the strip, 0-based, and its copy on a white ground that
// placing draws. Both outlive the windows; every new window empties the bitmap.
extern int SelectedPicture;
extern QImage SelectedBitmap;

// The source the task list draws from; a test may put a scripted one in its place.
extern ReplaceableRandom taskRandom;
}

// "Расставь картинки": the table lists a pair for each picture, the child puts the
// pictures on those cells.
class TfTwo : public ExerciseWindow
{
    Q_OBJECT

public:
    explicit TfTwo(MenuHost& host);
    ~TfTwo() override;

    QPushButton* btnReset() const;

    // True when picture number v stands anywhere on the board.
    bool IsPicturePlaced(int v) const;

    BoardState& boardState() override;
    void paintBoard(Canvas& board) override;

    // The keyboard's cell on the board, by its coordinates.
    Coords cursorCell() const { return m_cursor; }
    // The cells framed red by the last check, until the board or the task changes.
    const QVector<Cell>& mistakes() const { return m_marks.mistakes; }

public Q_SLOTS:
    void btnRestartClick();
    void btnResetClick();
    void btnCheckErrorsClick();
    void ImageRMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void ImageMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void ImageKeyDown(int key, Qt::KeyboardModifiers shift);

protected:
    void FormCreate();
    void FormShow() override;
    Phrase hintText() const override;

private:
    // A press in the strip or a digit key: picture index + 1 becomes the chosen one.
    void choosePicture(int index);
    // After a press changed the board it is painted again; the rows of the pictures
    // it moved lose their verdicts.
    void applyChange(const placement::BoardChange& change);
    void tellAbout(const placement::BoardChange& change);
    void clearMistakes();
    // The board's and the strip's overlays from the state of the window.
    void showMarks();

    std::unique_ptr<Ui::TfTwo> ui;
    // Whether the child has chosen a picture in this window; until then a left press
    // on the board places nothing.
    bool m_pictureChosen = false;
    Coords m_cursor { 1, 1 };
    overlay::BoardMarks m_marks;
};

// The picture-placement window created last; null once it has been destroyed.
extern QPointer<TfTwo> fTwo;
