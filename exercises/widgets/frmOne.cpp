#include "frmOne.h"
#include "ui_frmOne.h"

#include "coordtable.h"

namespace frmOne
{
BoardState boardState;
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

    connect(ui->btnRestart, &QPushButton::clicked, this, &TfOne::btnRestartClick);
    connect(ui->btnCheckErrors, &QPushButton::clicked, this, &TfOne::btnCheckErrorsClick);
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
}

void TfOne::btnCheckErrorsClick()
{
}
