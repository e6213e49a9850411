#pragma once

#include "assistant.h"
#include "imagelist.h"
#include "menuhost.h"
#include "x11move.h"

#include <QImage>
#include <QRegion>
#include <QSet>
#include <QWidget>

#include <future>
#include <memory>
#include <optional>

namespace windowing
{
class Placer;
}

namespace Ui
{
class TfMain;
}
class QPushButton;
class QLabel;

// The main menu: a borderless, partly see-through window with the background
// picture and four buttons. It owns the state the other windows share.
class TfMain : public QWidget, public MenuHost
{
    Q_OBJECT

public:
    explicit TfMain(QWidget* parent = nullptr);
    ~TfMain() override;

    // Difficulty: 1 easy, 2 normal, 3 hard. Written only by the difficulty dialog.
    int Level = 1;

    // The animated helper character and its speech balloon.
    ::Assistant Assistant;
    // Plays a success or a failure animation, then shows the verdict in the
    // assistant's balloon and says it; returns once the child has dismissed it.
    void AnnounceResult(bool success, const Phrase& verdict) override;

    int level() const override { return Level; }
    // The nine pictures of the exercises, loaded when first asked for (the
    // first exercise opened), not on the way to the menu's first paint.
    const ::ImageList& imageList() const override;
    void showMenu() override;
    QWidget* menuWindow() override { return this; }
    void exerciseOpened(const Phrase& hint) override;
    void showTip(const Phrase& tip) override;
    void exerciseClosed() override;
    int sayAloud(const Phrase& text) override;
    void stopSaying(int token) override;

    QPushButton* btnOne() const;
    QPushButton* btnTwo() const;
    QPushButton* btnConfig() const;
    QPushButton* btnExit() const;
    QLabel* ImageBG() const;

    // The background picture as read from bg.dat (null when it failed or was empty).
    const QImage& background() const { return m_background; }
    // Whether the window is drawn at 215/255 opacity.
    bool isTranslucent() const { return m_translucent; }

    // Counts the drags started by presses on the background.
    int dragsStarted() const { return m_dragsStarted; }
    // Whether a drag is going on (a button held since a press on the background).
    bool isDragging() const { return m_dragButton != Qt::NoButton; }

    // Brings the window the child plays in to the front: an open modal dialog or
    // balloon, else the exercise window, else the menu; restored if minimised.
    void bringToFront();

    // Centres the window on its screen; used only for the first display.
    void centreOnScreen();

    // Shows or hides the menu. The character read at creation is shown with
    // the menu's first showing; its window goes on the screen right after the
    // menu's first paint (or when the menu is hidden before it), so that the
    // menu does not wait for a second window, the window manager places the
    // menu first and the character is already at its place when it appears.
    void setVisible(bool visible) override;

public Q_SLOTS:
    void btnOneClick();
    void btnTwoClick();
    void btnConfigClick();
    void btnExitClick();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void FormCreate();
    void FormMouseDown(Qt::MouseButton button, const QPoint& localPos);
    void dragTo(const QPoint& globalPos, x11pointer::Kind kind, quint64 timestamp);
    void FormMoved();
    void applyColourKey();
    void showBackground();
    // Shows the background the start-up's thread made, once it is ready.
    void placeBackgroundMadeAhead();
    void releaseCharacterWindow();
    // After the first paint, while the child looks: what makes the first
    // exercise window slower to open than the next.
    void prepareExercises();

    std::unique_ptr<Ui::TfMain> ui;
    windowing::Placer* m_placer;
    QImage m_background;
    // Where the window shows its own colour beside the buttons: beyond a smaller picture.
    QRegion m_windowColour;
    // The device pixel ratio the background is shown at.
    qreal m_backgroundRatio = 1;
    // The background being smoothed on the start-up's thread for a dense
    // screen of this ratio; valid until it is shown.
    std::shared_future<QImage> m_denseBackground;
    qreal m_denseBackgroundRatio = 1;
    bool m_translucent = false;
    // The character was read and waits for the menu's first showing.
    bool m_characterWaits = false;
    // Shown with the menu, the character's window waits for the menu's first paint.
    bool m_characterWindowHeld = false;
    mutable std::optional<::ImageList> m_images;
    int m_dragsStarted = 0;
    // The button of the drag going on, and the window point that it holds.
    Qt::MouseButton m_dragButton = Qt::NoButton;
    QPoint m_dragGrip;
    // On X11 at a ratio such as 1.5: the pressed point in device pixels, and
    // the drag follows the pointer in device pixels.
    bool m_dragOnDevice = false;
    QPoint m_dragDeviceGrip;
    // The time stamp of the last press on the window, the server's on X11.
    quint64 m_pressTime = 0;
    // The hints already given in this run.
    QSet<QString> m_hintsGiven;
};

// The one main menu window of the run.
extern TfMain* fMain;
