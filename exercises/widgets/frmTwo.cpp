#include "frmTwo.h"
#include "ui_frmTwo.h"

#include "accessibleitems.h"
#include "boardpainting.h"
#include "checkhistory.h"
#include "coordtable.h"
#include "imagecontrol.h"
#include "imagelist.h"
#include "menuhost.h"
#include "placementboard.h"
#include "placementcheck.h"
#include "placementtask.h"
#include "randomsource.h"
#include "tablegrid.h"
#include "texts.h"

#include <QShortcut>

namespace frmTwo
{
BoardState boardState;
int SelectedPicture = 0;
QImage SelectedBitmap;
ReplaceableRandom taskRandom;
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
    setWindowTitle(texts::placementExerciseName());
    ui->GridInput->setReadOnly(true);
    // The board has the keyboard first, so a child can play without the mouse.
    attachControls(*ui, ui->Image, ui->btnReset);

    connect(ui->btnRestart, &QPushButton::clicked, this, &TfTwo::btnRestartClick);
    connect(ui->btnReset, &QPushButton::clicked, this, &TfTwo::btnResetClick);
    connect(ui->btnCheckErrors, &QPushButton::clicked, this, &TfTwo::btnCheckErrorsClick);
    connect(ui->Image, &ImageControl::mouseDown, this, &TfTwo::ImageMouseDown);
    connect(ui->ImageR, &ImageControl::mouseDown, this, &TfTwo::ImageRMouseDown);
    connect(ui->Image, &ImageControl::keyDown, this, &TfTwo::ImageKeyDown);
    connect(ui->Image, &ImageControl::focusChanged, this, &TfTwo::showMarks);
    // Digit k chooses picture k wherever the keyboard is in the window, as a press on
    // it in the strip does; the keypad's digits count too.
    for (int k = 1; k <= 9; ++k) {
        auto* shortcut = new QShortcut(QKeySequence(Qt::Key_0 + k), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, k] {
            if (k <= frmTwo::PictureCount)
                choosePicture(k - 1);
        });
    }
    FormCreate();
}

TfTwo::~TfTwo()
{
    // The board loses the keyboard while the window is taken down, after ui is gone.
    disconnect(ui->Image, nullptr, this, nullptr);
}

QPushButton* TfTwo::btnReset() const
{
    return ui->btnReset;
}
BoardState& TfTwo::boardState()
{
    return frmTwo::boardState;
}

void TfTwo::paintBoard(Canvas& board)
{
    paintPlacementBoard(board, frmTwo::boardState, boardImages());
}

bool TfTwo::IsPicturePlaced(int v) const
{
    return placement::IsPicturePlaced(frmTwo::boardState, v);
}

void TfTwo::FormCreate()
{
    frmTwo::SelectedBitmap = QImage();
}

Phrase TfTwo::hintText() const
{
    return placementHintText();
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
    writeTaskList(frmTwo::boardState, frmTwo::taskRandom.source(), table);
    clearMistakes();
    tellRuleDue();
}

// An empty board shows no verdicts: every row turns white with it.
void TfTwo::btnResetClick()
{
    frmTwo::boardState.clearBoard();
    DrawBoard();
    for (int row = 0; row < frmTwo::PictureCount; ++row) {
        ui->GridInput->setCellColor(0, row, colors::clWhite);
        ui->GridInput->setCellColor(1, row, colors::clWhite);
    }
    clearMistakes();
}

void TfTwo::btnCheckErrorsClick()
{
    TableGrid table(*ui->GridInput);
    const PlacementCheckResult result = checkPlacement(frmTwo::boardState, table);
    m_marks.mistakes = placementMistakes(frmTwo::boardState, result);
    showMarks();
    patterns().checked(result.mistakes);
    const Phrase streak = streakOfChecks().checked(result.success(), host().level());
    host().AnnounceResult(result.success(), withStreak(placementResultText(result), streak));
}

void TfTwo::ImageRMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int, int y)
{
    // The strip's closing line at the bottom belongs to no picture of the task.
    const std::optional<int> index = placement::stripPictureAt(frmTwo::boardState, y);
    if (index)
        choosePicture(*index);
}

void TfTwo::choosePicture(int index)
{
    frmTwo::SelectedBitmap = host().imageList().bitmap(index);
    frmTwo::SelectedPicture = index;
    m_pictureChosen = true;
    showMarks();
}

void TfTwo::ImageMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y)
{
    // The keyboard's cell follows the mouse, so both can be used in turn.
    if (const std::optional<Coords> cell = geometry::playableCellAt(frmTwo::boardState, QPoint(x, y)))
        m_cursor = *cell;
    applyChange(placement::pressBoard(
        frmTwo::boardState, QPoint(x, y), pressButton(button), m_pictureChosen, frmTwo::SelectedPicture + 1));
    showMarks();
}

// Arrows move the keyboard's cell over the data cells; Space or Enter places the chosen
// picture there as a left press does, Delete or Backspace erases it as a right press.
void TfTwo::ImageKeyDown(int key, Qt::KeyboardModifiers)
{
    int dx = 0;
    int dy = 0;
    placement::PressButton press = placement::PressButton::Other;
    switch (key) {
    case Qt::Key_Left:
        dx = -1;
        break;
    case Qt::Key_Right:
        dx = 1;
        break;
    case Qt::Key_Up:
        dy = 1;
        break;
    case Qt::Key_Down:
        dy = -1;
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        press = placement::PressButton::Left;
        break;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        press = placement::PressButton::Right;
        break;
    default:
        return;
    }
    m_cursor = placement::stepCursor(frmTwo::boardState, m_cursor, dx, dy);
    if (press != placement::PressButton::Other)
        applyChange(
            placement::pressCell(frmTwo::boardState, m_cursor, press, m_pictureChosen, frmTwo::SelectedPicture + 1));
    showMarks();
}

void TfTwo::applyChange(const placement::BoardChange& change)
{
    tellAbout(change);
    if (!change.changed())
        return;
    ui->Image->stateChanged();
    for (const int picture : change.movedPictures()) {
        ui->GridInput->setCellColor(0, picture - 1, colors::clWhite);
        ui->GridInput->setCellColor(1, picture - 1, colors::clWhite);
    }
    m_marks.mistakes.clear();
}

// A press refused because the chosen picture stands elsewhere, or one that sent
// another picture back to the strip, is explained at once, without a box.
void TfTwo::tellAbout(const placement::BoardChange& change)
{
    const int picture = frmTwo::SelectedPicture + 1;
    if (change.outcome == placement::PressOutcome::AlreadyPlaced && change.before != picture)
        host().showTip(texts::alreadyOnBoard(picture));
    else if (change.outcome == placement::PressOutcome::Placed && change.before >= 1 && change.before != picture)
        host().showTip(texts::backToStrip(change.before));
}

void TfTwo::clearMistakes()
{
    m_marks.mistakes.clear();
    showMarks();
}

void TfTwo::showMarks()
{
    const BoardState& s = frmTwo::boardState;
    overlay::BoardMarks board = m_marks;
    if (ui->Image->hasFocus())
        board.cursor = geometry::cellOfCoords(s, m_cursor);
    ui->Image->setOverlay(overlay::boardShapes(s, board));

    overlay::StripMarks strip;
    if (m_pictureChosen && frmTwo::SelectedPicture < s.PictureCount)
        strip.chosen = frmTwo::SelectedPicture;
    for (int k = 1; k <= s.PictureCount; ++k)
        if (IsPicturePlaced(k))
            strip.placed.append(k - 1);
    // While the board has the keyboard the digit keys choose pictures: each shows its digit.
    if (ui->Image->hasFocus())
        strip.digits = s.PictureCount;
    ui->ImageR->setOverlay(overlay::stripShapes(s, strip));

    accessible::BoardView view;
    view.pictures = accessible::placedPictures(s);
    view.mistakes = board.mistakes;
    view.cursor = board.cursor;
    ui->Image->setAccessibleItems(accessible::boardItems(s, view));
    ui->ImageR->setAccessibleItems(accessible::stripItems(s, strip, true));
}
