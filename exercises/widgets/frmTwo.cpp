#include "frmTwo.h"
#include "ui_frmTwo.h"

#include "coordtable.h"

namespace frmTwo
{
BoardState boardState;
}

QPointer<TfTwo> fTwo;

TfTwo::TfTwo(MenuHost& host)
    : ExerciseWindow(host)
    , ui(std::make_unique<Ui::TfTwo>())
{
    ui->setupUi(this);
    ui->GridInput->setReadOnly(true);
    Controls c;
    c.Image = ui->Image;
    c.ImageR = ui->ImageR;
    c.Bevel1 = ui->Bevel1;
    c.lblX = ui->lblX;
    c.lblY = ui->lblY;
    c.btnRestart = ui->btnRestart;
    c.btnCheckErrors = ui->btnCheckErrors;
    c.btnReset = ui->btnReset;
    c.GridInput = ui->GridInput;
    c.firstFocus = ui->GridInput;
    attachControls(c);

    connect(ui->btnRestart, &QPushButton::clicked, this, &TfTwo::btnRestartClick);
    connect(ui->btnReset, &QPushButton::clicked, this, &TfTwo::btnResetClick);
    connect(ui->btnCheckErrors, &QPushButton::clicked, this, &TfTwo::btnCheckErrorsClick);
}

TfTwo::~TfTwo() = default;

ImageControl* TfTwo::Image() const
{
    return ui->Image;
}
ImageControl* TfTwo::ImageR() const
{
    return ui->ImageR;
}
QFrame* TfTwo::Bevel1() const
{
    return ui->Bevel1;
}
QLabel* TfTwo::lblX() const
{
    return ui->lblX;
}
QLabel* TfTwo::lblY() const
{
    return ui->lblY;
}
QPushButton* TfTwo::btnRestart() const
{
    return ui->btnRestart;
}
QPushButton* TfTwo::btnCheckErrors() const
{
    return ui->btnCheckErrors;
}
QPushButton* TfTwo::btnReset() const
{
    return ui->btnReset;
}
CoordTable* TfTwo::GridInput() const
{
    return ui->GridInput;
}

BoardState& TfTwo::boardState()
{
    return frmTwo::boardState;
}

void TfTwo::DrawBoard()
{
    drawBoard(*this);
}

void TfTwo::FormShow()
{
    DrawBoard();
    ui->GridInput->AddRows(frmTwo::PictureCount);
    btnRestartClick();
}

void TfTwo::btnRestartClick()
{
    DrawBoard();
    ui->GridInput->setColumnWidth(0, 35);
    ui->GridInput->setColumnWidth(1, 35);
}

void TfTwo::btnResetClick()
{
    frmTwo::boardState.clearBoard();
    DrawBoard();
    ui->GridInput->setColumnWidth(0, 35);
    ui->GridInput->setColumnWidth(1, 35);
}

void TfTwo::btnCheckErrorsClick()
{
}
