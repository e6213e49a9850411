#pragma once

#include "balloonplacement.h"

#include <QDialog>
#include <QPainterPath>
#include <QPointer>

#include <optional>

class QLabel;
class QPushButton;
class QTimer;
class QVBoxLayout;

// The speech balloon: a rounded bubble whose tail points at the character,
// with a title and the information icon and the text. A message balloon is
// modal with a single OK button; Enter, Space on OK, Esc and the close button
// all dismiss it. A hint balloon has no buttons, never takes the keyboard, and
// closes on a click or after a while by itself.
class Balloon : public QDialog
{
    Q_OBJECT

public:
    using Side = windowing::BalloonSide;
    enum class Kind { Message, Hint };

    Balloon(const QString& title, const QString& text, QWidget* parent = nullptr, Kind kind = Kind::Message);

    Kind kind() const { return m_kind; }
    QString text() const;
    // The timer that closes a hint balloon (about 10 s after it is shown).
    QTimer* closeTimer() const { return m_closeTimer; }

    // Places the balloon beside `character` (a screen rectangle), its tail
    // pointing at it, wholly inside the available area of that screen, and
    // clear of the window the child worked in when it was first placed
    // wherever it can be.
    void placeBeside(const QRect& character);

    Side side() const { return m_side; }
    // The tip of the tail in screen coordinates.
    QPoint tipGlobal() const { return mapToGlobal(m_tip); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    QPainterPath outline() const;
    QRect bodyRect() const;

    QLabel* m_icon;
    QLabel* m_title;
    QLabel* m_text;
    QPushButton* m_ok;
    QVBoxLayout* m_layout;
    Side m_side = Side::Left;
    QPoint m_tip;
    Kind m_kind;
    QTimer* m_closeTimer = nullptr;
    // The window that had the keyboard when the hint was shown.
    QPointer<QWidget> m_keyboardOwner;
    // The frame of the window the child worked in when the balloon was first
    // placed; it stays so while the balloon itself is the active window.
    std::optional<QRect> m_keepClear;
};
