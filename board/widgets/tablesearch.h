#pragma once

#include <QString>
#include <QStringList>

namespace tablesearch
{

// True when cellText begins with text; only the letters a-z and A-Z are compared without case.
bool startsWithFolded(const QString& cellText, const QString& text);

// The row a column search lands on, or -1. The rows after currentRow are scanned first, then the
// search wraps to row 0, so currentRow itself comes last. currentRow may lie outside the column.
int findInColumn(const QStringList& column, int currentRow, const QString& text);

}
