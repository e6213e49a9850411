#include "exercisewindow.h"

#include "canvas.h"
#include "checkhistory.h"
#include "coordtable.h"
#include "devicepixels.h"
#include "drawboard.h"
#include "focusmark.h"
#include "fontfaces.h"
#include "imagecontrol.h"
#include "menuhost.h"
#include "neverminimised.h"
#include "placement.h"
#include "placementtask.h"
#include "placer.h"
#include "pngfile.h"
#include "tablegrid.h"
#include "tcolor.h"
#include "texts.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

#include <utility>

namespace
{

// A button glyph at its own size and at 1.25, 1.5 and 2 times it, for dense
// screens: each drawn from the source at that device size, so the common
// fractional scales show it sharp rather than made smaller from the largest.
// Read with readPng: a QIcon given the file's name would have every image
// plugin installed loaded for it, a few milliseconds of the first opening.
QIcon glyph(const QString& name)
{
    QIcon icon;
    for (const auto& [suffix, ratio] :
        { std::pair { "", 1.0 }, std::pair { "@1.25x", 1.25 }, std::pair { "@1.5x", 1.5 }, std::pair { "@2x", 2.0 } }) {
        QPixmap picture
            = QPixmap::fromImage(readPng(QStringLiteral(":/glyphs/%1%2.png").arg(name, QLatin1String(suffix))));
        if (picture.isNull())
            continue;
        picture.setDevicePixelRatio(ratio);
        icon.addPixmap(picture);
    }
    return icon;
}
// The frame of the last exercise window the platform framed: the first guess for the
// next one.
QMargins g_knownFrame;

QFont windowsFont(const QString& name, int pixelHeight, bool bold, bool italic)
{
    // The installed face first: asked for a face it lacks, Qt has fontconfig sort
    // every font for a fallback before it takes the next name.
    QFont f;
    f.setFamilies({ Canvas::resolveFamily(name), name });
    f.setPixelSize(pixelHeight);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

void setTextColor(QWidget* w, QPalette::ColorRole role, TColor color)
{
    QPalette pal = w->palette();
    pal.setColor(role, toQColor(color));
    w->setPalette(pal);
}
}

ExerciseWindow::ExerciseWindow(MenuHost& host)
    // A top-level window of its own rather than a dialog tied to the menu: while the
    // menu is hidden it is the game's only window and keeps its task bar entry.
    : QWidget(host.menuWindow(),
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint)
    , m_host(host)
    , m_patterns(std::make_unique<MistakePattern>())
    , m_placer(new windowing::Placer(*this, &g_knownFrame))
{
}

CheckStreak& ExerciseWindow::streakOfChecks()
{
    static CheckStreak streak;
    return streak;
}

void ExerciseWindow::tellRuleDue()
{
    if (const std::optional<MistakeKind> kind = m_patterns->takeRuleDue())
        m_host.showTip(ruleFor(*kind));
}

ExerciseWindow::~ExerciseWindow() = default;

void ExerciseWindow::prepareFaces()
{
    // What attachControls gives the window, its buttons and its labels.
    const QString sample = QStringLiteral("XY0123456789");
    prepareFace(windowsFont(QStringLiteral("MS Sans Serif"), 11, false, false), sample);
    prepareFace(windowsFont(QStringLiteral("Courier New"), 19, true, false), sample);
    prepareFace(windowsFont(QStringLiteral("Verdana"), 19, true, true), sample);
    CoordTable::prepareFaces();
    prepareBoardFace();
}

void ExerciseWindow::attachControls(const Controls& c)
{
    m_controls = c;
    m_designClient = size();
    m_designCheckErrors = c.btnCheckErrors->geometry();
    m_designBevel = c.Bevel1->geometry();

    setFont(windowsFont(QStringLiteral("MS Sans Serif"), 11, false, false));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    setPalette(pal);
    setAutoFillBackground(true);

    // The board and the strip are pictures; a screen reader finds them by these names
    // and reads their items (the windows keep those up to date).
    c.Image->setAccessibleName(texts::boardName());
    c.ImageR->setAccessibleName(texts::stripName());
    c.lblX->setAccessibleName(texts::axisXName());
    c.lblY->setAccessibleName(texts::axisYName());

    const QFont buttonFont = windowsFont(QStringLiteral("Courier New"), 19, true, false);
    for (QPushButton* button : { c.btnRestart, c.btnCheckErrors, c.btnReset }) {
        if (!button)
            continue;
        button->setFont(buttonFont);
        setTextColor(button, QPalette::ButtonText, colors::clNavy);
        button->setIconSize(QSize(32, 32));
        if (button == c.btnRestart) {
            button->setText(texts::restartButton());
            button->setIcon(glyph(QStringLiteral("restart")));
        } else if (button == c.btnCheckErrors) {
            button->setText(texts::checkButton());
            button->setIcon(glyph(QStringLiteral("check")));
        } else {
            button->setText(texts::resetButton());
        }
        // Enter presses the button that has the keyboard, as the space bar does.
        button->setAutoDefault(true);
    }
    const QFont labelFont = windowsFont(QStringLiteral("Verdana"), 19, true, true);
    c.lblX->setText(texts::axisX());
    c.lblY->setText(texts::axisY());
    c.lblX->setFont(labelFont);
    c.lblY->setFont(labelFont);
    setTextColor(c.lblX, QPalette::WindowText, colors::clGreen);
    setTextColor(c.lblY, QPalette::WindowText, colors::clRed);

    // Where the keyboard is, clearly seen, as on the menu.
    focusmark::wear(this, { c.btnRestart, c.btnCheckErrors, c.btnReset });

    // A dialog frame: the child cannot resize the window.
    setFixedSize(size());
}

void ExerciseWindow::DrawBoard()
{
    drawBoard(*this);
}

void ExerciseWindow::resetRows(int rows)
{
    TableGrid table(*m_controls.GridInput);
    clearTaskRows(table, rows);
}

void ExerciseWindow::setColumnWidths()
{
    m_controls.GridInput->setColumnWidth(0, 35);
    m_controls.GridInput->setColumnWidth(1, 35);
}

int ExerciseWindow::boardLevel() const
{
    return m_host.level();
}

const ImageList& ExerciseWindow::boardImages() const
{
    return m_host.imageList();
}

void ExerciseWindow::boardChanged()
{
    m_controls.Image->setPainter([this](Canvas& board) { paintBoard(board); });
    m_controls.ImageR->setPainter([this](Canvas& strip) { paintStrip(strip); });
}

LayoutDesign ExerciseWindow::layoutDesign() const
{
    // What the layout keeps comes from the controls themselves.
    LayoutDesign d;
    d.imageTopLeft = m_controls.Image->pos();
    d.stripTop = m_controls.ImageR->y();
    d.stripWidth = m_controls.ImageR->width();
    d.gridTop = m_controls.GridInput->y();
    d.bevelHeight = m_controls.Bevel1->height();
    d.restartHeight = m_controls.btnRestart->height();
    return d;
}

void ExerciseWindow::applyLayout(const WindowLayout& l)
{
    const Controls& c = m_controls;
    c.Image->setGeometry(l.Image);
    c.ImageR->setGeometry(l.ImageR);
    c.GridInput->setGeometry(l.GridInput);
    c.lblX->move(l.lblX);
    c.Bevel1->move(c.Bevel1->x(), l.Bevel1Top);
    for (QPushButton* button : { c.btnRestart, c.btnCheckErrors, c.btnReset })
        if (button)
            button->move(button->x(), l.buttonTop);
    setOuterSize(l.outer);
}

void ExerciseWindow::setOuterSize(QSize outer)
{
    m_outer = outer;
    const QSize oldClient = size();
    // The client area holds the whole layout whatever frame the window manager draws
    // around it: a taller caption makes the window taller, never the buttons cut off.
    const QSize client
        = devicepixels::wholeResizeSteps(windowing::clientSizeFor(outer, windowing::WrittenFrame), devicePixelRatioF());
    // Bevel1 follows the bottom edge when the window's height changes.
    m_controls.Bevel1->setGeometry(
        followBottomEdge(m_controls.Bevel1->geometry(), oldClient.height(), client.height()));
    setClientSize(client);
}

void ExerciseWindow::setClientSize(QSize client)
{
    if (client.width() < 1 || client.height() < 1)
        return;
    setFixedSize(client);
    keepRightEdges();
}

void ExerciseWindow::keepRightEdges()
{
    QPushButton* check = m_controls.btnCheckErrors;
    check->setGeometry(
        ::followRightEdge(m_designCheckErrors, m_designClient.width(), check->geometry(), width(), false));
    QFrame* bevel = m_controls.Bevel1;
    bevel->setGeometry(::followRightEdge(m_designBevel, m_designClient.width(), bevel->geometry(), width(), true));
}

QMargins ExerciseWindow::frameUsed() const
{
    return m_placer->frame();
}

// Centred on the menu's screen by the real outer rectangle, once the window manager
// has framed the window.
void ExerciseWindow::centreOnScreen()
{
    QScreen* s = nullptr;
    if (QWidget* menu = m_host.menuWindow())
        s = menu->screen();
    if (!s)
        s = QGuiApplication::primaryScreen();
    if (!s)
        return;
    m_placer->place([area = s->geometry()](QSize outer) { return windowing::centredIn(area, outer); });
}

void ExerciseWindow::showEvent(QShowEvent* event)
{
    if (!m_shown && !event->spontaneous()) {
        m_shown = true;
        FormShow();
        centreOnScreen();
        if (m_controls.firstFocus)
            m_controls.firstFocus->setFocus();
        // Once the window is on screen, so that the hint stands over it.
        QTimer::singleShot(0, this, [this] {
            if (!m_closing)
                m_host.exerciseOpened(hintText());
        });
    }
    QWidget::showEvent(event);
}

void ExerciseWindow::showSpokenErrorBox(const std::function<void()>& box, const Phrase& text)
{
    const int token = m_host.sayAloud(text);
    box();
    m_host.stopSaying(token);
}

void ExerciseWindow::FormClose()
{
    m_host.exerciseClosed();
    m_host.showMenu();
    deleteLater();
}

void ExerciseWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (!m_closing) {
        m_closing = true;
        FormClose();
    }
}

void ExerciseWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    keepRightEdges();
}

// Minimised while the menu is hidden, the window could be lost for good.
void ExerciseWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    undoMinimising(this, event);
}
