#pragma once

#include <QRadioButton>

// A radio button that answers on its whole rectangle, not only on its round
// indicator and its caption: a child's click anywhere on the row chooses it.
class RowRadioButton : public QRadioButton
{
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};
