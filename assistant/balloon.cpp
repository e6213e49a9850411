#include "balloon.h"

#include "balloonplacement.h"
#include "keyboardhandback.h"
#include "placer.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

constexpr int Padding = 12;
constexpr int TailLength = 22;
constexpr int TailHalfWidth = 10;
constexpr int Radius = 14;
constexpr int Border = 2;
constexpr int MaxTextWidth = 300;
// A hint stays this long unless clicked away: time to hear it and to read it twice.
constexpr int HintShownMs = 10000;
const QColor Fill(0xff, 0xfd, 0xf0);
const QColor Edge(0x4f, 0x8f, 0x2e);
constexpr int IconSide = 32;

// The information icon, drawn at the device's resolution: a blue disc with a
// white "i". The style's own icon comes as a 32-pixel picture, which a dense
// screen would enlarge.
QPixmap informationIcon(qreal ratio)
{
    QPixmap pixmap(QSize(qRound(IconSide * ratio), qRound(IconSide * ratio)));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, IconSide);
    fill.setColorAt(0, QColor(0x5b, 0x9b, 0xf0));
    fill.setColorAt(1, QColor(0x1f, 0x5f, 0xc2));
    p.setBrush(fill);
    p.setPen(QPen(QColor(0x17, 0x47, 0x9a), 1.5));
    p.drawEllipse(QPointF(16, 16), 14.5, 14.5);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(16, 9), 2.4, 2.4);
    QPainterPath stem;
    stem.moveTo(12.5, 13.5);
    stem.lineTo(17.5, 13.5);
    stem.lineTo(17.5, 23);
    stem.lineTo(19.5, 23);
    stem.lineTo(19.5, 25.5);
    stem.lineTo(12.5, 25.5);
    stem.lineTo(12.5, 23);
    stem.lineTo(14.5, 23);
    stem.lineTo(14.5, 16);
    stem.lineTo(12.5, 16);
    stem.closeSubpath();
    p.drawPath(stem);
    return pixmap;
}

}

// A hint, like the character's window, leaves the window manager out on X11: it
// stands where it is put and takes no keyboard on every desktop. weston's window
// manager placed a managed hint in the screen's top-left corner, far from the
// character its tail points at. The message balloon is a modal dialog that takes the
// keyboard, and stays managed.
Balloon::Balloon(const QString& title, const QString& text, QWidget* parent, Kind kind)
    : QDialog(parent,
        (kind == Kind::Hint ? Qt::Tool | Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint : Qt::Dialog)
            | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint)
    , m_icon(new QLabel(this))
    , m_title(new QLabel(title, this))
    , m_text(new QLabel(text, this))
    , m_ok(new QPushButton(QStringLiteral("OK"), this))
    , m_layout(new QVBoxLayout(this))
    , m_kind(kind)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(title);
    setModal(kind == Kind::Message);

    m_icon->setObjectName(QStringLiteral("icon"));
    m_icon->setFixedSize(IconSide, IconSide);
    m_icon->setPixmap(informationIcon(devicePixelRatioF()));
    m_title->setObjectName(QStringLiteral("title"));
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.15);
    m_title->setFont(titleFont);

    m_text->setObjectName(QStringLiteral("text"));
    m_text->setWordWrap(true);
    m_text->setTextFormat(Qt::PlainText);
    QFont textFont = m_text->font();
    textFont.setPointSizeF(textFont.pointSizeF() * 1.1);
    m_text->setFont(textFont);

    m_ok->setObjectName(QStringLiteral("okButton"));
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);

    auto* head = new QHBoxLayout;
    head->addWidget(m_icon);
    head->addWidget(m_title, 1);
    auto* foot = new QHBoxLayout;
    foot->addStretch(1);
    foot->addWidget(m_ok);
    m_layout->addLayout(head);
    m_layout->addWidget(m_text);
    m_layout->addLayout(foot);
    m_layout->setSizeConstraint(QLayout::SetNoConstraint);

    // The OK button is the cancel button too: every way out is the same.
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    if (kind == Kind::Hint) {
        // The exercise keeps the keyboard while the hint is shown.
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_X11DoNotAcceptFocus);
        setFocusPolicy(Qt::NoFocus);
        keyboardhandback::install(this);
        m_ok->hide();
        m_closeTimer = new QTimer(this);
        m_closeTimer->setSingleShot(true);
        m_closeTimer->setInterval(HintShownMs);
        connect(m_closeTimer, &QTimer::timeout, this, &QDialog::reject);
    }
}

bool Balloon::event(QEvent* event)
{
    // Where the window system activates every window shown, the hint hands
    // the keyboard straight back.
    if (event->type() == QEvent::WindowActivate && m_kind == Kind::Hint && m_keyboardOwner && m_keyboardOwner != this)
        m_keyboardOwner->activateWindow();
    return QDialog::event(event);
}

QString Balloon::text() const
{
    return m_text->text();
}

void Balloon::mousePressEvent(QMouseEvent* event)
{
    if (m_kind == Kind::Hint) {
        event->accept();
        reject();
        return;
    }
    QDialog::mousePressEvent(event);
}

void Balloon::placeBeside(const QRect& character)
{
    QScreen* screen = QGuiApplication::screenAt(character.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 640, 480);

    // Short texts keep one line; long ones wrap at a width the screen allows.
    const int widthLimit = std::max(80, std::min(MaxTextWidth, area.width() - 2 * Padding - TailLength - 16));
    const QRect textBounds
        = m_text->fontMetrics().boundingRect(QRect(0, 0, widthLimit, 100000), Qt::TextWordWrap, m_text->text());
    m_text->setFixedWidth(std::min(widthLimit, textBounds.width() + 2));
    m_layout->setContentsMargins(Padding, Padding, Padding, Padding);
    m_layout->invalidate();
    QSize body = m_layout->sizeHint();
    body.setWidth(std::min(std::max(body.width(), 160), area.width()));

    if (!m_keepClear) {
        // A balloon over the window the child works in hides what it talks
        // about; the character's own window takes no keyboard.
        const QWidget* active = QApplication::activeWindow();
        const bool work = active && active != this && !qobject_cast<const Balloon*>(active)
            && !active->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus);
        m_keepClear = work ? windowing::outerRect(*active) : QRect();
    }
    const windowing::BalloonPlacement placed = windowing::placeBalloon(character, body, area, TailLength, *m_keepClear);
    m_side = placed.side;
    m_tip = placed.tip;
    m_layout->setContentsMargins(
        QMargins(Padding, Padding, Padding, Padding) + windowing::tailMargins(m_side, TailLength));
    setFixedSize(placed.frame.size());
    move(placed.frame.topLeft());

    QPainterPathStroker widen;
    widen.setWidth(2 * Border);
    const QPainterPath shape = outline();
    setMask(QRegion(shape.united(widen.createStroke(shape)).toFillPolygon().toPolygon()));
    update();
}

QRect Balloon::bodyRect() const
{
    return rect().adjusted(Border, Border, -Border, -Border) - windowing::tailMargins(m_side, TailLength);
}

QPainterPath Balloon::outline() const
{
    const QRect body = bodyRect();
    QPainterPath path;
    path.addRoundedRect(QRectF(body), Radius, Radius);
    // The tail's base sits on the body's edge facing the character, kept clear
    // of the rounded corners.
    QPolygonF tail;
    const QPointF tip = m_tip;
    if (m_side == Side::Left || m_side == Side::Right) {
        const qreal edge = m_side == Side::Left ? body.right() - 1 : body.left() + 1;
        const qreal y = std::clamp<qreal>(tip.y(), body.top() + Radius + TailHalfWidth,
            std::max<qreal>(body.top() + Radius + TailHalfWidth, body.bottom() - Radius - TailHalfWidth));
        tail << QPointF(edge, y - TailHalfWidth) << tip << QPointF(edge, y + TailHalfWidth);
    } else {
        const qreal edge = m_side == Side::Above ? body.bottom() - 1 : body.top() + 1;
        const qreal x = std::clamp<qreal>(tip.x(), body.left() + Radius + TailHalfWidth,
            std::max<qreal>(body.left() + Radius + TailHalfWidth, body.right() - Radius - TailHalfWidth));
        tail << QPointF(x - TailHalfWidth, edge) << tip << QPointF(x + TailHalfWidth, edge);
    }
    QPainterPath tailPath;
    tailPath.addPolygon(tail);
    tailPath.closeSubpath();
    return path.united(tailPath);
}

void Balloon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(QPen(Edge, Border, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Fill);
    painter.drawPath(outline());
}

void Balloon::showEvent(QShowEvent* event)
{
    // Drawn for the screen the balloon opens on.
    if (m_icon->pixmap().devicePixelRatio() != devicePixelRatioF())
        m_icon->setPixmap(informationIcon(devicePixelRatioF()));
    QDialog::showEvent(event);
    if (m_closeTimer) {
        // The window the child types in; the character's window takes no
        // keyboard, so it is never handed it back (a platform that activates
        // every window shown may have made it the active one).
        QWidget* active = QApplication::activeWindow();
        m_keyboardOwner = active && !active->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus) ? active : nullptr;
        m_closeTimer->start();
        return;
    }
    m_ok->setFocus(Qt::OtherFocusReason);
}
