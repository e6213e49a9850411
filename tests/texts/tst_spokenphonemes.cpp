#include "texts.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

namespace
{

// The phonemes espeak-ng gives for the words whose stress or sound matters,
// wherever a spoken form holds them (its Russian notation: ' before the
// stressed vowel, ; after a soft consonant, V and @ the reduced vowels).
struct Stress {
    const char16_t* word;
    const char* phonemes;
};
const Stress Stresses[] = {
    { u"икс", "'Iks" },
    { u"игрек", "'Ig@-r;ik" },
    { u"затем", "zat;'em" },
    { u"таблица", "tabl;'itsa" },
    { u"таблицу", "tabl;'itsu" },
    { u"таблице", "tabl;'itsy" },
    { u"число", "tS;isl'o" },
    { u"числами", "tS;'islVm;I" },
    { u"целыми", "ts'Elym;I" },
    { u"координаты", "kVVrd;in'Aty" },
    { u"координатами", "kVVrd;in'AtVm;I" },
    { u"заполнена", "zap'oln;ina" },
    { u"заполни", "zap'oln;I" },
    { u"расставлены", "rasst'Avl;iny" },
    { u"правильно", "r'Av;ilnV" },
    { u"справа", "r'Ava" },
    { u"слева", "sl;'eva" },
    { u"внизу", "vn;iz'u" },
    { u"доске", "dVsk;'e" },
    { u"картинку", "kart;'inku" },
    { u"картинки", "kart;'ink;I" },
    { u"проверка", "rVv;'erka" },
    { u"стирает", "s;t;ir'Ajit" },
    { u"мыши", "m'ySI" },
    { u"её", "jI'8" },
    { u"ошибка", "VS'ypka" },
    { u"ошибки", "VS'ypk;I" },
    { u"ошибок", "VS'ybVk" },
    { u"одна", "Vdn'A" },
    { u"две", "dv;'e" },
    { u"перепутаны", "p;ir;ip'utVny" },
    { u"снизу", "s;n;'izu" },
    { u"сверху", "sv;'erxu" },
    { u"верно", "v;'ernV" },
    { u"строка", "rVk'A" },
    { u"правее", "rav;'ejI" },
    { u"левее", "l;iv;'ejI" },
    { u"сотри", "sVt@-r;'I" },
    { u"поставь", "pVst'Af" },
    { u"сначала", "snatS;'Ala" },
    { u"края", "r'Aja" },
    { u"труднее", "rudn;'ejI" },
    { u"подряд", "pVd@-r;'At" },
};

// What the engine must never be heard to say: English letters («X» as "eks",
// «Y» as "wai", any switch to the English voice), and the stresses it puts
// wrongly on «потом» («по́том»), «поля» («по́ля»), «уже» («у́же») and «доски»
// («до́ски» for «с доски́»).
const char* const Never[] = { "(en)", "Eks", "waI", "p'otVm", "p'ol;V", "'uZy", "d'osk;I" };

QString espeak()
{
    return QStandardPaths::findExecutable(QStringLiteral("espeak-ng"));
}

QString phonemesOf(const QString& text)
{
    QProcess process;
    process.start(
        espeak(), { QStringLiteral("-q"), QStringLiteral("-x"), QStringLiteral("-v"), QStringLiteral("ru"), text });
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

}

class TestSpokenPhonemes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (espeak().isEmpty())
            QSKIP("espeak-ng is not installed (tools/debian-packages.txt lists it)");
        if (phonemesOf(QStringLiteral("да")).isEmpty())
            QSKIP("espeak-ng has no Russian voice here");
    }

    void spokenPhrase_data()
    {
        QTest::addColumn<QString>("spoken");
        const auto catalogue = texts::spokenCatalogue();
        for (const auto& entry : catalogue)
            QTest::newRow(qPrintable(entry.name)) << entry.phrase.spoken;
    }

    // Every phrase the frog says, read by the engine: nothing English, nothing
    // stressed wrong, and the words of the table with their stresses.
    void spokenPhrase()
    {
        QFETCH(QString, spoken);
        const QString phonemes = phonemesOf(spoken);
        QVERIFY2(!phonemes.isEmpty(), qPrintable(spoken));
        for (const char* never : Never)
            QVERIFY2(!phonemes.contains(QLatin1String(never)),
                qPrintable(QStringLiteral("%1 in «%2»: %3").arg(QLatin1String(never), spoken, phonemes)));
        for (const Stress& stress : Stresses) {
            const QString word = QString::fromUtf16(stress.word);
            const QRegularExpression whole(QStringLiteral("(?<!\\w)%1(?!\\w)").arg(word),
                QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
            if (!whole.match(spoken).hasMatch())
                continue;
            QVERIFY2(phonemes.contains(QLatin1String(stress.phonemes)),
                qPrintable(QStringLiteral("«%1» is not %2 in «%3»: %4")
                               .arg(word, QLatin1String(stress.phonemes), spoken, phonemes)));
        }
    }
};

QTEST_GUILESS_MAIN(TestSpokenPhonemes)
#include "tst_spokenphonemes.moc"
