#pragma once

#include "coordtable.h"
#include "entrycheck.h"
#include "placementtask.h"

// The task logic's view of an exercise window's coordinate table: the answers the
// coordinate-entry check reads and colours, the list the placement task writes.
class TableGrid final : public AnswerSheet, public PlacementTable
{
public:
    explicit TableGrid(CoordTable& grid)
        : m_grid(grid)
    {
    }
    QString cellText(int column, int row) const override { return m_grid.CellText(column, row); }
    void setCellText(int column, int row, const QString& text) override { m_grid.setCellText(column, row, text); }
    void setCellColor(int column, int row, TColor color) override { m_grid.setCellColor(column, row, color); }
    bool findInColumn(int column, const QString& text) override { return m_grid.FindInColumn(column, text); }

private:
    CoordTable& m_grid;
};
