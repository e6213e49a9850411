#pragma once

#include <QString>

#include <functional>

class QWidget;

// The game's error box: modal over its owner, the error icon, the caption, the text
// as plain text and one OK button that Enter and Escape both press. Every error box of the game
// goes through show, so that a test can answer it and see what it said.
namespace criticalbox
{

// Shows the box and returns once it has been dismissed.
void show(QWidget* owner, const QString& caption, const QString& text);

// Replaces the box for tests; an empty function brings the real one back.
using Handler = std::function<void(QWidget* owner, const QString& caption, const QString& text)>;
void setHandler(Handler handler);

}
