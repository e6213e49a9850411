#include "focusmark.h"

#include "devicepixels.h"

#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOption>

namespace
{

class FocusMarkStyle : public QProxyStyle
{
public:
    void drawControl(
        ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override
    {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (element != CE_PushButton || !button || !(option->state & State_HasFocus)) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        // The button's face without its faint focus line, the mark on the face, and
        // the caption last: a caption as wide as its button («Сброс») stays whole
        // where it reaches the mark.
        QStyleOptionButton unfocused(*button);
        unfocused.state &= ~State_HasFocus;
        proxy()->drawControl(CE_PushButtonBevel, &unfocused, painter, widget);
        const int inset = focusmark::Inset;
        focusmark::paint(*painter, option->rect.adjusted(inset, inset, -inset, -inset));
        QStyleOptionButton label(unfocused);
        label.rect = subElementRect(SE_PushButtonContents, &unfocused, widget);
        proxy()->drawControl(CE_PushButtonLabel, &label, painter, widget);
    }
};

}

namespace focusmark
{

void paint(QPainter& painter, const QRect& outer)
{
    // A ring of device pixels, so that at a ratio that is no whole number each
    // side has the same width, as the board's frames have.
    const qreal ratio = devicepixels::ratioOf(painter);
    devicepixels::fillRing(
        painter, devicepixels::area(outer, ratio), devicepixels::lineWidth(Width, ratio), QColor(Colour));
}

void paintAround(QPainter& painter, const QRect& around)
{
    const int gap = Inset + Width;
    paint(painter, around.adjusted(-gap, -gap, gap, gap));
}

void wear(QWidget* window, std::initializer_list<QPushButton*> buttons)
{
    // Parented to the window, so it outlives the buttons that use it.
    auto* style = new FocusMarkStyle;
    style->setParent(window);
    for (QPushButton* button : buttons) {
        if (button)
            button->setStyle(style);
    }
}

}
