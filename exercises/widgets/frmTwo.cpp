#include "frmTwo.h"
#include "ui_frmTwo.h"

#include "coordtable.h"
#include "imagecontrol.h"
#include "imagelist.h"
#include "menuhost.h"
#include "placementboard.h"
#include "placementcheck.h"
#include "placementtask.h"
#include "randomsource.h"
#include "tablegrid.h"

namespace frmTwo
{
BoardState boardState;
int SelectedPicture = 0;
QImage SelectedBitmap;

namespace
{
ReplaceableRandom random;
}

RandomSource& randomSource()
{
    return random.source();
}

void setRandomSource(RandomSource* source)
{
    random.replace(source);
}
}

namespace
{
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
    attachControls(*ui, ui->GridInput, ui->btnReset);

    connect(ui->btnRestart, &QPushButton::clicked, this, &TfTwo::btnRestartClick);
    connect(ui->btnReset, &QPushButton::clicked, this, &TfTwo::btnResetClick);
    connect(ui->btnCheckErrors, &QPushButton::clicked, this, &TfTwo::btnCheckErrorsClick);
    connect(ui->Image, &ImageControl::mouseDown, this, &TfTwo::ImageMouseDown);
    connect(ui->ImageR, &ImageControl::mouseDown, this, &TfTwo::ImageRMouseDown);
    FormCreate();
}

TfTwo::~TfTwo() = default;

QPushButton* TfTwo::btnReset() const
{
    return ui->btnReset;
}
BoardState& TfTwo::boardState()
{
    return frmTwo::boardState;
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
    resetRows(frmTwo::PictureCount);
    DrawBoard();
    TableGrid table(*ui->GridInput);
    writeTaskList(frmTwo::boardState, frmTwo::randomSource(), table);
}

void TfTwo::btnResetClick()
{
    frmTwo::boardState.clearBoard();
    DrawBoard();
}

void TfTwo::btnCheckErrorsClick()
{
    TableGrid table(*ui->GridInput);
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
    const placement::BoardChange change = placement::pressBoard(
        frmTwo::boardState, QPoint(x, y), pressButton(button), m_pictureChosen, frmTwo::SelectedPicture + 1);
    placement::paintChange(ui->Image->canvas(), frmTwo::boardState, change, frmTwo::SelectedBitmap);
}
