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

Phrase errorCount(int errors)
{
    QString spoken = russian::counted(errors, russian::Gender::Feminine, QStringLiteral("ошибка"),
        QStringLiteral("ошибки"), QStringLiteral("ошибок"));
    spoken[0] = spoken[0].toUpper();
    return { QStringLiteral("Количество ошибок: ") + QString::number(errors) + QStringLiteral(". "),
        spoken + QLatin1Char('.') };
}

Phrase notWholeNumbers()
{
    return { QStringLiteral("Заполни все поля целыми числами - координатами."),
        QStringLiteral("Заполни всю таблицу целыми числами — координатами.") };
}

QString errorCaption()
{
    return QStringLiteral("Ошибка");
}

QString cannotOpenFile(const QString& path, const QString& reason)
{
    return QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason);
}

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

QString pictureName(int image)
{
    // The order of the picture list the build makes from the art sources.
    static const char16_t* const names[]
        = { u"яблоко", u"солнце", u"рыбка", u"машина", u"цветок", u"дерево", u"домик", u"мяч", u"звезда" };
    if (image < 0 || image >= int(std::size(names)))
        return QStringLiteral("картинка");
    return QString::fromUtf16(names[image]);
}

QString stripPlace(int picture, int image)
{
    return QStringLiteral("Картинка %1 — %2").arg(picture).arg(pictureName(image));
}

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
    return text.isEmpty() ? verdict : accessibleParts({ text, verdict });
}

QString accessibleParts(const QStringList& parts)
{
    return parts.join(QStringLiteral(", "));
}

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
    };
}

}
