#pragma once

#include "placementtask.h"

#include <QPair>
#include <QStringList>
#include <QVector>

// An in-memory coordinate table. Its column search behaves like the table control's:
// a prefix test ignoring the case of a-z, starting after the current row and
// wrapping round, moving the current row to the hit. Every search is recorded.
class FakePlacementTable final : public PlacementTable
{
public:
    explicit FakePlacementTable(int rows)
    {
        for (auto& column : texts)
            column = QStringList(rows, QStringLiteral("0"));
        for (auto& column : colours)
            column = QVector<TColor>(rows, kUntouched);
    }

    // A colour no check or new task writes, to see which cells were left alone.
    static constexpr TColor kUntouched = 0x123456;

    int rowCount() const { return int(texts[0].size()); }

    QString cellText(int column, int row) const override
    {
        return inside(column, row) ? texts[column][row] : QString();
    }
    void setCellText(int column, int row, const QString& text) override
    {
        if (inside(column, row))
            texts[column][row] = text;
    }
    void setCellColor(int column, int row, TColor color) override
    {
        if (inside(column, row))
            colours[column][row] = color;
    }
    bool findInColumn(int column, const QString& text) override
    {
        searches.append({ column, text });
        if (column < 0 || column > 1)
            return false;
        const int n = rowCount();
        for (int i = 1; i <= n; ++i) {
            const int row = (currentRow + i) % n;
            if (startsWithFolded(texts[column][row], text)) {
                currentRow = row;
                return true;
            }
        }
        return false;
    }

    QPair<int, int> pair(int row) const { return { texts[0][row].toInt(), texts[1][row].toInt() }; }

    QStringList texts[2];
    QVector<TColor> colours[2];
    int currentRow = 0;
    QVector<QPair<int, QString>> searches;

private:
    bool inside(int column, int row) const { return column >= 0 && column <= 1 && row >= 0 && row < rowCount(); }

    static QChar upper(QChar c) { return (c >= u'a' && c <= u'z') ? QChar(c.unicode() - 32) : c; }
    static bool startsWithFolded(const QString& cell, const QString& text)
    {
        if (cell.size() < text.size())
            return false;
        for (qsizetype i = 0; i < text.size(); ++i)
            if (upper(cell[i]) != upper(text[i]))
                return false;
        return true;
    }
};
