/*
 * Checks which face stands in for a requested font name, asking both installedFace and
 * Canvas::resolveFamily. One test runs fixed pairs of names; the other walks the fontFaces table
 * itself, so an entry added there is tested without a new row here.
 */
#include "canvas.h"
#include "fontfaces.h"

#include <QtTest>

class TestFontFaces : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void installedFace_data();
    void installedFace();
    void everyTypefaceHasFaces();
};

void TestFontFaces::installedFace_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("face");

    QTest::newRow("Arial") << u"Arial"_qs << u"Liberation Sans"_qs;
    QTest::newRow("Courier New") << u"Courier New"_qs << u"Liberation Mono"_qs;
    QTest::newRow("MS Sans Serif") << u"MS Sans Serif"_qs << u"DejaVu Sans"_qs;
    QTest::newRow("Microsoft Sans Serif") << u"Microsoft Sans Serif"_qs << u"DejaVu Sans"_qs;
    QTest::newRow("Verdana") << u"Verdana"_qs << u"DejaVu Sans"_qs;
    QTest::newRow("Tahoma") << u"Tahoma"_qs << u"DejaVu Sans"_qs;
    // Outer blanks and changed case are tried together; the blank between the words stays.
    QTest::newRow("case and blanks do not matter") << u"  courier NEW "_qs << u"Liberation Mono"_qs;
    QTest::newRow("a face of its own stays") << u"Liberation Serif"_qs << u"Liberation Serif"_qs;
    QTest::newRow("empty stays") << QString() << QString();
}

void TestFontFaces::installedFace()
{
    QFETCH(QString, name);
    QFETCH(QString, face);
    QCOMPARE(::installedFace(name), face);
    // The board's canvas resolves faces by the same table.
    QCOMPARE(Canvas::resolveFamily(name), face);
}

void TestFontFaces::everyTypefaceHasFaces()
{
    for (const FontFace& face : fontFaces()) {
        // Must come before first(), which needs a non-empty list: on failure QVERIFY2 leaves the
        // test and names the entry.
        QVERIFY2(!face.faces.isEmpty(), qPrintable(face.name));
        QCOMPARE(::installedFace(face.name), face.faces.first());
    }
}

QTEST_GUILESS_MAIN(TestFontFaces)
#include "tst_fontfaces.moc"
