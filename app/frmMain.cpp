#include "frmMain.h"
#include "ui_frmMain.h"

#include "afterfirstpaint.h"
#include "bitmapfile.h"
#include "densebackground.h"
#include "errorbox.h"
#include "exercisewindow.h"
#include "focusmark.h"
#include "fonts.h"
#include "frmConfig.h"
#include "frmOne.h"
#include "frmTwo.h"
#include "placer.h"
#include "startup.h"
#include "startupfiles.h"
#include "tcolor.h"
#include "texts.h"
#include "x11activation.h"
#include "x11move.h"

#include <QApplication>
#include <QBitmap>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

TfMain* fMain = nullptr;

namespace
{

// Opacity of the whole window, out of 255.
constexpr int AlphaBlendValue = 215;

}

TfMain::TfMain(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , ui(std::make_unique<Ui::TfMain>())
    , m_placer(new windowing::Placer(*this))
{
    ui->setupUi(this);
    setFixedSize(399, 300);
    setWindowTitle(texts::menuTitle());
    ui->btnOne->setText(texts::entryExerciseName());
    ui->btnTwo->setText(texts::placementExerciseName());
    ui->btnConfig->setText(texts::difficultyName());
    ui->btnExit->setText(texts::exitButton());

    QFont windowFont(QStringLiteral("Microsoft Sans Serif"));
    windowFont.setPixelSize(11);
    setFont(windowFont);

    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    setPalette(pal);
    // The see-through pixels are clear, not only outside the window's shape: where the
    // window system ignores the shape (weston's X server, a Wayland compositor) the
    // corners showed black, or white. The window's colour is painted where the shape
    // holds no picture (paintEvent).
    setAttribute(Qt::WA_TranslucentBackground);

    QFont buttonFont(QStringLiteral("Arial"));
    buttonFont.setPixelSize(16);
    buttonFont.setBold(true);
    for (QPushButton* button : { ui->btnOne, ui->btnTwo, ui->btnConfig, ui->btnExit }) {
        button->setFont(buttonFont);
        QPalette bp = button->palette();
        bp.setColor(QPalette::ButtonText, toQColor(colors::clNavy));
        button->setPalette(bp);
        // A button keeps every press to itself, so no press on it ever drags the window.
        button->installEventFilter(this);
    }
    // Where the keyboard is, clearly seen.
    focusmark::wear(this, { ui->btnOne, ui->btnTwo, ui->btnConfig, ui->btnExit });
    // The background picture passes its presses on to the window, which starts the drag.
    ui->ImageBG->setAttribute(Qt::WA_TransparentForMouseEvents);
    // On X11 the drag reads the pointer's device pixels off the server's events.
    x11pointer::watch();

    connect(ui->btnOne, &QPushButton::clicked, this, &TfMain::btnOneClick);
    connect(ui->btnTwo, &QPushButton::clicked, this, &TfMain::btnTwoClick);
    connect(ui->btnConfig, &QPushButton::clicked, this, &TfMain::btnConfigClick);
    connect(ui->btnExit, &QPushButton::clicked, this, &TfMain::btnExitClick);

    // The assistant's settings from the window description.
    Assistant.setFastShowHide(true);
    Assistant.moveStage(361, 136);
    Assistant.MsgDlg.Title = texts::assistantName();
    Assistant.HintDlg.Title = texts::assistantName();

    // A panel that appears or changes later moves the character off it too.
    auto watchPanels = [this](QScreen* screen) {
        connect(screen, &QScreen::availableGeometryChanged, this, [this] { FormMoved(); });
    };
    for (QScreen* screen : QGuiApplication::screens())
        watchPanels(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, watchPanels);

    // Once the menu stands on the screen, and after what its paint queued.
    new AfterFirstPaint(*this, [this] { prepareExercises(); });

    // The native window exists from the start, as the application's main window.
    winId();
    FormCreate();
    // After the files are read: fontconfig has loaded meanwhile.
    useInstalledFaces(this);
}

TfMain::~TfMain()
{
    if (fMain == this)
        fMain = nullptr;
}

QPushButton* TfMain::btnOne() const
{
    return ui->btnOne;
}
QPushButton* TfMain::btnTwo() const
{
    return ui->btnTwo;
}
QPushButton* TfMain::btnConfig() const
{
    return ui->btnConfig;
}
QPushButton* TfMain::btnExit() const
{
    return ui->btnExit;
}
QLabel* TfMain::ImageBG() const
{
    return ui->ImageBG;
}

void TfMain::FormCreate()
{
    Level = 1;

    // The background from the working directory, the character from beside
    // the executable: read as the game started, or now. The first that fails
    // is shown in the error box, and the rest is not made.
    const QString programFolder = QCoreApplication::applicationDirPath();
    std::optional<startupfiles::Files> ahead = startupfiles::take(bitmapfile::workingFolder(nullptr), programFolder);
    bitmapfile::Result picture = ahead
        ? std::move(ahead->background)
        : bitmapfile::readInWorkingFolder(QString::fromLatin1(startupfiles::BackgroundName));
    if (!picture.ok()) {
        errorbox::showFailure(nullptr, picture.error);
        return;
    }
    m_background = densebackground::opaque(picture.image);
    // On a dense screen the thread smooths the picture for it meanwhile.
    if (ahead && ahead->denseBackground.valid()) {
        m_denseBackground = std::move(ahead->denseBackground);
        m_denseBackgroundRatio = ahead->denseRatio;
    }

    setWindowOpacity(AlphaBlendValue / 255.0);
    m_translucent = true;

    showBackground();
    applyColourKey();

    QString failure;
    const bool loaded = ahead
        ? Assistant.setActorLibrary(std::move(ahead->actorLibrary), &failure)
        : Assistant.setActorLibrary(
            programFolder + QLatin1Char('/') + QString::fromLatin1(startupfiles::ActorLibraryName), &failure);
    if (!loaded) {
        errorbox::showFailure(nullptr, failure);
        return;
    }
    m_characterWaits = true;
}

// The background at the device's resolution, smoothly scaled on a dense screen.
void TfMain::showBackground()
{
    m_backgroundRatio = devicePixelRatioF();
    if (m_background.isNull())
        return;
    // The one the start-up's thread makes for this ratio is put in place as the
    // menu shows, so that the menu is made meanwhile.
    if (m_denseBackground.valid() && m_denseBackgroundRatio == m_backgroundRatio)
        return;
    m_denseBackground = {};
    ui->ImageBG->setPixmap(
        QPixmap::fromImage(densebackground::seeThrough(densebackground::forRatio(m_background, m_backgroundRatio))));
}

void TfMain::placeBackgroundMadeAhead()
{
    if (!m_denseBackground.valid())
        return;
    QImage made = m_denseBackground.get();
    // The picture's last holder: the pixmap takes its pixels instead of a copy.
    m_denseBackground = {};
    ui->ImageBG->setPixmap(QPixmap::fromImage(std::move(made)));
}

// Exactly-white pixels of the background are neither drawn nor hit: the
// window's shape leaves them out. The buttons always stay part of it.
void TfMain::applyColourKey()
{
    if (m_background.isNull())
        return;
    const QRect shown = QRect(QPoint(0, 0), m_background.size()).intersected(rect());
    const QImage visible = m_background.copy(shown).convertToFormat(QImage::Format_RGB32);
    // As a bitmap, the in-colour mask has its set pixels where the picture is not white.
    QRegion shape(QBitmap::fromImage(visible.createMaskFromColor(qRgb(255, 255, 255), Qt::MaskInColor)));
    // Beyond a smaller picture the window shows its own colour, which is no see-through colour.
    shape += QRegion(rect()) - shown;
    m_windowColour = QRegion(rect()) - shown;
    for (QPushButton* button : { ui->btnOne, ui->btnTwo, ui->btnConfig, ui->btnExit })
        shape += button->geometry();
    setMask(shape);
}

void TfMain::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setClipRegion(event->region());
    QRegion own = m_background.isNull() ? QRegion(rect()) : m_windowColour;
    // Under the buttons' corners; at a ratio other than 1 a pixel round them too, where
    // the window system may round the outline outwards.
    const int round = devicePixelRatioF() == 1 ? 0 : 1;
    for (QPushButton* button : { ui->btnOne, ui->btnTwo, ui->btnConfig, ui->btnExit })
        own += button->geometry().adjusted(-round, -round, round, round);
    for (const QRect& r : own)
        painter.fillRect(r, palette().color(QPalette::Window));
}

const ImageList& TfMain::imageList() const
{
    if (!m_images)
        m_images = ImageList::fromResources();
    return *m_images;
}

void TfMain::setVisible(bool visible)
{
    if (visible)
        placeBackgroundMadeAhead();
    QWidget::setVisible(visible);
    if (visible && m_characterWaits) {
        m_characterWaits = false;
        m_characterWindowHeld = true;
        Assistant.holdWindow();
        Assistant.setVisible(true);
    } else if (!visible) {
        releaseCharacterWindow();
    }
}

bool TfMain::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // Once the painted menu has gone to the screen.
    if (event->type() == QEvent::Paint && m_characterWindowHeld)
        QMetaObject::invokeMethod(this, &TfMain::releaseCharacterWindow, Qt::QueuedConnection);
    return handled;
}

void TfMain::prepareExercises()
{
    // What the first exercise window would load as it opens: the faces it
    // writes with and the nine pictures.
    ExerciseWindow::prepareFaces();
    imageList();
}

void TfMain::releaseCharacterWindow()
{
    if (!m_characterWindowHeld)
        return;
    m_characterWindowHeld = false;
    Assistant.releaseWindow();
}

void TfMain::centreOnScreen()
{
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    m_placer->place([area = s->geometry()](QSize outer) { return windowing::centredIn(area, outer); });
}

bool TfMain::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    // Enter presses the focused button as Space does, as in the exercise windows.
    if (type == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* button = qobject_cast<QPushButton*>(watched);
        if (button && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            if (!key->isAutoRepeat())
                button->click();
            return true;
        }
        // The arrow keys go from button to button in their order and stop at the first
        // and the last: a wrap from «Поставь координаты» up onto «Выход» would put one
        // Enter away from ending the game. Tab keeps its cycle.
        const bool back = key->key() == Qt::Key_Up || key->key() == Qt::Key_Left;
        const bool onward = key->key() == Qt::Key_Down || key->key() == Qt::Key_Right;
        if (button && (back || onward) && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const QList<QPushButton*> order = { ui->btnOne, ui->btnTwo, ui->btnConfig, ui->btnExit };
            const int i = int(order.indexOf(button));
            const int to = i + (onward ? 1 : -1);
            if (i >= 0 && to >= 0 && to < int(order.size()))
                order[to]->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            return true;
        }
    }
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick) {
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TfMain::mousePressEvent(QMouseEvent* event)
{
    m_pressTime = event->timestamp();
    FormMouseDown(event->button(), event->position().toPoint());
    event->accept();
}

// The window follows the pointer itself, for the left and the middle button
// alike. The window manager's move is not used: Qt asks for it on X11 with a
// start point made from its own record of the window's position, which can
// still be the creation point (0, 0) when the first press comes, so the window
// leapt by that much; and it is tied to the first button, so a middle drag
// never ended. On Wayland (the game's choice only where no X server is
// reachable) a window cannot place itself: there the compositor moves it, from
// the press to the release of whichever button began the move.
void TfMain::FormMouseDown(Qt::MouseButton button, const QPoint& localPos)
{
    // The right button (and any other) does nothing; a second button during a drag neither.
    if ((button != Qt::LeftButton && button != Qt::MiddleButton) || m_dragButton != Qt::NoButton)
        return;
    ++m_dragsStarted;
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")) && windowHandle()
        && windowHandle()->startSystemMove())
        return;
    m_dragButton = button;
    // The point of the window under the pointer, from the press itself: it stays
    // under the pointer for the whole drag, whatever Qt believes the position is.
    m_dragGrip = localPos;
    // Qt reports the pointer and places windows in whole logical pixels, which
    // at a ratio such as 1.5 reach two device pixels of every three: the menu
    // lagged or led the pointer by one. On X11 it follows in device pixels.
    // The grip is where the press was, from the server's own event where it was
    // kept; the pointer may have moved on by the time the press is handled.
    QPoint pointer;
    QPoint inWindow;
    m_dragOnDevice = devicePixelRatioF() != 1 && frameGeometry().topLeft() == geometry().topLeft()
        && pointerOnX11(*this, &pointer, &inWindow);
    if (m_dragOnDevice) {
        const QPoint windowOnScreen = pointer - inWindow;
        QPoint pressed;
        m_dragDeviceGrip
            = (x11pointer::at(x11pointer::Kind::Press, m_pressTime, &pressed) ? pressed : pointer) - windowOnScreen;
    }
}

void TfMain::dragTo(const QPoint& globalPos, x11pointer::Kind kind, quint64 timestamp)
{
    // Each move goes where the pointer was at its event, which can be long past on a
    // busy machine: where the pointer is now only when the event was not kept.
    QPoint pointer;
    if (m_dragOnDevice && (x11pointer::at(kind, timestamp, &pointer) || pointerOnX11(*this, &pointer, nullptr))
        && moveOnX11(*this, pointer - m_dragDeviceGrip))
        return;
    // move() places the outer frame; the grip is counted in the client area.
    const QPoint frameOffset = geometry().topLeft() - frameGeometry().topLeft();
    move(globalPos - m_dragGrip - frameOffset);
}

void TfMain::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragButton == Qt::NoButton)
        return;
    if (!(event->buttons() & m_dragButton)) {
        // The release went elsewhere; the drag is over.
        m_dragButton = Qt::NoButton;
        return;
    }
    dragTo(event->globalPosition().toPoint(), x11pointer::Kind::Motion, event->timestamp());
}

void TfMain::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragButton == Qt::NoButton || event->button() != m_dragButton)
        return;
    dragTo(event->globalPosition().toPoint(), x11pointer::Kind::Release, event->timestamp());
    m_dragButton = Qt::NoButton;
}

void TfMain::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // Moved onto a screen of another ratio: the background is drawn for it.
    if (!m_background.isNull() && devicePixelRatioF() != m_backgroundRatio)
        showBackground();
    FormMoved();
}

void TfMain::FormMoved()
{
    // In the corner of the menu's monitor less its panels, so that the character stays
    // on the child's monitor and never covers a task bar or a clock.
    if (const std::optional<QPoint> at
        = windowing::cornerOfHoldingMonitor(frameGeometry(), windowing::monitors(), Assistant.stageRect().size()))
        Assistant.moveStage(at->x(), at->y());
}

void TfMain::AnnounceResult(bool success, const Phrase& verdict)
{
    Assistant.Play(success ? AnimationKind::Success : AnimationKind::Failure);
    Assistant.MessageDlg(verdict);
}

void TfMain::exerciseOpened(const Phrase& hint)
{
    Assistant.setHint(hint);
    if (!m_hintsGiven.contains(hint.written)) {
        m_hintsGiven.insert(hint.written);
        Assistant.showHint();
    }
}

void TfMain::showTip(const Phrase& tip)
{
    Assistant.showTip(tip);
}

void TfMain::exerciseClosed()
{
    Assistant.setHint(Phrase());
}

int TfMain::sayAloud(const Phrase& text)
{
    return Assistant.sayAloud(text);
}

void TfMain::stopSaying(int token)
{
    Assistant.stopSaying(token);
}

// While an exercise window is open the menu is hidden, so there is only ever one.
static bool exerciseOpen()
{
    return (fOne && fOne->isVisible()) || (fTwo && fTwo->isVisible());
}

void TfMain::btnOneClick()
{
    if (exerciseOpen())
        return;
    fOne = new TfOne(*this);
    fOne->show();
    hide();
}

void TfMain::btnTwoClick()
{
    if (exerciseOpen())
        return;
    fTwo = new TfTwo(*this);
    fTwo->show();
    hide();
}

// An exercise window that closes brings the menu back where it was.
void TfMain::showMenu()
{
    show();
    raise();
    activateWindow();
}

void TfMain::bringToFront()
{
    QWidget* front = QApplication::activeModalWidget();
    if (!front && fOne && fOne->isVisible())
        front = fOne;
    if (!front && fTwo && fTwo->isVisible())
        front = fTwo;
    if (!front)
        front = this;
    if (front->isMinimized())
        front->showNormal();
    front->show();
    front->raise();
    front->activateWindow();
    // The user asked for the game just now: on X11 the request says so, and a
    // window manager that keeps other programs in front unless the user asks
    // lets the game come.
    activateOnX11(*front);
}

void TfMain::btnConfigClick()
{
    // Modal: the menu takes no input until the dialog closes; the dialog writes Level itself.
    createConfigDialog();
    if (fConfig)
        fConfig->exec();
}

void TfMain::btnExitClick()
{
    close();
}

// Closing the main menu, by any way, ends the application.
void TfMain::closeEvent(QCloseEvent* event)
{
    event->accept();
    QCoreApplication::exit(0);
}
