/*
 * Turns the wrong rows of a check into a short phrase. mistakeSentences takes the first row of
 * each kind in a fixed order, tries two brief sentences together and falls back to the first one
 * alone; mistakeSentence words a single row.
 */
#include "mistakewords.h"

#include "texts.h"

#include <algorithm>
#include <array>

Phrase mistakeSentence(const WrongRow& w, Exercise exercise, bool withRule)
{
    const int picture = w.row + 1;
    switch (w.kind) {
    case MistakeKind::Swapped:
        return texts::swappedAxes(picture, withRule);
    case MistakeKind::FromTop:
        return texts::countedFromTop(picture, withRule);
    case MistakeKind::OneOff: {
        // Only the direction is passed on: the answer (3, 4) for a picture at (2, 4) gives 1 and
        // 0. A OneOff row must hold both coordinates, which classifyAnswer ensures by testing for
        // them first.
        const auto step = [](int answer, int right) { return answer > right ? 1 : answer < right ? -1 : 0; };
        return texts::oneCellOff(picture, step(*w.answer.X, w.picture.X), step(*w.answer.Y, w.picture.Y));
    }
    case MistakeKind::HalfRight:
        return texts::halfRight(picture, w.answer.X && *w.answer.X == w.picture.X);
    case MistakeKind::NotAnswered:
        if (exercise == Exercise::Placement)
            return texts::notOnBoard(picture);
        if (!w.answer.X && !w.answer.Y)
            return texts::notFilledIn(picture, texts::Unfilled::Row);
        // One coordinate is present here, so the absent one is the half to name.
        return texts::notFilledIn(picture, w.answer.X ? texts::Unfilled::Y : texts::Unfilled::X);
    case MistakeKind::Right:
    case MistakeKind::Other:
        break;
    }
    return {};
}

namespace
{
int spokenWords(const Phrase& p)
{
    int words = 0;
    // Only parts that begin with a letter count, so a picture number written in digits adds
    // nothing. Skipping empty parts keeps front() valid.
    for (const QString& w : p.spoken.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        words += w.front().isLetter() ? 1 : 0;
    return words;
}
}

Phrase mistakeSentences(const QVector<WrongRow>& rows, Exercise exercise)
{
    constexpr std::array order { MistakeKind::Swapped, MistakeKind::FromTop, MistakeKind::OneOff,
        MistakeKind::HalfRight, MistakeKind::NotAnswered };
    // The pointers refer into rows, which stays unchanged while they are used.
    QVector<const WrongRow*> told;
    for (const MistakeKind kind : order) {
        const auto first
            = std::find_if(rows.cbegin(), rows.cend(), [kind](const WrongRow& w) { return w.kind == kind; });
        if (first != rows.cend())
            told.append(&*first);
        if (told.size() == 2)
            break;
    }
    if (told.size() == 2) {
        const Phrase both = mistakeSentence(*told[0], exercise, false) + texts::sentenceGap()
            + mistakeSentence(*told[1], exercise, false);
        if (spokenWords(both) <= SpokenWordsForMistakes)
            return both;
        // The first sentence is built again below, this time with its rule, since it now stands
        // alone.
        told.removeLast();
    }
    return told.isEmpty() ? Phrase() : mistakeSentence(*told[0], exercise, true);
}
