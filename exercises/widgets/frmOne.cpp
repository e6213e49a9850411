#include "frmOne.h"
#include "ui_frmOne.h"

#include "accessibleitems.h"
#include "boardpainting.h"
#include "checkhistory.h"
#include "coordtable.h"
#include "criticalbox.h"
#include "entrycheck.h"
#include "entryplacement.h"
#include "imagecontrol.h"
#include "imagelist.h"
#include "menuhost.h"
#include "randomsource.h"
#include "tablegrid.h"
#include "texts.h"

namespace frmOne
{
BoardState boardState;
ReplaceableRandom taskRandom;
}

QPointer<TfOne> fOne;

TfOne::TfOne(MenuHost& host)
    : ExerciseWindow(host)
    , ui(std::make_unique<Ui::TfOne>())
{
    ui->setupUi(this);
    setWindowTitle(texts::entryExerciseName());
    attachControls(*ui, ui->btnRestart);

    connect(ui->btnRestart, &QPushButton::clicked, this, &TfOne::btnRestartClick);
    connect(ui->btnCheckErrors, &QPushButton::clicked, this, &TfOne::btnCheckErrorsClick);
    connect(ui->GridInput, &CoordTable::OnCellClick, this, &TfOne::GridInputCellClick);
    connect(ui->GridInput, &CoordTable::OnKeyDown, this, &TfOne::GridInputKeyDown);
    connect(ui->GridInput, &CoordTable::OnEditorOpen, this, &TfOne::GridInputEditorOpen);
}

TfOne::~TfOne() = default;

BoardState& TfOne::boardState()
{
    return frmOne::boardState;
}

// The task: its pictures on the cleared board, before the board is painted.
void TfOne::placePictures()
{
    placeEntryPictures(frmOne::boardState, frmOne::taskRandom.source());
}

// The pictures stand over the axes, as the board's drawing order has it.
void TfOne::paintBoard(Canvas& board)
{
    paintEntryBoard(board, frmOne::boardState, boardImages());
}

void TfOne::FormShow()
{
    DrawBoard();
    ui->GridInput->AddRows(frmOne::PictureCount);
    btnRestartClick();
}

Phrase TfOne::hintText() const
{
    return entryHintText();
}

void TfOne::btnRestartClick()
{
    DrawBoard();
    resetRows(frmOne::PictureCount);
    showMarks();
    // A new task is typed from its first X.
    ui->GridInput->MoveCursor(0, 0);
    tellRuleDue();
}

// Colours every row, frames the pictures of the wrong rows on the board, shows a pale
// copy of each where its answer points, and has the assistant say the verdict. A text that is no whole number ends
// the check with the error box instead; the colours and frames set so far stay.
void TfOne::btnCheckErrorsClick()
{
    TableGrid answers(*ui->GridInput);
    const EntryCheckResult result = checkEntryAnswers(frmOne::boardState, answers);
    overlay::BoardMarks marks;
    marks.mistakes = entryMistakes(frmOne::boardState, result);
    const qreal ratio = ui->Image->devicePixelRatioF();
    QVector<accessible::BoardPicture> pointed;
    for (const PointedAnswer& p : entryPointedCells(frmOne::boardState, result)) {
        marks.pointed.append({ p.cell, host().imageList().picture(p.row).forRatio(ratio) });
        pointed.append({ p.cell, p.row + 1 });
    }
    showMarks(marks, pointed);
    if (result.kind == EntryCheckResult::Kind::NotANumber) {
        showSpokenErrorBox([this] { criticalbox::show(this, entryNotANumberCaption(), entryNotANumberText().written); },
            entryNotANumberText());
        return;
    }
    const bool allRight = result.kind == EntryCheckResult::Kind::AllRight;
    patterns().checked(result.mistakes);
    const Phrase streak = streakOfChecks().checked(allRight, host().level());
    host().AnnounceResult(allRight, withStreak(entryResultText(result), streak));
}

// Only the clicked cell turns white; the row's other cell keeps its verdict.
void TfOne::GridInputCellClick(int column, int row)
{
    ui->GridInput->setCellColor(column, row, colors::clWhite);
    showMarks();
}

// Typing into a cell whitens it as a click does: the verdict beside the new text
// would be stale.
void TfOne::GridInputEditorOpen(int column, int row)
{
    ui->GridInput->setCellColor(column, row, colors::clWhite);
    showMarks();
}

// Enter walks the table: from X to the Y of the same row, from Y to the next row's X,
// whatever modifiers are held; one Enter in an open editor commits and walks on. From
// the last row's Y the keyboard goes to "Проверка", so the next Enter checks.
void TfOne::GridInputKeyDown(int key, Qt::KeyboardModifiers shift)
{
    Q_UNUSED(shift)
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    CoordTable* grid = ui->GridInput;
    if (grid->CurrentColumn() < 1)
        grid->MoveCursor(grid->CurrentColumn() + 1, grid->CurrentRow());
    else if (grid->CurrentRow() < grid->RowCount() - 1)
        grid->MoveCursor(0, grid->CurrentRow() + 1);
    else
        ui->btnCheckErrors->setFocus(Qt::TabFocusReason);
}

void TfOne::showMarks(const overlay::BoardMarks& marks, const QVector<accessible::BoardPicture>& pointed)
{
    m_marks = marks;
    ui->Image->setOverlay(overlay::boardShapes(frmOne::boardState, marks));

    const BoardState& s = frmOne::boardState;
    accessible::BoardView view;
    view.pictures = accessible::entryPictures(s);
    view.mistakes = marks.mistakes;
    view.pointed = pointed;
    ui->Image->setAccessibleItems(accessible::boardItems(s, view));
    ui->ImageR->setAccessibleItems(accessible::stripItems(s, {}, false));
}
