#pragma once

#include "criticalbox.h"

#include <QList>
#include <QString>

// An error box as the game would have shown it.
struct ShownBox {
    QString caption;
    QString text;
};

// From now on every error box is appended to `boxes` instead of being shown.
inline void recordErrorBoxes(QList<ShownBox>& boxes)
{
    criticalbox::setHandler([&boxes](QWidget*, const QString& caption, const QString& text) {
        boxes.append({ caption, text });
    });
}
