/*
 * Keeps two running memories of finished checks, one for a mistake repeated in consecutive checks
 * and one for checks without errors, and turns them into phrases.
 */
#include "checkhistory.h"

#include "texts.h"

void MistakePattern::checked(const QVector<WrongRow>& rows)
{
    QSet<MistakeKind> kinds;
    for (const WrongRow& w : rows)
        if (w.kind == MistakeKind::Swapped || w.kind == MistakeKind::FromTop)
            kinds.insert(w.kind);
    for (const MistakeKind kind : { MistakeKind::Swapped, MistakeKind::FromTop }) {
        if (kinds.contains(kind) && m_lastCheck.contains(kind)) {
            m_due = kind;
            // Emptying the memory lets a pair count once: with Swapped in four checks running, the
            // second and the fourth set m_due, the third does not.
            m_lastCheck.clear();
            return;
        }
    }
    m_lastCheck = kinds;
}

std::optional<MistakeKind> MistakePattern::takeRuleDue()
{
    const std::optional<MistakeKind> due = m_due;
    m_due.reset();
    return due;
}

Phrase ruleFor(MistakeKind kind)
{
    return kind == MistakeKind::FromTop ? texts::ruleForFromTop() : texts::ruleForSwapped();
}

Phrase CheckStreak::checked(bool allRight, int level)
{
    if (level != m_level) {
        m_level = level;
        m_inARow = 0;
    }
    m_inARow = allRight ? m_inARow + 1 : 0;
    // A level already in m_told stays silent for good, even when the streak breaks and reaches
    // three again.
    if (m_inARow < InARow || m_told.contains(level))
        return {};
    m_told.insert(level);
    return level >= HardestLevel ? texts::streakAtHardest() : texts::tryHarderLevel();
}

Phrase withStreak(const Phrase& verdict, const Phrase& streak)
{
    if (streak.isEmpty())
        return verdict;
    return verdict + texts::sentenceGap() + streak;
}
