#pragma once

#include "accessibleitems.h"
#include "boardstate.h"
#include "exercisewindow.h"
#include "geometry.h"
#include "overlay.h"
#include "randomsource.h"

#include <QPointer>
#include <memory>

namespace Ui
{
class TfOne;
}

// State of the coordinate-entry window kind. It outlives every window of the kind;
// each new window renews it with its first drawing.
namespace frmOne
{
extern BoardState boardState;
inline int& PictureCount = boardState.PictureCount;
inline int& BoardCols = boardState.BoardCols;
inline int& BoardRows = boardState.BoardRows;
inline int& CellWidth = boardState.CellWidth;
inline int& CellHeight = boardState.CellHeight;
// Board[c][r]: picture k stands in column c, row r counted from the top.
inline auto& Board = boardState.Board;

// The source the placement draws from; a test may put a scripted one in its place.
extern ReplaceableRandom taskRandom;
}

// "Поставь координаты": the pictures stand on the board, the child types their
// coordinates into the table.
class TfOne : public ExerciseWindow
{
    Q_OBJECT

public:
    explicit TfOne(MenuHost& host);
    ~TfOne() override;

    BoardState& boardState() override;
    void placePictures() override;
    void paintBoard(Canvas& board) override;

    // The cells framed red by the last check, until the table or the task changes.
    const QVector<Cell>& mistakes() const { return m_marks.mistakes; }
    // The empty cells the wrong answers of the last check named, each with a pale copy
    // of its picture, until the same changes.
    const QVector<overlay::PointedCell>& pointedCells() const { return m_marks.pointed; }

public Q_SLOTS:
    void btnRestartClick();
    void btnCheckErrorsClick();
    void GridInputCellClick(int column, int row);
    void GridInputKeyDown(int key, Qt::KeyboardModifiers shift);
    void GridInputEditorOpen(int column, int row);

protected:
    void FormShow() override;
    Phrase hintText() const override;

private:
    // The frames and pale copies a check leaves on the board; none clears them.
    // The board's overlay and what a screen reader reads of the board and the strip;
    // pointed names the picture each pale copy stands for.
    void showMarks(const overlay::BoardMarks& marks = {}, const QVector<accessible::BoardPicture>& pointed = {});

    std::unique_ptr<Ui::TfOne> ui;
    overlay::BoardMarks m_marks;
};

// The coordinate-entry window created last; null once it has been destroyed.
extern QPointer<TfOne> fOne;
