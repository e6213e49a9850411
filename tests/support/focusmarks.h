#pragma once

#include "focusmark.h"

#include <QColor>
#include <QImage>
#include <QPushButton>

// Whether the button as drawn now wears the focus mark: the mark's colour all
// round, in every pixel of its width, just inside the edge.
inline bool wearsFocusMark(QPushButton* button)
{
    const QImage drawn = button->grab().toImage();
    const int h = drawn.height(), w = drawn.width();
    for (int depth = focusmark::Inset; depth < focusmark::Inset + focusmark::Width; ++depth) {
        for (const QPoint& at : { QPoint(depth, h / 2), QPoint(w - 1 - depth, h / 2), QPoint(w / 2, depth),
                 QPoint(w / 2, h - 1 - depth) }) {
            if (QColor(drawn.pixel(at)) != QColor(focusmark::Colour))
                return false;
        }
    }
    return true;
}

// Whether `drawn` shows the focus mark around the rectangle `around`: the mark's
// colour in every pixel of its width, starting the inset's distance outside it,
// at the middle of each side.
inline bool framedAround(const QImage& drawn, const QRect& around)
{
    const QPoint mid = around.center();
    for (int depth = focusmark::Inset; depth < focusmark::Inset + focusmark::Width; ++depth) {
        for (const QPoint& at :
            { QPoint(around.left() - 1 - depth, mid.y()), QPoint(around.right() + 1 + depth, mid.y()),
                QPoint(mid.x(), around.top() - 1 - depth), QPoint(mid.x(), around.bottom() + 1 + depth) }) {
            if (!drawn.rect().contains(at) || QColor(drawn.pixel(at)) != QColor(focusmark::Colour))
                return false;
        }
    }
    return true;
}
