#pragma once

#include "boardstate.h"
#include "exercisewindow.h"

#include <QPointer>
#include <memory>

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
}

// "Расставь картинки": the table lists a pair for each picture, the child puts the
// pictures on those cells.
class TfTwo : public ExerciseWindow
{
    Q_OBJECT

public:
    explicit TfTwo(MenuHost& host);
    ~TfTwo() override;

    ImageControl* Image() const;
    ImageControl* ImageR() const;
    QFrame* Bevel1() const;
    QLabel* lblX() const;
    QLabel* lblY() const;
    QPushButton* btnRestart() const;
    QPushButton* btnCheckErrors() const;
    QPushButton* btnReset() const;
    CoordTable* GridInput() const;

    void DrawBoard();

    BoardState& boardState() override;

public Q_SLOTS:
    void btnRestartClick();
    void btnResetClick();
    void btnCheckErrorsClick();

protected:
    void FormShow() override;

private:
    std::unique_ptr<Ui::TfTwo> ui;
};

// The picture-placement window created last; null once it has been destroyed.
extern QPointer<TfTwo> fTwo;
