/*
 * Sorts one answered coordinate pair into the first mistake kind that fits: typed turns zeros into
 * absent values, and classifyAnswer tests the narrow patterns before the loose ones, so the order
 * of its tests settles ties.
 */
#include "mistakekind.h"

#include <cstdlib>

Answer Answer::typed(std::optional<int> x, std::optional<int> y)
{
    const auto filled = [](std::optional<int> v) { return v && *v != 0 ? v : std::nullopt; };
    return Answer { filled(x), filled(y) };
}

MistakeKind classifyAnswer(Coords picture, const Answer& answer, int n)
{
    const int x = picture.X;
    const int y = picture.Y;
    const bool xRight = answer.X && *answer.X == x;
    const bool yRight = answer.Y && *answer.Y == y;
    if (answer.X && answer.Y) {
        // Differences as 64-bit numbers: a typed coordinate may be any 32-bit value.
        const qint64 dx = qint64(*answer.X) - x;
        const qint64 dy = qint64(*answer.Y) - y;
        if (xRight && yRight)
            return MistakeKind::Right;
        if (x != y && *answer.X == y && *answer.Y == x)
            return MistakeKind::Swapped;
        // For n = 4 and a picture at (2, 3), the answer (2, 2) fits here, as 4 + 1 - 3 = 2; it is
        // one off as well, but this test comes first.
        if (xRight && *answer.Y == n + 1 - y)
            return MistakeKind::FromTop;
        const bool xOff = std::abs(dx) == 1;
        const bool yOff = std::abs(dy) == 1;
        if ((xRight && yOff) || (yRight && xOff) || (xOff && yOff))
            return MistakeKind::OneOff;
    }
    // A missing half does not prevent this: X = 3 with no Y for a picture at (3, 5) is HalfRight.
    if (xRight || yRight)
        return MistakeKind::HalfRight;
    if (!answer.X || !answer.Y)
        return MistakeKind::NotAnswered;
    return MistakeKind::Other;
}
