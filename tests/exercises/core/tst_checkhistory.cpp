/*
 * Drives two trackers that are fed one check at a time and compares what they report with tables
 * of expected results. MistakePattern receives the wrong rows of each check and hands over a rule
 * once Swapped or FromTop has occurred in two checks running. CheckStreak receives a verdict and a
 * level and answers at once with a phrase, empty unless three right checks in a row at one level
 * have earned one. Both carry state from check to check, so the order of the calls decides the
 * result, and each test starts with a fresh tracker.
 */
#include "checkhistory.h"
#include "texts.h"

#include <QtTest>

Q_DECLARE_METATYPE(MistakeKind)

namespace
{
// One check's wrong rows, by letters: s swapped, t Y from the top, o one off, x other.
QVector<WrongRow> check(const QString& kinds)
{
    // An empty string yields no rows, which stands for a check without errors.
    QVector<WrongRow> rows;
    for (const QChar k : kinds) {
        WrongRow w;
        // Taken before the append, so rows are numbered from 0: "xs" gives row 0 Other and row 1
        // Swapped.
        w.row = int(rows.size());
        w.kind = k == u's' ? MistakeKind::Swapped
            : k == u't'    ? MistakeKind::FromTop
            : k == u'o'    ? MistakeKind::OneOff
                           : MistakeKind::Other;
        rows.append(w);
    }
    return rows;
}
}

class TestCheckHistory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void patterns_data();
    void patterns();
    void ruleIsSaidOnceThenCountedAfresh();
    void streak_data();
    void streak();
    void streakPhraseFollowsThePraise();
};

// Checks one after another ("" is a check without errors); then the rule due.
void TestCheckHistory::patterns_data()
{
    QTest::addColumn<QStringList>("checks");
    QTest::addColumn<int>("due"); // -1 none, else a MistakeKind

    const int none = -1;
    const int swapped = int(MistakeKind::Swapped);
    const int fromTop = int(MistakeKind::FromTop);
    QTest::newRow("swapped twice in a row") << QStringList { u"s"_qs, u"xs"_qs } << swapped;
    QTest::newRow("from the top twice in a row") << QStringList { u"to"_qs, u"t"_qs } << fromTop;
    // Two swapped rows inside one check still count as a single check.
    QTest::newRow("once is no pattern") << QStringList { u"ss"_qs } << none;
    QTest::newRow("two kinds, one each") << QStringList { u"s"_qs, u"t"_qs } << none;
    QTest::newRow("a check without errors between") << QStringList { u"s"_qs, u""_qs, u"s"_qs } << none;
    QTest::newRow("a check of other kinds between") << QStringList { u"t"_qs, u"ox"_qs, u"t"_qs } << none;
    QTest::newRow("one off twice is no pattern") << QStringList { u"o"_qs, u"o"_qs } << none;
    // Both kinds repeat here, yet only Swapped is handed over; the second take in patterns() must
    // then find nothing, so FromTop is not kept for later.
    QTest::newRow("both twice: swapped first") << QStringList { u"ts"_qs, u"st"_qs } << swapped;
    // The rule stays due until it is taken, even after a check without errors and one of another
    // kind.
    QTest::newRow("a pattern is not forgotten by later checks")
        << QStringList { u"s"_qs, u"s"_qs, u""_qs, u"o"_qs } << swapped;
}

void TestCheckHistory::patterns()
{
    QFETCH(QStringList, checks);
    QFETCH(int, due);
    MistakePattern p;
    for (const QString& c : checks)
        p.checked(check(c));
    const std::optional<MistakeKind> got = p.takeRuleDue();
    // The optional is flattened to an int to match the column, with -1 for no rule.
    QCOMPARE(got ? int(*got) : -1, due);
    QVERIFY(!p.takeRuleDue());
}

void TestCheckHistory::ruleIsSaidOnceThenCountedAfresh()
{
    MistakePattern p;
    p.checked(check(u"s"_qs));
    p.checked(check(u"s"_qs));
    QCOMPARE(p.takeRuleDue(), std::optional(MistakeKind::Swapped));
    // The check that made the pattern does not begin the next one.
    p.checked(check(u"s"_qs));
    QVERIFY(!p.takeRuleDue());
    p.checked(check(u"s"_qs));
    QCOMPARE(p.takeRuleDue(), std::optional(MistakeKind::Swapped));
    QCOMPARE(ruleFor(MistakeKind::Swapped), texts::ruleForSwapped());
    QCOMPARE(ruleFor(MistakeKind::FromTop), texts::ruleForFromTop());
}

// Checks as level and verdict ("1+" all right at easy, "2-" errors at normal); then
// after which checks something was added, and what (i invitation, p praise).
void TestCheckHistory::streak_data()
{
    QTest::addColumn<QStringList>("checks");
    QTest::addColumn<QString>("added");

    QTest::newRow("three right at easy") << QStringList { u"1+"_qs, u"1+"_qs, u"1+"_qs } << u"..i"_qs;
    QTest::newRow("two are not enough") << QStringList { u"2+"_qs, u"2+"_qs } << u".."_qs;
    // The error at the third check restarts the count, so checks four to six make the three and
    // the invitation comes at the sixth.
    QTest::newRow("an error breaks the row")
        << QStringList { u"1+"_qs, u"1+"_qs, u"1-"_qs, u"1+"_qs, u"1+"_qs, u"1+"_qs } << u".....i"_qs;
    // Checks four to six would make another three, but this level has had its invitation in the
    // unbroken run.
    QTest::newRow("once per level in a run")
        << QStringList { u"1+"_qs, u"1+"_qs, u"1+"_qs, u"1+"_qs, u"1+"_qs, u"1+"_qs } << u"..i..."_qs;
    // The two checks at level 1 don't carry over: level 2 needs three of its own, reached at the
    // fifth check.
    QTest::newRow("another level counts anew")
        << QStringList { u"1+"_qs, u"1+"_qs, u"2+"_qs, u"2+"_qs, u"2+"_qs, u"1+"_qs } << u"....i."_qs;
    QTest::newRow("each level its own invitation")
        << QStringList { u"1+"_qs, u"1+"_qs, u"1+"_qs, u"2+"_qs, u"2+"_qs, u"2+"_qs } << u"..i..i"_qs;
    QTest::newRow("at hard, praise only") << QStringList { u"3+"_qs, u"3+"_qs, u"3+"_qs, u"3+"_qs } << u"..p."_qs;
}

void TestCheckHistory::streak()
{
    QFETCH(QStringList, checks);
    QFETCH(QString, added);
    CheckStreak s;
    QString got;
    for (const QString& c : checks) {
        // Each entry must have exactly a level digit and then a sign, since both are read by
        // index.
        const Phrase p = s.checked(c[1] == u'+', c[0].digitValue());
        // One character per check keeps positions aligned with the expected string; an unknown
        // phrase becomes "?", which no row expects, so the comparison fails.
        got += p.isEmpty() ? u'.' : p == texts::tryHarderLevel() ? u'i' : p == texts::streakAtHardest() ? u'p' : u'?';
    }
    QCOMPARE(got, added);
}

// The praise keeps its words first, exactly.
void TestCheckHistory::streakPhraseFollowsThePraise()
{
    const Phrase praise = texts::entryAllRight();
    // With nothing to add, the praise comes back unchanged, without a trailing space.
    QCOMPARE(withStreak(praise, {}), praise);
    const Phrase both = withStreak(praise, texts::tryHarderLevel());
    QCOMPARE(both.written, praise.written + u" "_qs + texts::tryHarderLevel().written);
    QVERIFY(both.written.contains(u"«Сложность»"_qs));
    QCOMPARE(both.spoken, praise.spoken + u" "_qs + texts::tryHarderLevel().spoken);
}

QTEST_GUILESS_MAIN(TestCheckHistory)
#include "tst_checkhistory.moc"
