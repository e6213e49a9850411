#pragma once

#include <QPointer>
#include <QString>
#include <QTableView>

class CoordTableModel;
class CoordTableDelegate;
class CoordTableHeader;

// The two-column coordinate table of the exercise windows: columns "X" and "Y", one row per picture.
//
// Positions are (column, row), both from 0. Reads outside the table give "" (colour 0), writes
// outside it are dropped. Colours are 0x00BBGGRR values, red in the low byte: 0xFFFFFF white,
// 0x008000 green, 0x0000FF red.
//
// The cursor (CurrentColumn, CurrentRow) is stored as given and may stand past the last row; then no
// cell is current until Up, Home, End, Page Up, Page Down or a click brings it back.
//
// Every cell is drawn in its own colour with its text in black or white, whichever stands out more. A
// cell in a verdict colour also carries a mark on its right side: a tick on green, a cross on red, so
// the verdict does not hang on telling the colours apart. While the table has the keyboard the current
// cell is framed (2 px, dark) over its own colour; the frame stays around an open editor.
//
// Editable mode (the default): a left click on a cell opens a one-line editor with the whole text
// selected; a printable character typed while the table has the keyboard opens it with that character
// and the caret after it, so the keys that follow join it. Enter commits and then acts
// as an Enter on the table (OnKeyDown fires for it), Escape restores, losing the keyboard commits. In
// read-only mode typing does nothing and a click only moves the cursor.
class CoordTable : public QTableView
{
    Q_OBJECT
    Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)

public:
    static constexpr int ColumnCount = 2;

    // Loads the faces a table draws with on the calling thread, so that the
    // first table shown need not.
    static void prepareFaces();

    explicit CoordTable(QWidget* parent = nullptr);
    ~CoordTable() override;

    QString CellText(int column, int row) const;
    void setCellText(int column, int row, const QString& text);

    quint32 CellColor(int column, int row) const;
    void setCellColor(int column, int row, quint32 color);

    int RowCount() const;
    // Appends count rows; each new cell holds "0" in the window colour.
    void AddRows(int count);

    int CurrentColumn() const;
    int CurrentRow() const;
    // No range test: any position is stored; the row is scrolled into view when it exists.
    void MoveCursor(int column, int row);

    // Looks in one column for a cell whose text begins with text (a-z without case), starting after
    // the current row and wrapping around. On a hit the cursor moves to that row, same column.
    bool FindInColumn(int column, const QString& text);

    int ColumnWidth(int column) const;
    void setColumnWidth(int column, int width);

    bool isReadOnly() const;
    void setReadOnly(bool readOnly);

    // True while a cell editor is open.
    bool isEditing() const;

Q_SIGNALS:
    // A mouse button was pressed and released on the same cell of an existing row. The cursor is
    // already on that cell; for the left button the editor opens after the handlers have run.
    void OnCellClick(int column, int row);
    // A key was pressed while the table itself had the keyboard, after the table moved its cursor for
    // a navigation key; of the keys typed into an open editor only the Enter that ends the editing
    // arrives here, after its text has been committed. key is a Qt::Key value: Enter arrives as
    // Qt::Key_Return or, from the keypad, Qt::Key_Enter.
    void OnKeyDown(int key, Qt::KeyboardModifiers modifiers);
    // An editor is about to open on the cell (by a click or by typing); it takes the cell's colour
    // as the handlers leave it.
    void OnEditorOpen(int column, int row);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

protected Q_SLOTS:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class CoordTableDelegate;
    friend class CoordTableHeader;

    bool isCell(int column, int row) const;
    bool hasCurrentCell() const;
    // Whether the cell at (column, row) is framed as the current cell now.
    bool showsCursorAt(int column, int row) const;
    void navigate(int key);
    void keyAfterEditing(int key, Qt::KeyboardModifiers modifiers);
    void openEditor(const QString* initialText);
    void commitOpenEditor();
    void scrollCursorIntoView();

    CoordTableModel* m_model;
    CoordTableDelegate* m_delegate;
    CoordTableHeader* m_header;
    int m_column = 0;
    int m_row = 0;
    bool m_readOnly = false;
    QPointer<QWidget> m_editor;
    int m_editColumn = -1;
    int m_editRow = -1;
    int m_pressColumn = -1;
    int m_pressRow = -1;
    Qt::MouseButton m_pressButton = Qt::NoButton;
};
