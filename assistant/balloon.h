#pragma once

#include "balloonplacement.h"

#include <QDialog>
#include <QPainterPath>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// The speech balloon: a rounded bubble whose tail points at the character,
// with a title and the information icon, the text and a single OK button.
// Enter, Space on OK, Esc and the close button all dismiss it.
class Balloon : public QDialog
{
    Q_OBJECT

public:
    using Side = BalloonSide;

    Balloon(const QString& title, const QString& text, QWidget* parent = nullptr);

    // Places the balloon beside `character` (a screen rectangle), its tail
    // pointing at it, wholly inside the available area of that screen.
    void placeBeside(const QRect& character);

    Side side() const { return m_side; }
    // The tip of the tail in screen coordinates.
    QPoint tipGlobal() const { return mapToGlobal(m_tip); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QPainterPath outline() const;
    QRect bodyRect() const;

    QLabel* m_icon;
    QLabel* m_title;
    QLabel* m_text;
    QToolButton* m_close;
    QPushButton* m_ok;
    QVBoxLayout* m_layout;
    Side m_side = Side::Left;
    QPoint m_tip;
};
