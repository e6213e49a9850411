#pragma once

#include "boardwindow.h"
#include "phrase.h"

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <functional>
#include <memory>

class CheckStreak;
class CoordTable;
class MistakePattern;
class ImageControl;
class MenuHost;
class QFrame;
class QLabel;
class QPushButton;
namespace windowing
{
class Placer;
}

// What both exercise windows share: a dialog frame owned by the main menu, the board
// drawing's reach into the controls, the layout with its outer size, the controls
// that follow the right and bottom edges, centring at the first display, and the way
// back to the main menu on closing.
class ExerciseWindow : public QWidget, public BoardWindow
{
    Q_OBJECT

public:
    // Loads the faces the exercise windows write with (their own, the table's
    // and the board's) on the calling thread: the first window opens quicker.
    static void prepareFaces();

    ~ExerciseWindow() override;

    MenuHost& host() const { return m_host; }

    // The window's outer size as the layout wrote it, for a frame of windowing::WrittenFrame.
    // The client area is that size less that frame; the real outer size is the client
    // area with the frame the window manager draws.
    QSize outerSize() const { return m_outer; }
    // The frame the window was centred with (none until the platform tells).
    QMargins frameUsed() const;

    // The controls both windows have, as their window descriptions name them.
    ImageControl* Image() const { return m_controls.Image; }
    ImageControl* ImageR() const { return m_controls.ImageR; }
    QFrame* Bevel1() const { return m_controls.Bevel1; }
    QLabel* lblX() const { return m_controls.lblX; }
    QLabel* lblY() const { return m_controls.lblY; }
    QPushButton* btnRestart() const { return m_controls.btnRestart; }
    QPushButton* btnCheckErrors() const { return m_controls.btnCheckErrors; }
    CoordTable* GridInput() const { return m_controls.GridInput; }

    void DrawBoard();

    // Checks without an error in a row, shared by both exercises for the whole run.
    static CheckStreak& streakOfChecks();
    // The mistakes this window's checks have shown in a row.
    MistakePattern& patterns() { return *m_patterns; }

    int boardLevel() const override;
    const ImageList& boardImages() const override;
    void boardChanged() override;
    LayoutDesign layoutDesign() const override;
    void applyLayout(const WindowLayout& layout) override;
    // Both tables show two narrow columns, X and Y.
    void setColumnWidths() final;

protected:
    struct Controls {
        ImageControl* Image = nullptr;
        ImageControl* ImageR = nullptr;
        QFrame* Bevel1 = nullptr;
        QLabel* lblX = nullptr;
        QLabel* lblY = nullptr;
        QPushButton* btnRestart = nullptr;
        QPushButton* btnCheckErrors = nullptr;
        QPushButton* btnReset = nullptr;
        CoordTable* GridInput = nullptr;
        // The first control of the tab order; it gets the keyboard on activation.
        QWidget* firstFocus = nullptr;
    };

    explicit ExerciseWindow(MenuHost& host);
    // Called once after setupUi with the form the description made: takes the window
    // description's positions for the controls that follow the edges, and gives the
    // controls their look. btnReset is the picture-placement window's alone.
    template <class Form> void attachControls(Form& form, QWidget* firstFocus, QPushButton* btnReset = nullptr)
    {
        Controls c;
        c.Image = form.Image;
        c.ImageR = form.ImageR;
        c.Bevel1 = form.Bevel1;
        c.lblX = form.lblX;
        c.lblY = form.lblY;
        c.btnRestart = form.btnRestart;
        c.btnCheckErrors = form.btnCheckErrors;
        c.btnReset = btnReset;
        c.GridInput = form.GridInput;
        c.firstFocus = firstFocus;
        attachControls(c);
    }
    void attachControls(const Controls& controls);

    // The first rows of the table back to "0", "0" on white.
    void resetRows(int rows);
    // A new task has begun: the rule of a mistake made in two checks in a row is
    // said in a passing hint.
    void tellRuleDue();

    // The window's first display, before it reaches the screen.
    virtual void FormShow() = 0;
    // What to do in this window, in a few words for a child.
    virtual Phrase hintText() const = 0;
    // Shows an error box owned by the window, its text spoken while it is open.
    void showSpokenErrorBox(const std::function<void()>& box, const Phrase& text);
    // The window is closed: it is destroyed once the closing has finished and the
    // main menu comes back.
    virtual void FormClose();

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setOuterSize(QSize outer);
    void setClientSize(QSize client);
    void keepRightEdges();
    void centreOnScreen();

    MenuHost& m_host;
    Controls m_controls;
    std::unique_ptr<MistakePattern> m_patterns;
    QSize m_designClient;
    QRect m_designCheckErrors;
    QRect m_designBevel;
    QSize m_outer;
    windowing::Placer* m_placer;
    bool m_shown = false;
    bool m_closing = false;
};
