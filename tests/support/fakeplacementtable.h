/*
 * Keeps two columns of texts and colours in memory, so that code written against PlacementTable
 * can run without a table control. Cells start as "0" and kUntouched, which lets verdicts() tell a
 * row that nothing coloured from one painted white. Access outside the two columns or the rows is
 * ignored, or reads as an empty string. A search is handed currentRow and moves it on a hit, so
 * the order of searches matters.
 */
#pragma once

#include "placementtask.h"
#include "tablesearch.h"
#include "verdicts.h"

#include <QPair>
#include <QStringList>
#include <QVector>

// An in-memory coordinate table. Its column search is the table control's own rule
// (tablesearch), and moves the current row to the hit as the control does. Every
// search is recorded.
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
        // Logged before the column check, so a search in a column that does not exist is recorded
        // too.
        searches.append({ column, text });
        if (column < 0 || column > 1)
            return false;
        const int row = tablesearch::findInColumn(texts[column], currentRow, text);
        if (row < 0)
            return false;
        currentRow = row;
        return true;
    }

    QString verdicts() const
    {
        return rowVerdicts(rowCount(), [this](int column, int row) { return colours[column][row]; });
    }
    QPair<int, int> pair(int row) const { return { texts[0][row].toInt(), texts[1][row].toInt() }; }

    QStringList texts[2];
    QVector<TColor> colours[2];
    int currentRow = 0;
    QVector<QPair<int, QString>> searches;

private:
    bool inside(int column, int row) const { return column >= 0 && column <= 1 && row >= 0 && row < rowCount(); }
};
