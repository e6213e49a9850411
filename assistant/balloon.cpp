#include "balloon.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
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
const QColor Fill(0xff, 0xfd, 0xf0);
const QColor Edge(0x4f, 0x8f, 0x2e);

QRect clampInto(QRect r, const QRect& area)
{
    if (r.right() > area.right())
        r.moveRight(area.right());
    if (r.bottom() > area.bottom())
        r.moveBottom(area.bottom());
    if (r.left() < area.left())
        r.moveLeft(area.left());
    if (r.top() < area.top())
        r.moveTop(area.top());
    return r;
}

qint64 overlap(const QRect& a, const QRect& b)
{
    const QRect i = a.intersected(b);
    return i.isEmpty() ? 0 : qint64(i.width()) * i.height();
}

}

Balloon::Balloon(const QString& title, const QString& text, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint)
    , m_icon(new QLabel(this))
    , m_title(new QLabel(title, this))
    , m_text(new QLabel(text, this))
    , m_close(new QToolButton(this))
    , m_ok(new QPushButton(QStringLiteral("OK"), this))
    , m_layout(new QVBoxLayout(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(title);
    setModal(true);

    m_icon->setObjectName(QStringLiteral("icon"));
    m_icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    m_title->setObjectName(QStringLiteral("title"));
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.15);
    m_title->setFont(titleFont);
    m_close->setObjectName(QStringLiteral("closeButton"));
    m_close->setText(QStringLiteral("\u00d7"));
    m_close->setAutoRaise(true);
    m_close->setFocusPolicy(Qt::NoFocus);
    m_close->setToolTip(QStringLiteral("Close"));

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
    head->addWidget(m_close, 0, Qt::AlignTop);
    auto* foot = new QHBoxLayout;
    foot->addStretch(1);
    foot->addWidget(m_ok);
    m_layout->addLayout(head);
    m_layout->addWidget(m_text);
    m_layout->addLayout(foot);
    m_layout->setSizeConstraint(QLayout::SetNoConstraint);

    // The OK button is the cancel button too: every way out is the same.
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_close, &QToolButton::clicked, this, &QDialog::reject);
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

    // The tail aims a little inside the character's box, at its face.
    const int insetX = character.width() / 5;
    const QPoint leftAim(character.left() + insetX, character.top() + character.height() / 3);
    const QPoint rightAim(character.right() - insetX, leftAim.y());
    const QPoint topAim(character.center().x(), character.top() + character.height() / 8);
    const QPoint bottomAim(character.center().x(), character.bottom() - character.height() / 8);

    struct Candidate {
        Side side;
        QRect rect;
        QPoint aim;
    };
    const int w = body.width();
    const int h = body.height();
    const Candidate candidates[] = {
        { Side::Left, QRect(leftAim.x() - w - TailLength, leftAim.y() - h / 2, w + TailLength, h), leftAim },
        { Side::Above, QRect(topAim.x() - w / 2, topAim.y() - h - TailLength, w, h + TailLength), topAim },
        { Side::Right, QRect(rightAim.x() + 1, rightAim.y() - h / 2, w + TailLength, h), rightAim },
        { Side::Below, QRect(bottomAim.x() - w / 2, bottomAim.y() + 1, w, h + TailLength), bottomAim },
    };
    const Candidate* best = &candidates[0];
    for (const Candidate& c : candidates) {
        if (area.contains(c.rect)) {
            best = &c;
            break;
        }
        if (overlap(c.rect, area) > overlap(best->rect, area))
            best = &c;
    }
    m_side = best->side;
    const QRect placed = clampInto(best->rect, area);

    QMargins margins(Padding, Padding, Padding, Padding);
    switch (m_side) {
    case Side::Left:
        margins.setRight(Padding + TailLength);
        break;
    case Side::Right:
        margins.setLeft(Padding + TailLength);
        break;
    case Side::Above:
        margins.setBottom(Padding + TailLength);
        break;
    case Side::Below:
        margins.setTop(Padding + TailLength);
        break;
    }
    m_layout->setContentsMargins(margins);
    setFixedSize(placed.size());
    move(placed.topLeft());

    const QPoint aim = best->aim - placed.topLeft();
    switch (m_side) {
    case Side::Left:
        m_tip = QPoint(placed.width() - 1, std::clamp(aim.y(), 0, placed.height() - 1));
        break;
    case Side::Right:
        m_tip = QPoint(0, std::clamp(aim.y(), 0, placed.height() - 1));
        break;
    case Side::Above:
        m_tip = QPoint(std::clamp(aim.x(), 0, placed.width() - 1), placed.height() - 1);
        break;
    case Side::Below:
        m_tip = QPoint(std::clamp(aim.x(), 0, placed.width() - 1), 0);
        break;
    }
    QPainterPathStroker widen;
    widen.setWidth(2 * Border);
    const QPainterPath shape = outline();
    setMask(QRegion(shape.united(widen.createStroke(shape)).toFillPolygon().toPolygon()));
    update();
}

QRect Balloon::bodyRect() const
{
    QRect r = rect().adjusted(Border, Border, -Border, -Border);
    switch (m_side) {
    case Side::Left:
        r.setRight(r.right() - TailLength);
        break;
    case Side::Right:
        r.setLeft(r.left() + TailLength);
        break;
    case Side::Above:
        r.setBottom(r.bottom() - TailLength);
        break;
    case Side::Below:
        r.setTop(r.top() + TailLength);
        break;
    }
    return r;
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
    QDialog::showEvent(event);
    m_ok->setFocus(Qt::OtherFocusReason);
}
