#include "coordtable.h"

#include "devicepixels.h"
#include "fontfaces.h"
#include "overlay.h"
#include "tablesearch.h"
#include "tcolor.h"
#include "texts.h"

#include <QAbstractTableModel>
#include <QAccessible>
#include <QHeaderView>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QToolTip>
#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <vector>

namespace
{

constexpr int HeaderHeight = 18;
// A row is 32 pixels of cell plus its one-pixel grid line.
constexpr int RowPitch = 33;
constexpr int DesignColumnWidth = 80;
constexpr int TextIndent = 2;
// Far more rows than any task needs; keeps a bad count from exhausting memory.
constexpr int MaxRows = 65536;

QFont tableFont()
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(13);
    return f;
}

// Pixel sizes keep the digits the same height whatever the font DPI, so they stay in proportion to
// the fixed row pitch.
QFont cellFont()
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(19);
    f.setBold(true);
    return f;
}

QRect textArea(const QRect& cell)
{
    return cell.adjusted(TextIndent, 0, -TextIndent, 0);
}

constexpr int CursorFrameWidth = 2;
const QColor CursorFrameColor(0, 0, 0);

// The verdict mark stands in the cell's top-right corner, clear of the cursor frame,
// and the text below it has the cell's whole width: the mark never takes the room of
// what the child wrote.
constexpr int MarkSide = 9;
constexpr qreal MarkLineWidth = 2.5;
// A text of up to this many characters is drawn whole, in a smaller size where the
// cell's width needs it; a longer one that does not fit ends in an ellipsis after as
// much of it as fits at the size its first characters need.
constexpr int WholeTextLength = 3;
constexpr int SmallestTextSize = 6;

QRect markBox(const QRect& cell)
{
    const int inset = CursorFrameWidth + 1;
    return QRect(cell.right() - inset - MarkSide + 1, cell.top() + inset, MarkSide, MarkSide);
}

// How a cell's text is drawn: in which face and size, where, and what of it.
struct CellText {
    QFont font;
    QRect area;
    QString shown;
};

CellText layOutText(const QFont& font, const QString& text, const QRect& cell, overlay::Mark mark)
{
    CellText out { font, textArea(cell), text };
    // Below the mark with a gap, above the cursor frame, with room for the halo on both sides.
    if (mark != overlay::Mark::None)
        out.area.setCoords(
            out.area.left() + 1, markBox(cell).bottom() + 2, out.area.right() - 1, cell.bottom() - CursorFrameWidth);
    const int width = out.area.width();
    if (QFontMetrics(font).horizontalAdvance(text) <= width)
        return out;
    // The size at which the text's first characters (all of a short one) fit whole; a
    // longer text is cut at that size, so its ellipsis follows what the child wrote.
    const QString head = text.left(WholeTextLength);
    for (int size = font.pixelSize() - 1; size >= SmallestTextSize; --size) {
        out.font.setPixelSize(size);
        if (QFontMetrics(out.font).horizontalAdvance(head) <= width)
            break;
    }
    if (head.size() < text.size() || QFontMetrics(out.font).horizontalAdvance(text) > width)
        out.shown = QFontMetrics(out.font).elidedText(text, Qt::ElideRight, width);
    return out;
}

}

class CoordTableModel : public QAbstractTableModel
{
public:
    struct Cell {
        QString text;
        quint32 color;
    };

    explicit CoordTableModel(QObject* parent)
        : QAbstractTableModel(parent)
    {
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        // A table is flat: a valid parent is a cell, and cells have no children.
        return parent.isValid() ? 0 : int(m_rows.size());
    }

    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : CoordTable::ColumnCount;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return QVariant();
        const Cell& c = cell(index.column(), index.row());
        if (role == Qt::AccessibleTextRole) {
            // A screen reader hears the verdict that the cell's colour and mark show.
            const overlay::Mark mark = overlay::verdictMark(c.color);
            return mark == overlay::Mark::None ? c.text : texts::checkedCell(c.text, mark == overlay::Mark::Right);
        }
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return QVariant();
        return c.text;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!index.isValid() || role != Qt::EditRole)
            return false;
        setText(index.column(), index.row(), value.toString());
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        // Without the editable flag the view's edit() refuses to open an editor, which backs up
        // the read-only test in openEditor. Cells are not selectable in either mode.
        return Qt::ItemIsEnabled | (m_editable ? Qt::ItemIsEditable : Qt::NoItemFlags);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal)
            return QVariant();
        // A reader's voice says a Latin letter in English: it hears the axes in words.
        if (role == Qt::AccessibleTextRole)
            return section == 0 ? texts::axisXName() : texts::axisYName();
        if (role != Qt::DisplayRole)
            return QVariant();
        return section == 0 ? QStringLiteral("X") : QStringLiteral("Y");
    }

    const Cell& cell(int column, int row) const { return m_rows[std::size_t(row)][std::size_t(column)]; }

    void setText(int column, int row, const QString& text)
    {
        Cell& c = m_rows[std::size_t(row)][std::size_t(column)];
        if (c.text == text)
            return;
        c.text = text;
        const QModelIndex i = index(row, column);
        Q_EMIT dataChanged(i, i, { Qt::DisplayRole, Qt::EditRole, Qt::AccessibleTextRole });
    }

    void setColor(int column, int row, quint32 color)
    {
        m_rows[std::size_t(row)][std::size_t(column)].color = color;
        const QModelIndex i = index(row, column);
        Q_EMIT dataChanged(i, i, { Qt::BackgroundRole, Qt::AccessibleTextRole });
    }

    void appendRows(int count, const QString& text, quint32 color)
    {
        const int first = rowCount();
        // Needs a count of at least 1, since the announced range includes both ends: 2 rows added
        // to 3 are announced as 3 to 4. AddRows filters out smaller counts. The vector may grow
        // only between the begin and end calls.
        beginInsertRows(QModelIndex(), first, first + count - 1);
        m_rows.resize(std::size_t(first + count), { Cell { text, color }, Cell { text, color } });
        endInsertRows();
    }

    void setEditable(bool editable) { m_editable = editable; }

private:
    std::vector<std::array<Cell, CoordTable::ColumnCount>> m_rows;
    bool m_editable = true;
};

// Captions in the table font on the button face; a caption presses in while held in editable mode.
class CoordTableHeader : public QHeaderView
{
public:
    explicit CoordTableHeader(CoordTable* table)
        : QHeaderView(Qt::Horizontal, table)
        , m_table(table)
    {
    }

    // Only the height is fixed here; the width stays Qt's own.
    QSize sizeHint() const override { return QSize(QHeaderView::sizeHint().width(), HeaderHeight); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(viewport());
        const QPalette& pal = palette();
        p.fillRect(viewport()->rect(), pal.color(QPalette::Button));
        p.setFont(font());
        const qreal ratio = devicepixels::ratioOf(p);
        for (int i = 0; i < count(); ++i) {
            const QRect r(sectionViewportPosition(i), 0, sectionSize(i), viewport()->height());
            const bool down = i == m_pressed && m_pressedInside;
            const QRect device = devicepixels::area(r, ratio);
            devicepixels::fillDevice(p, devicepixels::bottomLine(device, 1, ratio), pal.color(QPalette::Mid));
            devicepixels::fillDevice(p, devicepixels::rightLine(device, 1, ratio), pal.color(QPalette::Mid));
            if (down)
                p.fillRect(r.adjusted(0, 0, -1, -1), pal.color(QPalette::Midlight).darker(110));
            p.setPen(pal.color(QPalette::Text));
            const QRect textRect = textArea(r.adjusted(0, 0, -1, -1)).translated(down ? 1 : 0, down ? 1 : 0);
            p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                model() ? model()->headerData(i, Qt::Horizontal).toString() : QString());
        }
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        // An open editor is committed before the focus moves, and this happens in read-only mode
        // too. The base class is not called, so Qt's own section handling stays out of the press.
        m_table->commitOpenEditor();
        m_table->setFocus(Qt::MouseFocusReason);
        if (m_table->isReadOnly() || event->button() != Qt::LeftButton)
            return;
        m_pressed = logicalIndexAt(event->position().toPoint());
        // logicalIndexAt gives -1 to the right of the last column; no caption is then held, and
        // the move handler returns at once.
        m_pressedInside = m_pressed >= 0;
        viewport()->update();
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (m_pressed < 0)
            return;
        // Dragging off the held caption lets it spring up, and dragging back presses it in again,
        // until the button is released.
        const bool inside = logicalIndexAt(event->position().toPoint()) == m_pressed;
        if (inside != m_pressedInside) {
            m_pressedInside = inside;
            viewport()->update();
        }
    }

    void mouseReleaseEvent(QMouseEvent*) override
    {
        m_pressed = -1;
        m_pressedInside = false;
        viewport()->update();
    }

    // Qt delivers the second press of a quick pair as a double click, so it is passed on as a
    // press; otherwise the caption would not react to it.
    void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }

private:
    CoordTable* m_table;
    int m_pressed = -1;
    bool m_pressedInside = false;
};

class CoordTableDelegate : public QStyledItemDelegate
{
public:
    explicit CoordTableDelegate(CoordTable* table)
        : QStyledItemDelegate(table)
        , m_table(table)
        , m_font(cellFont())
    {
    }

    // Text for the next editor to start with instead of the cell's own. It serves one opening:
    // setEditorData clears it after use, and openEditor clears it when no editor opens.
    void setPendingText(std::optional<QString> text) { m_pending = std::move(text); }

    bool textFits(const QString& text, const QRect& cell, overlay::Mark mark) const
    {
        return layOutText(m_font, text, cell, mark).shown == text;
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QPalette& pal = m_table->palette();
        const int column = index.column();
        const int row = index.row();
        const QRect full = option.rect;
        const QRect cell = full.adjusted(0, 0, -1, -1);
        const TColor own = m_table->CellColor(column, row);
        // Every cell keeps its own colour, the current one too, so no verdict is ever covered.
        const QColor background = toQColor(own);
        const QColor ink = overlay::inkOn(background);
        const overlay::Mark mark = overlay::verdictMark(own);

        p->save();
        // The grid's lines on the cell's right and bottom lie on device pixels,
        // one width wherever the cell is; the cell's colour takes the rest.
        const qreal ratio = devicepixels::ratioOf(*p);
        const QRect device = devicepixels::area(full, ratio);
        const QRect right = devicepixels::rightLine(device, 1, ratio);
        const QRect bottom = devicepixels::bottomLine(device, 1, ratio);
        devicepixels::fillDevice(*p, device.adjusted(0, 0, -right.width(), -bottom.height()), background);
        const QColor grid = pal.color(QPalette::Button);
        devicepixels::fillDevice(*p, bottom, grid);
        devicepixels::fillDevice(*p, right, grid);
        // White marks keep 3 : 1 against green and red in colour, in grey and to red-green blind eyes.
        overlay::paintMark(*p, mark, markBox(cell), Qt::white, MarkLineWidth);
        const CellText text = layOutText(m_font, index.data().toString(), cell, mark);
        const QRect& area = text.area;
        const QString& shown = text.shown;
        p->setFont(text.font);
        const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
        // On a verdict colour the digits get a one-pixel halo of the other ink: black on red
        // turns into dark grey on dark grey in a greyscale print, the halo keeps it legible.
        if (mark != overlay::Mark::None) {
            p->setPen(ink == Qt::black ? Qt::white : Qt::black);
            for (const QPoint d : { QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1) })
                p->drawText(area.translated(d), flags, shown);
        }
        p->setPen(ink);
        p->drawText(area, flags, shown);
        if (m_table->showsCursorAt(column, row))
            devicepixels::fillRing(*p, device.adjusted(0, 0, -right.width(), -bottom.height()),
                devicepixels::lineWidth(CursorFrameWidth, ratio), CursorFrameColor);
        p->restore();
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        editor->setFont(m_font);
        // The default limit of a QLineEdit is 32767 characters; a longer cell text would be cut on
        // opening and stored shortened on commit.
        editor->setMaxLength(std::numeric_limits<int>::max());
        QPalette pal = editor->palette();
        // The colour is read while the editor is being created, which is after OnEditorOpen, so a
        // colour set by its handler shows here.
        const QColor background = toQColor(m_table->CellColor(index.column(), index.row()));
        pal.setColor(QPalette::Base, background);
        pal.setColor(QPalette::Text, overlay::inkOn(background));
        editor->setPalette(pal);
        editor->setAutoFillBackground(true);
        // Registers the editor with the table: isEditing, the cursor frame and commitOpenEditor
        // all depend on this pointer, and closeEditor resets it.
        m_table->m_editor = editor;
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // Only when the editor opens: later model changes must not overwrite what the child typed.
        if (editor->property("coordTableFilled").toBool())
            return;
        editor->setProperty("coordTableFilled", true);
        auto* lineEdit = static_cast<QLineEdit*>(editor);
        // A typed character that opened the editor takes the place of the stored text; without one
        // the cell's text is loaded.
        lineEdit->setText(m_pending ? *m_pending : index.data(Qt::EditRole).toString());
        m_pending.reset();
        lineEdit->selectAll();
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        model->setData(index, static_cast<QLineEdit*>(editor)->text(), Qt::EditRole);
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // Inside the current cell's frame, which stays visible around the editor.
        const int inset = CursorFrameWidth;
        // In an 80 x 33 section the editor gets 75 x 28 pixels at (2, 2): two pixels of frame on
        // each side and one more for the grid line at the right and bottom.
        editor->setGeometry(option.rect.adjusted(inset, inset, -1 - inset, -1 - inset));
    }

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
        const QModelIndex& index) override
    {
        if (event->type() != QEvent::ToolTip)
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        const QString text = index.isValid() ? index.data().toString() : QString();
        const overlay::Mark mark = index.isValid()
            ? overlay::verdictMark(m_table->CellColor(index.column(), index.row()))
            : overlay::Mark::None;
        // A tip appears only for a text that is cut off in the cell. For any other cell a tip
        // still showing from elsewhere is hidden.
        if (text.isEmpty() || textFits(text, option.rect.adjusted(0, 0, -1, -1), mark)) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        // A text that looks like markup is still shown as typed.
        const QString tip = Qt::mightBeRichText(text)
            ? QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped())
            : text;
        QToolTip::showText(event->globalPos(), tip, view->viewport(), option.rect);
        return true;
    }

protected:
    // Enter, Escape and Tab end the editing at once and never travel on to the table.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter: {
                // One Enter ends the editing and then counts as an Enter on the table, so a
                // typed answer is never left waiting for a second Enter.
                const auto* key = static_cast<QKeyEvent*>(event);
                // The order matters: the text is stored first, then the editor closes, and only
                // then is the key reported, so a handler of OnKeyDown finds the new text and no
                // open editor.
                Q_EMIT commitData(editor);
                Q_EMIT closeEditor(editor, NoHint);
                m_table->keyAfterEditing(key->key(), key->modifiers());
                return true;
            }
            case Qt::Key_Escape:
                // No commit comes before this, so the typed text is dropped and the cell keeps its
                // old one.
                Q_EMIT closeEditor(editor, RevertModelCache);
                return true;
            case Qt::Key_Tab:
                Q_EMIT commitData(editor);
                // The next and previous hints do not open another cell: the table's closeEditor
                // turns them into a move of the keyboard focus.
                Q_EMIT closeEditor(editor, EditNextItem);
                return true;
            case Qt::Key_Backtab:
                Q_EMIT commitData(editor);
                Q_EMIT closeEditor(editor, EditPreviousItem);
                return true;
            default:
                break;
            }
        }
        // The remaining events keep Qt's handling, including the commit and close when the editor
        // loses the focus.
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    CoordTable* m_table;
    QFont m_font;
    // Mutable because setEditorData is const in Qt's interface but has to use up the text.
    mutable std::optional<QString> m_pending;
};

CoordTable::CoordTable(QWidget* parent)
    : QTableView(parent)
    , m_model(new CoordTableModel(this))
    , m_delegate(new CoordTableDelegate(this))
    , m_header(new CoordTableHeader(this))
{
    setFont(tableFont());
    setHorizontalHeader(m_header);
    setModel(m_model);
    setItemDelegate(m_delegate);

    m_header->setSectionResizeMode(QHeaderView::Fixed);
    m_header->setMinimumSectionSize(0);
    m_header->setDefaultSectionSize(DesignColumnWidth);
    m_header->setSectionsMovable(false);
    m_header->setSectionsClickable(false);
    m_header->setStretchLastSection(false);
    m_header->setHighlightSections(false);
    m_header->setSortIndicatorShown(false);

    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(RowPitch);

    // A cell's accessible name changes with its text and its verdict; a screen reader
    // on that cell hears the new one.
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& topLeft) {
        if (!QAccessible::isActive())
            return;
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(this);
        QAccessibleTableInterface* cells = table ? table->tableInterface() : nullptr;
        QAccessibleInterface* cell = cells ? cells->cellAt(topLeft.row(), topLeft.column()) : nullptr;
        if (!cell)
            return;
        QAccessibleEvent event(cell, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    });

    setSortingEnabled(false);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setAutoScroll(false);
    setDragEnabled(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setFocusPolicy(Qt::StrongFocus);
}

CoordTable::~CoordTable() = default;

bool CoordTable::isCell(int column, int row) const
{
    return column >= 0 && column < ColumnCount && row >= 0 && row < RowCount();
}

// The cursor can stand where no cell exists, since MoveCursor stores any position; code that needs
// a real cell asks here first.
bool CoordTable::hasCurrentCell() const
{
    return isCell(m_column, m_row);
}

bool CoordTable::showsCursorAt(int column, int row) const
{
    if (column != m_column || row != m_row || !isCell(column, row))
        return false;
    // Its frame stays around an open editor.
    if (m_editor && column == m_editColumn && row == m_editRow)
        return true;
    return hasFocus();
}

QString CoordTable::CellText(int column, int row) const
{
    return isCell(column, row) ? m_model->cell(column, row).text : QString();
}

void CoordTable::setCellText(int column, int row, const QString& text)
{
    if (isCell(column, row))
        m_model->setText(column, row, text);
}

quint32 CoordTable::CellColor(int column, int row) const
{
    // A position outside the table reads as 0, the value of black.
    return isCell(column, row) ? m_model->cell(column, row).color : 0;
}

void CoordTable::setCellColor(int column, int row, quint32 color)
{
    if (isCell(column, row))
        m_model->setColor(column, row, color & 0xFFFFFF);
}

int CoordTable::RowCount() const
{
    return m_model->rowCount();
}

void CoordTable::AddRows(int count)
{
    // With 65530 rows a request for 10 adds 6, and a full table adds none. Zero and negative
    // counts are ignored.
    count = std::min(count, MaxRows - RowCount());
    if (count <= 0)
        return;
    m_model->appendRows(count, QStringLiteral("0"), fromQColor(palette().color(QPalette::Base)));
    // The cursor may have been set to a row that exists only now, so the view has to catch up with
    // it.
    scrollCursorIntoView();
    viewport()->update();
}

int CoordTable::CurrentColumn() const
{
    return m_column;
}

int CoordTable::CurrentRow() const
{
    return m_row;
}

void CoordTable::MoveCursor(int column, int row)
{
    // The editor is committed while the cursor is still on its cell. Moving to the cell being
    // edited leaves the editor open.
    if (m_editor && (column != m_editColumn || row != m_editRow))
        commitOpenEditor();
    if (column != m_column || row != m_row) {
        m_column = column;
        m_row = row;
        viewport()->update();
    }
    // Runs even when the position is unchanged, so a cursor that was scrolled out of view comes
    // back.
    scrollCursorIntoView();
}

bool CoordTable::FindInColumn(int column, const QString& text)
{
    if (column < 0 || column >= ColumnCount)
        return false;
    QStringList texts;
    const int rows = RowCount();
    texts.reserve(rows);
    for (int row = 0; row < rows; ++row)
        texts.append(m_model->cell(column, row).text);
    // The search gets the column's texts from top to bottom, so the index it returns is a row
    // number; a negative one means no match and leaves the cursor alone.
    const int hit = tablesearch::findInColumn(texts, m_row, text);
    if (hit < 0)
        return false;
    // Only the row changes: the cursor stays in its own column even when another one was searched.
    MoveCursor(m_column, hit);
    return true;
}

int CoordTable::ColumnWidth(int column) const
{
    return (column >= 0 && column < ColumnCount) ? columnWidth(column) : 0;
}

void CoordTable::setColumnWidth(int column, int width)
{
    if (column >= 0 && column < ColumnCount)
        QTableView::setColumnWidth(column, std::clamp(width, 0, 100000));
}

bool CoordTable::isReadOnly() const
{
    return m_readOnly;
}

void CoordTable::setReadOnly(bool readOnly)
{
    // Typed text is stored before the table locks, so switching to read-only does not discard an
    // answer in progress.
    if (readOnly)
        commitOpenEditor();
    m_readOnly = readOnly;
    m_model->setEditable(!readOnly);
    viewport()->update();
    // Column captions react to presses only in editable mode, so the header is redrawn with the
    // cells.
    m_header->viewport()->update();
}

bool CoordTable::isEditing() const
{
    return !m_editor.isNull();
}

void CoordTable::scrollCursorIntoView()
{
    const int rows = RowCount();
    if (rows == 0 || m_row < 0)
        return;
    // A cursor below the last row scrolls as if it stood on the last one; a negative row does not
    // scroll at all.
    const int row = std::min(m_row, rows - 1);
    // Counts whole rows only. In a viewport 165 pixels high 5 rows fit, so with row 0 on top a
    // cursor on row 7 sets the bar to 7 - 5 + 1 = 3, showing rows 3 to 7.
    const int visible = std::max(1, viewport()->height() / RowPitch);
    QScrollBar* bar = verticalScrollBar();
    if (row < bar->value())
        bar->setValue(row);
    else if (row >= bar->value() + visible)
        bar->setValue(row - visible + 1);
}

void CoordTable::openEditor(const QString* initialText)
{
    if (m_readOnly || m_editor || !hasCurrentCell())
        return;
    // The handler may recolour the cell; the editor opens on its colour then.
    Q_EMIT OnEditorOpen(m_column, m_row);
    if (m_readOnly || m_editor || !hasCurrentCell())
        return;
    m_delegate->setPendingText(initialText ? std::optional<QString>(*initialText) : std::nullopt);
    m_editColumn = m_column;
    m_editRow = m_row;
    if (!edit(m_model->index(m_row, m_column), QAbstractItemView::AllEditTriggers, nullptr)) {
        m_delegate->setPendingText(std::nullopt);
        m_editor = nullptr;
        m_editColumn = m_editRow = -1;
    } else if (auto* lineEdit = qobject_cast<QLineEdit*>(m_editor.data()); lineEdit && initialText) {
        // Opened by a click, the editor shows the cell's text selected, so the first key
        // typed replaces it. Opened by a typed character it has nothing left to replace:
        // the character stays with the caret after it, and the next key joins it
        // ("1", "2" is "12"). The view selects an editor's whole text as it opens it.
        lineEdit->end(false);
    }
    viewport()->update();
}

void CoordTable::keyAfterEditing(int key, Qt::KeyboardModifiers modifiers)
{
    // Reports the key without moving the cursor; the delegate calls this once the editor is
    // closed.
    Q_EMIT OnKeyDown(key, modifiers);
}

void CoordTable::commitOpenEditor()
{
    if (QWidget* editor = m_editor.data()) {
        // The commit stores the text through the delegate's setModelData, and the close then
        // clears m_editor. Without an open editor nothing happens, so callers need not check.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void CoordTable::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    const bool leave = hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem;
    if (editor == m_editor) {
        // Cleared before the base class runs, so whatever its focus change triggers already finds
        // the table out of editing.
        m_editor = nullptr;
        m_editColumn = m_editRow = -1;
    }
    // The next and previous hints are replaced because Qt would act on them by moving its own
    // current index and editing another cell.
    QTableView::closeEditor(editor, leave ? QAbstractItemDelegate::NoHint : hint);
    viewport()->update();
    // Tab in an editor hands the keyboard on to the next control, as Tab on the table does.
    if (leave)
        QWidget::focusNextPrevChild(hint == QAbstractItemDelegate::EditNextItem);
}

void CoordTable::navigate(int key)
{
    const int rows = RowCount();
    if (rows == 0)
        return;
    // A cursor without a valid column enters the table at the nearest one, so -1 becomes 0.
    int column = std::clamp(m_column, 0, ColumnCount - 1);
    int row = m_row;
    const int page = std::max(1, viewport()->height() / RowPitch);
    switch (key) {
    case Qt::Key_Up:
        if (m_row <= 0)
            return;
        // A cursor below the table comes back to the last row: from row 9 with 5 rows, Up gives
        // min(8, 4) = 4.
        row = std::min(m_row - 1, rows - 1);
        break;
    case Qt::Key_Down:
        if (m_row >= rows - 1)
            return;
        // From any row above the table, such as -1, Down lands on row 0.
        row = std::max(m_row + 1, 0);
        break;
    case Qt::Key_Home:
        row = 0;
        break;
    case Qt::Key_End:
        row = rows - 1;
        break;
    case Qt::Key_PageUp:
        // With 20 rows and a page of 5, row 12 goes to 7 and row 3 stops at 0. A cursor past the
        // end counts from row 20 and lands on 15.
        row = std::clamp(std::min(m_row, rows) - page, 0, rows - 1);
        break;
    case Qt::Key_PageDown:
        // Without a current row the count starts at -1, so a page of 5 lands on row 4, the last
        // one of the first page.
        row = std::clamp(std::max(m_row, -1) + page, 0, rows - 1);
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // Sideways moves need a real cell to start from, whereas the vertical keys can bring an
        // outside cursor back in.
        if (!hasCurrentCell())
            return;
        column = std::clamp(m_column + (key == Qt::Key_Left ? -1 : 1), 0, ColumnCount - 1);
        break;
    default:
        return;
    }
    MoveCursor(column, row);
}

bool CoordTable::event(QEvent* event)
{
    // The frame: a plain one-pixel line around the table.
    if (event->type() == QEvent::Paint) {
        QPainter p(this);
        const qreal ratio = devicepixels::ratioOf(p);
        devicepixels::fillRing(
            p, devicepixels::area(rect(), ratio), devicepixels::lineWidth(1, ratio), palette().color(QPalette::Dark));
        return true;
    }
    return QTableView::event(event);
}

void CoordTable::keyPressEvent(QKeyEvent* event)
{
    // Keys the editor leaves unused (Up, Down, Page Up ...) travel on to the table; they belong to the editing.
    if (m_editor) {
        event->accept();
        return;
    }
    const int key = event->key();
    // The cursor moves before the signal, so a handler reads the new position. The base class is
    // not called, which keeps Qt's own navigation and keyboard search out.
    navigate(key);
    Q_EMIT OnKeyDown(key, event->modifiers());
    const QString text = event->text();
    // Space and control characters do not open the editor. Any other printable character does, and
    // becomes its first text.
    if (!text.isEmpty() && text.at(0).unicode() > 32 && text.at(0).isPrint())
        openEditor(&text);
    event->accept();
}

// With an input method the typed characters may arrive as committed text instead of key presses.
void CoordTable::inputMethodEvent(QInputMethodEvent* event)
{
    // Empty while the input method is still composing, so nothing opens until text is committed.
    const QString text = event->commitString();
    if (!text.isEmpty() && text.at(0).unicode() > 32 && text.at(0).isPrint())
        openEditor(&text);
    event->accept();
}

void CoordTable::mousePressEvent(QMouseEvent* event)
{
    commitOpenEditor();
    // The base class handler is not called, so the focus policy has to be honoured here.
    if (focusPolicy() & Qt::ClickFocus)
        setFocus(Qt::MouseFocusReason);
    // The old press is forgotten first: a press beside the cells then leaves no button recorded,
    // and its release is ignored.
    m_pressButton = Qt::NoButton;
    m_pressColumn = m_pressRow = -1;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid())
        return;
    MoveCursor(index.column(), index.row());
    m_pressColumn = index.column();
    m_pressRow = index.row();
    m_pressButton = event->button();
}

// Left empty so that dragging does not reach the view's own mouse handling.
void CoordTable::mouseMoveEvent(QMouseEvent*)
{
}

void CoordTable::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_pressButton == Qt::NoButton || event->button() != m_pressButton)
        return;
    // Copied and reset before the signal, so a handler that brings in further mouse events starts
    // from a clean state.
    const int column = m_pressColumn;
    const int row = m_pressRow;
    m_pressButton = Qt::NoButton;
    m_pressColumn = m_pressRow = -1;
    const QModelIndex index = indexAt(event->position().toPoint());
    // A click counts only if it ends in the cell where it began; sliding to another cell cancels
    // it.
    if (!index.isValid() || index.column() != column || index.row() != row)
        return;
    Q_EMIT OnCellClick(column, row);
    // The handler may have moved the cursor, and in that case no editor opens on the cell it moved
    // to.
    if (event->button() == Qt::LeftButton && column == m_column && row == m_row)
        openEditor(nullptr);
}

void CoordTable::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a quick pair is treated like the first, so its release can count as a
    // click again.
    mousePressEvent(event);
}

void CoordTable::focusInEvent(QFocusEvent* event)
{
    // Goes past the item view's handler, which would pick a current index of Qt's own when the
    // focus arrives.
    QAbstractScrollArea::focusInEvent(event);
    // The cursor frame depends on the focus, so the cells are redrawn both when it comes and when
    // it goes.
    viewport()->update();
}

void CoordTable::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void CoordTable::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    // A lower viewport shows fewer rows, which could leave the cursor's row below its edge.
    scrollCursorIntoView();
}

void CoordTable::prepareFaces()
{
    // The header's letters and the rows' numbers, then what a child types.
    prepareFace(tableFont(), QStringLiteral("XY0123456789"));
    // The cells use a larger, bold font, so loading the header's font does not cover their digits.
    prepareFace(cellFont(), QStringLiteral("0123456789"));
}
