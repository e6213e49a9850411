#pragma once

#include "mistakekind.h"
#include "phrase.h"

#include <QVector>

enum class Exercise { Entry, Placement };

constexpr int SpokenWordsForMistakes = 17;

// What the verdict adds after the count: at most two sentences about the wrong rows,
// each of another kind, the most instructive kind first (swapped, Y from the top, one
// off, half right, not answered, in that order); each names the first row of its kind.
// A sentence about swapped axes or Y from the top adds the rule when it stands alone;
// beside another it is brief. The second sentence is left out when the two together
// would say more than SpokenWordsForMistakes words: with the count before them the
// verdict is said in under eight seconds.
// Rows of no kind a child is known to make say nothing. Empty when nothing is said.
Phrase mistakeSentences(const QVector<WrongRow>& rows, Exercise exercise);

// The sentence for one wrong row, or an empty phrase for a kind that has none.
Phrase mistakeSentence(const WrongRow& row, Exercise exercise, bool withRule = true);
