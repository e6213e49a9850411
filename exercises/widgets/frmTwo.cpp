#include "frmTwo.h"
#include "ui_frmTwo.h"

#include "coordtable.h"
#include "imagecontrol.h"
#include "imagelist.h"
#include "menuhost.h"
#include "placementboard.h"
#include "placementcheck.h"
#include "placementtask.h"

namespace frmTwo
{
BoardState boardState;
int SelectedPicture = 0;
QImage SelectedBitmap;
}

namespace
{
// The task logic's view of the window's coordinate table.
class GridTable final : public PlacementTable
{
public:
    explicit GridTable(CoordTable& grid)
        : m_grid(grid)
    {
    }
    QString cellText(int column, int row) const override { return m_grid.CellText(column, row); }
    void setCellText(int column, int row, const QString& text) override { m_grid.setCellText(column, row, text); }
    void setCellColor(int column, int row, TColor color) override { m_grid.setCellColor(column, row, color); }
    bool findInColumn(int column, const QString& text) override { return m_grid.FindInColumn(column, text); }

private:
    CoordTable& m_grid;
};

placement::PressButton pressButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return placement::PressButton::Left;
    case Qt::RightButton:
        return placement::PressButton::Right;
    case Qt::MiddleButton:
        return placement::PressButton::Middle;
    default:
        return placement::PressButton::Other;
    }
}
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
    connect(ui->Image, &ImageControl::mouseDown, this, &TfTwo::ImageMouseDown);
    connect(ui->ImageR, &ImageControl::mouseDown, this, &TfTwo::ImageRMouseDown);
    FormCreate();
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

bool TfTwo::IsPicturePlaced(int v) const
{
    return placement::IsPicturePlaced(frmTwo::boardState, v);
}

void TfTwo::FormCreate()
{
    frmTwo::SelectedBitmap = QImage();
}

void TfTwo::FormShow()
{
    DrawBoard();
    ui->GridInput->AddRows(frmTwo::PictureCount);
    btnRestartClick();
}

void TfTwo::btnRestartClick()
{
    GridTable table(*ui->GridInput);
    clearTaskRows(table, frmTwo::PictureCount);
    DrawBoard();
    writeTaskList(frmTwo::boardState, m_random, table);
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
    GridTable table(*ui->GridInput);
    const PlacementCheckResult result = checkPlacement(frmTwo::boardState, table);
    host().AnnounceResult(result.success(), placementResultText(result));
}

void TfTwo::ImageRMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int, int y)
{
    // The strip's closing line at the bottom belongs to no picture of the task.
    const std::optional<int> index = placement::stripPictureAt(frmTwo::boardState, y);
    if (!index)
        return;
    frmTwo::SelectedBitmap = host().imageList().bitmap(*index);
    frmTwo::SelectedPicture = *index;
    m_pictureChosen = true;
}

void TfTwo::ImageMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y)
{
    placement::pressBoard(frmTwo::boardState, ui->Image->canvas(), QPoint(x, y), pressButton(button), m_pictureChosen,
        frmTwo::SelectedPicture + 1, frmTwo::SelectedBitmap);
}
