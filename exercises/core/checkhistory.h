#pragma once

#include "mistakekind.h"
#include "phrase.h"

#include <QSet>
#include <QVector>
#include <optional>

// The frog's memory of a window's checks, for its advice; kept while the game
// runs, never stored.
//
// When the same persistent mistake (X and Y swapped, or Y counted from the top)
// comes in two checks in a row, the next new task begins with its rule; once
// said, the checks are counted afresh.
class MistakePattern
{
public:
    // A check that ended with its verdict found these wrong rows.
    void checked(const QVector<WrongRow>& rows);
    // The kind whose rule is due before the next task, and forgets it; swapped
    // first when both came twice.
    std::optional<MistakeKind> takeRuleDue();

private:
    QSet<MistakeKind> m_lastCheck;
    std::optional<MistakeKind> m_due;
};

// The rule said for a kind that came twice in a row.
Phrase ruleFor(MistakeKind kind);

// Checks without an error in a row at one level, across both exercises. The third
// in a row adds an invitation to a harder level to the praise (at the hardest,
// more praise), once in a run for each level.
class CheckStreak
{
public:
    static constexpr int HardestLevel = 3;
    static constexpr int InARow = 3;

    // A check at `level` ended with its verdict: returns what the praise adds, or
    // an empty phrase.
    Phrase checked(bool allRight, int level);

private:
    int m_level = 0;
    int m_inARow = 0;
    QSet<int> m_told;
};

// The verdict with what the streak adds, after a space.
Phrase withStreak(const Phrase& verdict, const Phrase& streak);
