#include "frmConfig.h"
#include "ui_frmConfig.h"

#include "focusmark.h"
#include "fontfaces.h"
#include "neverminimised.h"
#include "placer.h"
#include "tcolor.h"
#include "texts.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

TfConfig* fConfig = nullptr;

namespace
{

constexpr TColor clOrange = 0x0080FF;

constexpr Qt::WindowFlags dialogFrame
    = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

}

int dialogClientWidth(int writtenWidth, int captionTextWidth, int captionRoom)
{
    return qMax(writtenWidth, captionTextWidth + captionRoom);
}

int captionRoom()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland")) ? OwnDecorationRoom
                                                                                : CaptionButtonsRoom;
}

TfConfig::TfConfig(int* level, QWidget* centreOn)
    : QDialog(nullptr, dialogFrame)
    , ui(std::make_unique<Ui::TfConfig>())
    , m_level(level)
    , m_centreOn(centreOn)
    , m_placer(new windowing::Placer(*this))
{
    ui->setupUi(this);
    setWindowTitle(texts::difficultyName());
    ui->rdEasy->setText(texts::easyLevel());
    ui->rdNormal->setText(texts::normalLevel());
    ui->rdHard->setText(texts::hardLevel());

    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    setPalette(pal);

    // Arial, asked for by the face installed for it (installedFace).
    QFont dialogFont;
    dialogFont.setFamilies({ installedFace(QStringLiteral("Arial")), QStringLiteral("Arial") });
    dialogFont.setPixelSize(16);
    dialogFont.setBold(true);
    setFont(dialogFont);
    // The radio buttons keep their written places; only the width grows, so that the
    // window manager can show the whole caption. The caption is measured in the
    // dialog's own font, larger than the title fonts of the desktops tried, so that
    // no other face is loaded for it.
    setFixedSize(dialogClientWidth(127, QFontMetrics(dialogFont).horizontalAdvance(windowTitle()), captionRoom()), 101);

    const struct {
        QRadioButton* button;
        quint32 colour;
    } looks[] = { { ui->rdEasy, colors::clGreen }, { ui->rdNormal, clOrange }, { ui->rdHard, colors::clRed } };
    for (const auto& look : looks) {
        look.button->setFont(dialogFont);
        QPalette bp = look.button->palette();
        bp.setColor(QPalette::WindowText, toQColor(look.colour));
        look.button->setPalette(bp);
        look.button->installEventFilter(this);
    }

    // A level is chosen when its button becomes checked, never by a click on
    // the button that already is.
    connect(ui->rdEasy, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            rdEasyClick();
    });
    connect(ui->rdNormal, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            rdNormalClick();
    });
    connect(ui->rdHard, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            rdHardClick();
    });
    // A click (or Space, or Enter) on the level already chosen lets the child out
    // with that level: a choice that changes the level has closed the dialog already.
    for (QRadioButton* button : buttons()) {
        connect(button, &QRadioButton::clicked, this, [this] {
            if (isVisible())
                close();
        });
        // The frame around the chosen level follows it.
        connect(button, &QRadioButton::toggled, this, qOverload<>(&QWidget::update));
    }
}

TfConfig::~TfConfig()
{
    if (fConfig == this)
        fConfig = nullptr;
}

QRadioButton* TfConfig::rdEasy() const
{
    return ui->rdEasy;
}
QRadioButton* TfConfig::rdNormal() const
{
    return ui->rdNormal;
}
QRadioButton* TfConfig::rdHard() const
{
    return ui->rdHard;
}

QList<QRadioButton*> TfConfig::buttons() const
{
    return { ui->rdEasy, ui->rdNormal, ui->rdHard };
}

QRadioButton* TfConfig::checkedButton() const
{
    for (QRadioButton* button : buttons())
        if (button->isChecked())
            return button;
    return ui->rdEasy;
}

void TfConfig::rdEasyClick()
{
    choose(1);
}

void TfConfig::rdNormalClick()
{
    choose(2);
}

void TfConfig::rdHardClick()
{
    choose(3);
}

void TfConfig::choose(int level)
{
    if (m_level)
        *m_level = level;
    close();
}

void TfConfig::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        placeForShowing();
        // The dialog belongs to the window it opens over, so every window manager keeps
        // it above that window: held only for the run's group, a click on the blocked
        // menu brought the menu over it under weston, and the game looked frozen.
        if (m_centreOn && m_centreOn->window()->windowHandle()) {
            winId();
            windowHandle()->setTransientParent(m_centreOn->window()->windowHandle());
        }
        // Set before showing, so that activation gives the focus to it.
        checkedButton()->setFocus(Qt::OtherFocusReason);
    } else if (!visible && isVisible()) {
        m_lastPos = pos();
    }
    QDialog::setVisible(visible);
}

void TfConfig::placeForShowing()
{
    if (m_shownBefore) {
        m_placer->standAt(m_lastPos);
        return;
    }
    m_shownBefore = true;
    // Centred over the menu by the real outer rectangles of both, once the window
    // manager has framed the dialog.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect fallback = screen ? screen->geometry() : QRect();
    m_placer->place([this, fallback](QSize outer) {
        return windowing::centredOver(m_centreOn ? windowing::outerRect(*m_centreOn) : fallback, outer);
    });
}

// Some window managers give every dialog a minimise button. Minimised, this
// modal dialog would leave the blocked menu with no way back, so it never stays so.
void TfConfig::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    undoMinimising(this, event);
}

bool TfConfig::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* from = qobject_cast<QRadioButton*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!from || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return QDialog::eventFilter(watched, event);
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // The checked button is the group's only tab stop, and the dialog has no other control.
        // Its focus frame is drawn from now on, as after any move of the focus by keyboard.
        setAttribute(Qt::WA_KeyboardFocusChange);
        checkedButton()->setFocus(key->key() == Qt::Key_Tab ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        checkedButton()->update();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter presses the focused level as Space does, as on the menu.
        if (!key->isAutoRepeat())
            from->click();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Left:
    case Qt::Key_Down:
    case Qt::Key_Right:
        return arrowKey(from, key->key());
    default:
        return QDialog::eventFilter(watched, event);
    }
}

// Moves the focus to the next or previous button in tab order, wrapping
// around; the button reached becomes checked.
bool TfConfig::arrowKey(QRadioButton* from, int key)
{
    const QList<QRadioButton*> list = buttons();
    const int i = list.indexOf(from);
    if (i < 0)
        return false;
    const bool forward = key == Qt::Key_Down || key == Qt::Key_Right;
    const int n = int(list.size());
    QRadioButton* to = list[forward ? (i + 1) % n : (i + n - 1) % n];
    to->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    if (!to->isChecked())
        to->setChecked(true);
    return true;
}

// The chosen level wears the menu's focus frame, around its row: the row is as
// high as its caption, so the frame goes on the dialog beneath it.
void TfConfig::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    focusmark::paintAround(painter, checkedButton()->geometry());
}
