/*
 * Draws from Qt's global generator; bounded(n) itself never returns n.
 */
#include "animationrandom.h"

#include <QRandomGenerator>

int SystemAnimationRandom::random(int n)
{
    if (n <= 0)
        return 0;
    return static_cast<int>(QRandomGenerator::global()->bounded(n));
}
