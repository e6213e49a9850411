#pragma once

#include <QString>

class QWidget;

// The error box the application shows when its start-up meets a failure:
// caption "Клетомир", the error icon, one OK button. It is the game's one error
// box (criticalbox), whose handler is where tests answer it and see what it said.
namespace errorbox
{

// The failure's message as the box shows it: a period is added when the
// message ends in a character whose code lies above that of the period.
QString withPeriod(const QString& message);

// Shows the box modally and returns once it has been dismissed.
void showFailure(QWidget* parent, const QString& message);

}
