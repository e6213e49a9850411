/*
 * Holds the game's wording as functions that build their text on each call. Plain labels return a
 * fixed QString, while what is spoken returns a Phrase whose two forms are written out separately.
 * Sentences about one picture are mostly put together from ofPicture() and a tail, and longer
 * messages are joined with Phrase's operator+, which relies on where each written part keeps its
 * spaces. Numbers in spoken forms go through the russian functions; screen reader texts keep
 * digits. spokenCatalogue() calls the phrase functions with sample values, so a changed wording
 * shows up there by itself.
 */
#include "texts.h"

#include "russian.h"

#include <iterator>

namespace texts
{

QString gameName()
{
    return QStringLiteral("Клетомир");
}

QString menuTitle()
{
    return QStringLiteral("Клетомир - Главное меню");
}

QString entryExerciseName()
{
    return QStringLiteral("Поставь координаты");
}

QString placementExerciseName()
{
    return QStringLiteral("Расставь картинки");
}

QString difficultyName()
{
    return QStringLiteral("Сложность");
}

QString exitButton()
{
    return QStringLiteral("Выход");
}

QString easyLevel()
{
    return QStringLiteral("Легко");
}

QString normalLevel()
{
    return QStringLiteral("Нормально");
}

QString hardLevel()
{
    return QStringLiteral("Трудно");
}

QString restartButton()
{
    return QStringLiteral("Заново");
}

QString checkButton()
{
    return QStringLiteral("Проверка");
}

QString resetButton()
{
    return QStringLiteral("Сброс");
}

QString axisX()
{
    return QStringLiteral("X");
}

QString axisY()
{
    return QStringLiteral("Y");
}

QString assistantName()
{
    return QStringLiteral("Dorize");
}

QString hintMenuItem()
{
    return QStringLiteral("Подсказка");
}

QString speechMenuItem()
{
    return QStringLiteral("Говорить вслух");
}

// «Проверка» in both hints is the text of checkButton() written out again, so a new button text
// has to be changed here too.
Phrase entryHint()
{
    return { QStringLiteral("Найди каждую картинку на доске. Напиши в таблицу её X — число внизу, и Y — число "
                            "слева. Потом нажми «Проверка»."),
        QStringLiteral("Найди каждую картинку на доске. Напиши в таблицу её икс — число внизу, и игрек — число "
                       "слева. Затем нажми кнопку Проверка.") };
}

Phrase placementHint()
{
    return { QStringLiteral("Выбери картинку справа и нажми на клетку, у которой такие координаты, как в таблице. "
                            "Правая кнопка мыши стирает картинку. Потом нажми «Проверка»."),
        QStringLiteral("Выбери картинку справа и нажми на клетку, у которой такие координаты, как в таблице. "
                       "Правая кнопка мыши стирает картинку. Затем нажми кнопку Проверка.") };
}

// The two forms differ in wording on purpose: «поля» is kept out of the spoken one because the
// engine stresses it wrongly.
Phrase entryAllRight()
{
    return { QStringLiteral("Молодец! Все поля заполнены правильно."),
        QStringLiteral("Молодец! Вся таблица заполнена правильно.") };
}

Phrase placementAllRight()
{
    return { QStringLiteral("Молодец! Все картинки расставлены правильно."),
        QStringLiteral("Молодец! Все картинки расставлены правильно.") };
}

// For 2 the written form is «Количество ошибок: 2. » and the spoken one «Две ошибки.». The written
// form ends in a space so that a sentence can follow it directly; the spoken form needs none,
// since joining phrases adds it.
Phrase errorCount(int errors)
{
    QString spoken = russian::counted(errors, russian::Gender::Feminine, QStringLiteral("ошибка"),
        QStringLiteral("ошибки"), QStringLiteral("ошибок"));
    // There is always a first letter to raise: even 0 gives «ноль ошибок».
    spoken[0] = spoken[0].toUpper();
    return { QStringLiteral("Количество ошибок: ") + QString::number(errors) + QStringLiteral(". "),
        spoken + QLatin1Char('.') };
}

namespace
{
// «У картинки 3»: the picture named by its row.
Phrase ofPicture(int picture)
{
    // The number is a label here, not a count, so it stays masculine and does not agree with
    // «картинка»: picture 2 is «У картинки два». Neither form ends in a space. The written tail
    // added to it must therefore begin with one, while the spoken tail must not need to, as +=
    // puts it in.
    return { QStringLiteral("У картинки %1").arg(picture),
        QStringLiteral("У картинки %1").arg(russian::numberInWords(picture)) };
}
}

// Picture 3 without the rule reads «У картинки 3 перепутаны X и Y.» and is spoken as «У картинки
// три перепутаны икс и игрек.».
Phrase swappedAxes(int picture, bool withRule)
{
    if (!withRule)
        return ofPicture(picture)
            + Phrase { QStringLiteral(" перепутаны X и Y."), QStringLiteral("перепутаны икс и игрек.") };
    return ofPicture(picture)
        + Phrase { QStringLiteral(" перепутаны X и Y: X — внизу, Y — слева."),
              QStringLiteral("перепутаны икс и игрек: икс внизу, игрек слева.") };
}

Phrase countedFromTop(int picture, bool withRule)
{
    if (!withRule)
        return ofPicture(picture)
            + Phrase { QStringLiteral(" Y считают снизу."), QStringLiteral("игрек считают снизу.") };
    // The rule is only the added «, а не сверху»; the phrase «Y считают снизу» stays unbroken in
    // both variants.
    return ofPicture(picture)
        + Phrase { QStringLiteral(" Y считают снизу, а не сверху."),
              QStringLiteral("игрек считают снизу, а не сверху.") };
}

// Only the signs of dx and dy are looked at, and the distance is always worded as one cell, so the
// caller must have made sure of it.
Phrase oneCellOff(int picture, int dx, int dy)
{
    // For a zero dx or dy the word chosen here means nothing; the branches below use it only when
    // that axis is off. Picture 9 with dx 1 and dy -1 gives «правее» and «ниже».
    const QString across = dx > 0 ? QStringLiteral("правее") : QStringLiteral("левее");
    const QString upDown = dy > 0 ? QStringLiteral("выше") : QStringLiteral("ниже");
    if (dx != 0 && dy != 0)
        return ofPicture(picture)
            + Phrase { QStringLiteral(" X и Y на одну клетку %1 и %2.").arg(across, upDown),
                  QStringLiteral("икс и игрек на одну клетку %1 и %2.").arg(across, upDown) };
    if (dx != 0)
        return ofPicture(picture)
            + Phrase { QStringLiteral(" X на одну клетку %1.").arg(across),
                  QStringLiteral("икс на одну клетку %1.").arg(across) };
    // Reached with dx at 0, so it counts on dy not being 0 as well.
    return ofPicture(picture)
        + Phrase { QStringLiteral(" Y на одну клетку %1.").arg(upDown),
              QStringLiteral("игрек на одну клетку %1.").arg(upDown) };
}

Phrase halfRight(int picture, bool xRight)
{
    // Both branches name the right coordinate first, then the wrong one.
    if (xRight)
        return ofPicture(picture)
            + Phrase { QStringLiteral(" X верно, а Y нет."), QStringLiteral("икс верно, а игрек нет.") };
    return ofPicture(picture)
        + Phrase { QStringLiteral(" Y верно, а X нет."), QStringLiteral("игрек верно, а икс нет.") };
}

Phrase notFilledIn(int picture, Unfilled what)
{
    switch (what) {
    case Unfilled::X:
        return ofPicture(picture)
            + Phrase { QStringLiteral(" клетка X не заполнена."), QStringLiteral("клетка икс не заполнена.") };
    case Unfilled::Y:
        return ofPicture(picture)
            + Phrase { QStringLiteral(" клетка Y не заполнена."), QStringLiteral("клетка игрек не заполнена.") };
    // Leaves the switch for the return below, which keeps a return on every path.
    case Unfilled::Row:
        break;
    }
    return ofPicture(picture)
        + Phrase { QStringLiteral(" строка не заполнена."), QStringLiteral("строка не заполнена.") };
}

// The picture is the subject here, «Картинка 3», so the sentence is built whole and not on
// ofPicture(), which gives «У картинки 3».
Phrase notOnBoard(int picture)
{
    return { QStringLiteral("Картинка %1 не на доске.").arg(picture),
        QStringLiteral("Картинка %1 не на доске.").arg(russian::numberInWords(picture)) };
}

Phrase alreadyOnBoard(int picture)
{
    return { QStringLiteral("Картинка %1 уже на доске. Сотри её там правой кнопкой мыши и поставь снова.").arg(picture),
        // «уже» is said «у́же» by the engine: the spoken form says the same without it.
        QStringLiteral("Картинка %1 стоит на доске. Сотри её там правой кнопкой мыши и поставь снова.")
            .arg(russian::numberInWords(picture)) };
}

Phrase backToStrip(int picture)
{
    return { QStringLiteral("Картинка %1 ушла с доски и ждёт справа.").arg(picture),
        // «с доски» is said «с до́ски» by the engine.
        QStringLiteral("Картинка %1 снова ждёт справа.").arg(russian::numberInWords(picture)) };
}

// The spoken form has «затем» for «потом», the same swap as in the hints, because of the stress.
Phrase ruleForSwapped()
{
    return { QStringLiteral("Запомни: сначала X — вдоль нижнего края, потом Y — вверх."),
        QStringLiteral("Запомни: сначала икс — вдоль нижнего края, затем игрек — вверх.") };
}

Phrase ruleForFromTop()
{
    return { QStringLiteral("Запомни: Y считают снизу вверх, от нижнего края."),
        QStringLiteral("Запомни: игрек считают снизу вверх, от нижнего края.") };
}

// Names the menu button by the text of difficultyName(), written out here; the two must change
// together.
Phrase tryHarderLevel()
{
    return { QStringLiteral("Три раза без ошибок! Выбери в меню «Сложность»."),
        QStringLiteral("Три раза без ошибок! Выбери в меню Сложность.") };
}

Phrase streakAtHardest()
{
    return { QStringLiteral("Три раза без ошибок! Ты мастер."), QStringLiteral("Три раза без ошибок! Ты мастер.") };
}

// The spoken form is empty because += already puts one space between spoken parts. A space here
// would be joined with another before it, and the speech would get two.
Phrase sentenceGap()
{
    return { QStringLiteral(" "), QString() };
}

// Says «всю таблицу» for «все поля» when spoken, as entryAllRight() does.
Phrase notWholeNumbers()
{
    return { QStringLiteral("Заполни все поля целыми числами - координатами."),
        QStringLiteral("Заполни всю таблицу целыми числами — координатами.") };
}

QString errorCaption()
{
    return QStringLiteral("Ошибка");
}

// Both values go into one arg() call, which fills the places in a single pass. With two chained
// calls a path holding «%2», such as a%2.bmp, would have the reason put inside it.
QString cannotOpenFile(const QString& path, const QString& reason)
{
    return QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason);
}

// why finishes the sentence begun by «The working folder», so the texts made for it, such as «no
// longer exists», start in lower case.
QString cannotOpenInWorkingFolder(const QString& name, const QString& why)
{
    return QStringLiteral("Cannot open file \"%1\". The working folder %2").arg(name, why);
}

QString workingFolderGone()
{
    return QStringLiteral("no longer exists");
}

QString workingFolderUnreachable()
{
    return QStringLiteral("cannot be reached");
}

// Like the other file reasons below, it starts with a capital and has no final period, to stand
// after the path in cannotOpenFile().
QString notARegularFile()
{
    return QStringLiteral("It is not a regular file");
}

QString streamReadError()
{
    return QStringLiteral("Stream read error");
}

QString bitmapNotValid()
{
    return QStringLiteral("Bitmap image is not valid");
}

QString bitmapHeaderTruncated()
{
    return QStringLiteral("Bitmap header is truncated");
}

QString bitmapTruncated()
{
    return QStringLiteral("Bitmap image is truncated");
}

// Chained arg() calls do no harm here, as a number put in first cannot contain a place marker.
QString bitmapTooLarge(int width, int height)
{
    return QStringLiteral("Bitmap image is too large (%1 x %2 pixels)").arg(width).arg(height);
}

QString actorFileNotFound()
{
    return QStringLiteral("File not found");
}

QString actorFileNotValid()
{
    return QStringLiteral("File is not a valid actor library");
}

QString boardName()
{
    return QStringLiteral("Доска");
}

QString stripName()
{
    return QStringLiteral("Картинки");
}

QString axisXName()
{
    return QStringLiteral("икс");
}

QString axisYName()
{
    return QStringLiteral("игрек");
}

QString pictureName(int image)
{
    // The order of the picture list the build makes from the art sources.
    static const char16_t* const names[]
        = { u"яблоко", u"солнце", u"рыбка", u"машина", u"цветок", u"дерево", u"домик", u"мяч", u"звезда" };
    // Tested before the array is read. The limit follows the array, so a name added at its end is
    // accepted without a change here; with nine names the valid indexes are 0 to 8.
    if (image < 0 || image >= int(std::size(names)))
        return QStringLiteral("картинка");
    return QString::fromUtf16(names[image]);
}

// picture is the number read out, and image is the 0-based index into the names: picture 3 with
// image 2 gives «Картинка 3 — рыбка».
QString stripPlace(int picture, int image)
{
    return QStringLiteral("Картинка %1 — %2").arg(picture).arg(pictureName(image));
}

// A fragment in lower case without a period, like those that follow, so that it fits between the
// commas of accessibleParts().
QString onBoard()
{
    return QStringLiteral("на доске");
}

QString notOnBoardYet()
{
    return QStringLiteral("не на доске");
}

QString chosenPicture()
{
    return QStringLiteral("выбрана");
}

QString cellCoords(int x, int y)
{
    return QStringLiteral("икс %1, игрек %2").arg(x).arg(y);
}

QString emptyCell()
{
    return QStringLiteral("пусто");
}

// The same word as errorCaption(), but in lower case, as it is read as part of a longer text.
QString framedMistake()
{
    return QStringLiteral("ошибка");
}

QString pointedBy(int picture)
{
    return QStringLiteral("сюда показывает ответ к картинке %1").arg(picture);
}

QString checkedCell(const QString& text, bool right)
{
    const QString verdict = right ? QStringLiteral("верно") : QStringLiteral("неверно");
    // An empty text is left out of the join, or the result would begin with a bare comma: «,
    // верно».
    return text.isEmpty() ? verdict : accessibleParts({ text, verdict });
}

// Parts are joined as they come, so an empty one would leave two separators side by side; callers
// drop it first, as checkedCell() does.
QString accessibleParts(const QStringList& parts)
{
    return parts.join(QStringLiteral(", "));
}

// The names only label the entries. The error counts 1, 2 and 5 bring out the three noun forms:
// «одна ошибка», «две ошибки», «пять ошибок». The joined entries at the end show how a verdict is
// put together: no sentenceGap() after errorCount(), whose written form already ends in a space,
// but one between two picture sentences. The verdict with both axes off is thus written
// «Количество ошибок: 9. У картинки 9 X и Y на одну клетку правее и выше. Картинка 8 не на
// доске.».
QVector<CatalogueEntry> spokenCatalogue()
{
    return {
        { QStringLiteral("entry hint"), entryHint() },
        { QStringLiteral("placement hint"), placementHint() },
        { QStringLiteral("entry all right"), entryAllRight() },
        { QStringLiteral("placement all right"), placementAllRight() },
        { QStringLiteral("1 error"), errorCount(1) },
        { QStringLiteral("2 errors"), errorCount(2) },
        { QStringLiteral("5 errors"), errorCount(5) },
        { QStringLiteral("9 errors"), errorCount(9) },
        { QStringLiteral("not whole numbers"), notWholeNumbers() },
        { QStringLiteral("swapped, picture 1"), swappedAxes(1, true) },
        { QStringLiteral("swapped, picture 2, briefly"), swappedAxes(2, false) },
        { QStringLiteral("swapped, picture 7"), swappedAxes(7, true) },
        { QStringLiteral("from the top, picture 3"), countedFromTop(3, true) },
        { QStringLiteral("from the top, picture 8, briefly"), countedFromTop(8, false) },
        { QStringLiteral("one off, right"), oneCellOff(4, 1, 0) },
        { QStringLiteral("one off, left"), oneCellOff(5, -1, 0) },
        { QStringLiteral("one off, above"), oneCellOff(6, 0, 1) },
        { QStringLiteral("one off, below"), oneCellOff(8, 0, -1) },
        { QStringLiteral("one off, both"), oneCellOff(9, 1, -1) },
        { QStringLiteral("X right"), halfRight(2, true) },
        { QStringLiteral("Y right"), halfRight(2, false) },
        { QStringLiteral("row not filled in"), notFilledIn(1, Unfilled::Row) },
        { QStringLiteral("X not filled in"), notFilledIn(1, Unfilled::X) },
        { QStringLiteral("Y not filled in"), notFilledIn(1, Unfilled::Y) },
        { QStringLiteral("not on the board"), notOnBoard(3) },
        { QStringLiteral("already on the board"), alreadyOnBoard(3) },
        { QStringLiteral("back to the strip"), backToStrip(7) },
        { QStringLiteral("rule for swapped"), ruleForSwapped() },
        { QStringLiteral("rule for from the top"), ruleForFromTop() },
        { QStringLiteral("try a harder level"), tryHarderLevel() },
        { QStringLiteral("streak at the hardest"), streakAtHardest() },
        // The praise with the streak's words, the longest of them.
        { QStringLiteral("praise with an invitation"), placementAllRight() + sentenceGap() + tryHarderLevel() },
        { QStringLiteral("praise at the hardest"), placementAllRight() + sentenceGap() + streakAtHardest() },
        // The longest verdicts a check says: two sentences, or one with its rule.
        { QStringLiteral("longest verdict, two sentences"),
            errorCount(4) + oneCellOff(9, 0, 1) + sentenceGap() + notFilledIn(4, Unfilled::Y) },
        { QStringLiteral("longest verdict, two sentences, both off"),
            errorCount(9) + oneCellOff(9, 1, 1) + sentenceGap() + notOnBoard(8) },
        { QStringLiteral("longest verdict with a rule"), errorCount(9) + swappedAxes(8, true) },
    };
}

}
