#include "frmOne.h"
#include "ui_frmOne.h"

#include "coordtable.h"
#include "entrycheck.h"
#include "entryplacement.h"
#include "menuhost.h"
#include "randomsource.h"

#include <QMessageBox>

namespace frmOne
{
BoardState boardState;

namespace
{
ClockRandom clockRandom;
RandomSource* currentRandom = nullptr;
ErrorBoxHandler errorBoxHandler;

// The table as the check sees it.
class GridAnswers final : public AnswerSheet
{
public:
    explicit GridAnswers(CoordTable& grid)
        : m_grid(grid)
    {
    }
    QString cellText(int column, int row) const override { return m_grid.CellText(column, row); }
    void setCellColor(int column, int row, TColor color) override { m_grid.setCellColor(column, row, color); }

private:
    CoordTable& m_grid;
};
}

RandomSource& randomSource()
{
    return currentRandom ? *currentRandom : clockRandom;
}

void setRandomSource(RandomSource* source)
{
    currentRandom = source;
}

void setErrorBoxHandler(ErrorBoxHandler handler)
{
    errorBoxHandler = std::move(handler);
}

void showErrorBox(QWidget* owner, const QString& caption, const QString& text)
{
    if (errorBoxHandler) {
        errorBoxHandler(owner, caption, text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, owner);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
}
}

QPointer<TfOne> fOne;

TfOne::TfOne(MenuHost& host)
    : ExerciseWindow(host)
    , ui(std::make_unique<Ui::TfOne>())
{
    ui->setupUi(this);
    Controls c;
    c.Image = ui->Image;
    c.ImageR = ui->ImageR;
    c.Bevel1 = ui->Bevel1;
    c.lblX = ui->lblX;
    c.lblY = ui->lblY;
    c.btnRestart = ui->btnRestart;
    c.btnCheckErrors = ui->btnCheckErrors;
    c.GridInput = ui->GridInput;
    c.firstFocus = ui->btnRestart;
    attachControls(c);

    // Enter presses the button that holds the keyboard, as the space bar does.
    ui->btnRestart->setAutoDefault(true);
    ui->btnCheckErrors->setAutoDefault(true);
    connect(ui->btnRestart, &QPushButton::clicked, this, &TfOne::btnRestartClick);
    connect(ui->btnCheckErrors, &QPushButton::clicked, this, &TfOne::btnCheckErrorsClick);
    connect(ui->GridInput, &CoordTable::OnCellClick, this, &TfOne::GridInputCellClick);
    connect(ui->GridInput, &CoordTable::OnKeyDown, this, &TfOne::GridInputKeyDown);
}

TfOne::~TfOne() = default;

ImageControl* TfOne::Image() const
{
    return ui->Image;
}
ImageControl* TfOne::ImageR() const
{
    return ui->ImageR;
}
QFrame* TfOne::Bevel1() const
{
    return ui->Bevel1;
}
QLabel* TfOne::lblX() const
{
    return ui->lblX;
}
QLabel* TfOne::lblY() const
{
    return ui->lblY;
}
QPushButton* TfOne::btnRestart() const
{
    return ui->btnRestart;
}
QPushButton* TfOne::btnCheckErrors() const
{
    return ui->btnCheckErrors;
}
CoordTable* TfOne::GridInput() const
{
    return ui->GridInput;
}

BoardState& TfOne::boardState()
{
    return frmOne::boardState;
}

void TfOne::DrawBoard()
{
    drawBoard(*this);
}

// Step 9 of the board drawing: the task's pictures, after the axes and before the strip.
void TfOne::placePictures()
{
    placeAndDrawEntryPictures(frmOne::boardState, frmOne::randomSource(), boardCanvas(), boardImages());
}

void TfOne::setColumnWidths()
{
    ui->GridInput->setColumnWidth(0, 35);
    ui->GridInput->setColumnWidth(1, 35);
}

void TfOne::FormShow()
{
    DrawBoard();
    ui->GridInput->AddRows(frmOne::PictureCount);
    btnRestartClick();
}

void TfOne::btnRestartClick()
{
    DrawBoard();
    CoordTable* grid = ui->GridInput;
    for (int i = 0; i < frmOne::PictureCount; ++i) {
        grid->setCellText(0, i, QStringLiteral("0"));
        grid->setCellText(1, i, QStringLiteral("0"));
        grid->setCellColor(0, i, colors::clWhite);
        grid->setCellColor(1, i, colors::clWhite);
    }
}

// Colours every row and has the assistant say the verdict. A text that is no whole
// number, or any failure on the way up to the announcement, ends the check with the
// error box instead; the colours set so far stay.
void TfOne::btnCheckErrorsClick()
{
    bool failed = false;
    try {
        frmOne::GridAnswers answers(*ui->GridInput);
        const EntryCheckResult result = checkEntryAnswers(frmOne::boardState, answers);
        if (result.kind == EntryCheckResult::Kind::NotANumber)
            failed = true;
        else
            host().AnnounceResult(result.kind == EntryCheckResult::Kind::AllRight, entryResultText(result));
    } catch (...) {
        failed = true;
    }
    if (failed)
        frmOne::showErrorBox(this, entryNotANumberCaption(), entryNotANumberText());
}

// Only the clicked cell turns white; the row's other cell keeps its verdict.
void TfOne::GridInputCellClick(int column, int row)
{
    ui->GridInput->setCellColor(column, row, colors::clWhite);
}

// Enter walks the table: from X to the Y of the same row, from Y to the next row's X,
// whatever modifiers are held. The table itself does nothing on Enter.
void TfOne::GridInputKeyDown(int key, Qt::KeyboardModifiers shift)
{
    Q_UNUSED(shift)
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    CoordTable* grid = ui->GridInput;
    if (grid->CurrentColumn() < 1)
        grid->MoveCursor(grid->CurrentColumn() + 1, grid->CurrentRow());
    else
        grid->MoveCursor(0, grid->CurrentRow() + 1);
}
