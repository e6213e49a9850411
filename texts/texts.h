#pragma once

#include "phrase.h"

#include <QString>
#include <QStringList>
#include <QVector>

// Every text the child sees or hears, in one place. What is only read (names,
// buttons, captions) is a QString; what the frog also says is a Phrase, its
// written form beside its spoken form. Windows and the assistant take their
// texts from here and have none of their own.
//
// Adding a spoken phrase: a function here returning a Phrase whose written
// form is the exact text shown and whose spoken form says it for the engine
// (X as «икс», Y as «игрек», numbers through russian::numberInWords or
// russian::counted, no quotation marks); then an entry in spokenCatalogue(),
// which the tests read through the speech engine's phonemes.
//
// Stress: the engine (espeak-ng 1.51 behind speech-dispatcher) takes no stress
// mark, neither U+0301 nor its own phoneme notation, so a word it stresses
// wrongly is said with another word it stresses right: «потом» (it says
// «по́том») as «затем», «поля» (it says «по́ля») as «таблица», «уже» (it says
// «у́же») left out, «ушла с доски» («до́ски») as «снова ждёт справа». Check a new
// phrase with `espeak-ng -q -x -v ru "<spoken form>"` and name the stresses
// that matter in the phonemes test's table (tests/texts/tst_spokenphonemes.cpp).
namespace texts
{

// The game's name: the error boxes' caption.
QString gameName();
// The menu window's title.
QString menuTitle();
// The menu's buttons; the first two are the exercise windows' titles as well,
// the third the difficulty dialog's.
QString entryExerciseName();
QString placementExerciseName();
QString difficultyName();
QString exitButton();
// The difficulty dialog's levels.
QString easyLevel();
QString normalLevel();
QString hardLevel();
// The exercise windows' buttons and the axes' letters beside the table.
QString restartButton();
QString checkButton();
QString resetButton();
QString axisX();
QString axisY();

// The frog: its name (the balloons' title) and its right-click menu.
QString assistantName();
QString hintMenuItem();
QString speechMenuItem();

// The hint each exercise gives when it first opens.
Phrase entryHint();
Phrase placementHint();
// The verdicts of a check: all right, or how many rows are wrong. The written
// verdict of errors is «Количество ошибок: », the number in digits and «. ».
Phrase entryAllRight();
Phrase placementAllRight();
Phrase errorCount(int errors);
// What a check says of one wrong row after the count, naming its picture by
// its row number (picture 3 is row 3). Each sentence holds the phrase of its
// kind: «перепутаны X и Y», «Y считают снизу», «на одну клетку», «X верно»
// or «Y верно», «не заполнена», «не на доске». No sentence ends in a space.
// withRule adds the rule in a few words, for a sentence that stands alone.
Phrase swappedAxes(int picture, bool withRule);
Phrase countedFromTop(int picture, bool withRule);
// The answer one cell off: dx and dy (each -1, 0 or 1, not both 0) are how far
// it lies right of and above the picture's cell.
Phrase oneCellOff(int picture, int dx, int dy);
// One coordinate right: X when xRight, else Y.
Phrase halfRight(int picture, bool xRight);
// Coordinate entry: nothing in the row, in its X only or in its Y only.
enum class Unfilled { Row, X, Y };
Phrase notFilledIn(int picture, Unfilled what);
// Picture placement: the picture stands nowhere.
Phrase notOnBoard(int picture);
// Between two of the sentences above.
Phrase sentenceGap();

// Passing hints of the picture placement: the chosen picture stands elsewhere
// already («уже на доске»), or a picture put on another sent that one back to
// the strip.
Phrase alreadyOnBoard(int picture);
Phrase backToStrip(int picture);
// The rule, said before a new task once the same mistake came in two checks in
// a row: X and Y swapped, or Y counted from the top.
Phrase ruleForSwapped();
Phrase ruleForFromTop();
// Added to the praise after three checks in a row without an error at one
// level: an invitation to a harder level, or at the hardest praise alone.
Phrase tryHarderLevel();
Phrase streakAtHardest();

// The error box of a table text that is no whole number, and its caption.
Phrase notWholeNumbers();
QString errorCaption();

// What the error box says of a file the game cannot read, in the words of the
// system's own messages (never spoken: the frog may not be there).
// «Cannot open file "path". reason», the reason without its final period.
QString cannotOpenFile(const QString& path, const QString& reason);
// «Cannot open file "name". The working folder » and why it cannot be used.
QString cannotOpenInWorkingFolder(const QString& name, const QString& why);
QString workingFolderGone();
QString workingFolderUnreachable();
QString notARegularFile();
QString streamReadError();
QString bitmapNotValid();
QString bitmapHeaderTruncated();
QString bitmapTruncated();
QString bitmapTooLarge(int width, int height);
QString actorFileNotFound();
QString actorFileNotValid();

// What a screen reader reads of what the game paints itself: the board, the
// picture strip and the verdicts of the table's cells. Never shown, only heard
// through the reader's own voice, so worded for it: the axes as «икс» and
// «игрек» (the voice says a Latin X in English), numbers in digits, which every
// reader says in its own language.
QString boardName();
QString stripName();
// The axes' letters beside the table and over its columns, as the reader says them.
QString axisXName();
QString axisYName();
// The name of image `image` (0-based) of the picture list: «яблоко», «солнце», …;
// «картинка» for a number the list does not hold.
QString pictureName(int image);
// A strip place: «Картинка 3 — рыбка», its digit key being the picture's number.
QString stripPlace(int picture, int image);
QString onBoard();
QString notOnBoardYet();
QString chosenPicture();
// A cell of the board by its coordinates: «икс 2, игрек 5».
QString cellCoords(int x, int y);
QString emptyCell();
// A picture a check framed red on the board.
QString framedMistake();
// An empty cell a wrong answer names, where a pale copy of the picture stands.
QString pointedBy(int picture);
// A table cell after a check: its text and the verdict, «12, верно» or
// «12, неверно»; an empty cell says the verdict alone.
QString checkedCell(const QString& text, bool right);
// Joins the parts of one accessible text: «яблоко, икс 2, игрек 5, ошибка».
QString accessibleParts(const QStringList& parts);

// Every spoken phrase, the parametrised ones with the values that give each of
// their forms: for the tests that hear them through the engine, and the
// benchmark that times them.
struct CatalogueEntry {
    QString name;
    Phrase phrase;
};
QVector<CatalogueEntry> spokenCatalogue();

}
