/*
 * Makes a QTableWidget answer to grid coordinates in which headings are counted, although the
 * toolkit keeps them in separate headers. Methods subtract fixed_rows_ and fixed_cols_ on the way
 * in and add them on the way out, while Cell turns a grid position into a header item or a table
 * item, made on demand. row_ and col_ hold the current cell; they follow the table through a
 * signal but may also point into the headings. Alignments and the fixed colour are stored here
 * because items made later need them. Changes of the counts go through SetRows or SetCols, which
 * clamp the current cell and complete the headings.
 */
#include "editors/plexa/ui/msflex_grid.h"

#include <QHeaderView>
#include <QScrollBar>
#include <algorithm>

namespace {

// Red is the lowest byte: 0x000000FF gives QColor(255, 0, 0), and 0x00FF0000 gives pure blue.
QColor msflex_grid_colour_of(gdi_color c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// The group of three gives the side and the remainder by 3 the height: 5 lies in 3-5, so it is
// centred, and 5 % 3 = 2 puts it at the bottom. Any code outside 0-8 ends as left, vertically
// centred.
Qt::Alignment alignment_of(int code) {
    static const Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    if (code < 0 || code > 8) return Qt::AlignLeft | Qt::AlignVCenter;  // general
    const Qt::Alignment horizontal = code < 3 ? Qt::AlignLeft : code < 6 ? Qt::AlignHCenter : Qt::AlignRight;
    return horizontal | vertical[code % 3];
}

}  // namespace

ZvMsFlexGrid::ZvMsFlexGrid(QWidget* parent) : QTableWidget(parent) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // With per-item scrolling a scroll bar's value is a row or column index, which SetTopRow and
    // SetLeftCol rely on.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
    // Must come before SetRows and SetCols, which already make heading items in this colour.
    fixed_colour_ = palette().color(QPalette::WindowText);
    SetRows(2);
    SetCols(2);
    connect(this, &QTableWidget::currentCellChanged, this, [this](int r, int c, int, int) {
        // An index of -1 means that the table has no current cell; the last known row or column is
        // then kept.
        if (r >= 0) row_ = r + fixed_rows_;
        if (c >= 0) col_ = c + fixed_cols_;
    });
}

int ZvMsFlexGrid::PixelsPerInch() const {
    const int dpi = logicalDpiX();
    return dpi > 0 ? dpi : 96;
}

// Adds half a divisor to round: at 96 pixels per inch, 10 pixels give (14400 + 48) / 96 = 150
// twips, and SetColWidth turns 150 twips back into 10 pixels.
int ZvMsFlexGrid::ToTwips(int pixels) const {
    return int((int64_t(pixels) * 1440 + PixelsPerInch() / 2) / PixelsPerInch());
}

int ZvMsFlexGrid::GetRows() const {
    return rowCount() + fixed_rows_;
}

void ZvMsFlexGrid::SetRows(int rows) {
    // The count cannot fall below the heading row, so the table's own row count never becomes
    // negative.
    rows = std::max(rows, fixed_rows_);
    setRowCount(rows - fixed_rows_);
    // A current row past the new end moves to the last row: with 5 rows, 7 becomes 4. If only the
    // heading is left, the limit is fixed_rows_ rather than a heading position.
    row_ = std::min(row_, std::max(fixed_rows_, rows - 1));
    EnsureHeadings();
}

int ZvMsFlexGrid::GetCols() const {
    return columnCount() + fixed_cols_;
}

void ZvMsFlexGrid::SetCols(int cols) {
    cols = std::max(cols, fixed_cols_);
    setColumnCount(cols - fixed_cols_);
    col_ = std::min(col_, std::max(fixed_cols_, cols - 1));
    EnsureHeadings();
}

// Cell is called only for its making: a heading that exists keeps its text, and a missing one
// becomes an empty item.
void ZvMsFlexGrid::EnsureHeadings() {
    // A fixed cell without text shows nothing (not the toolkit's numbers).
    if (fixed_rows_)
        for (int c = 0; c < columnCount(); ++c)
            Cell(0, c + fixed_cols_, true);
    if (fixed_cols_)
        for (int r = 0; r < rowCount(); ++r)
            Cell(r + fixed_rows_, 0, true);
}

void ZvMsFlexGrid::SetFixedRows(int rows) {
    rows = std::clamp(rows, 0, 1);
    if (rows == fixed_rows_) return;
    // The total includes the heading, so it must be read before fixed_rows_ changes. With 5 rows
    // of which one is fixed, the table holds 4; dropping the heading inserts one, and the grid
    // still has 5.
    const int total = GetRows();
    if (rows == 1) {
        // The first row becomes the heading.
        for (int c = 0; c < columnCount(); ++c) {
            // Taking the item hands its ownership over; left in place, it would be deleted by
            // removeRow below.
            QTableWidgetItem* cell = takeItem(0, c);
            setHorizontalHeaderItem(c, cell ? cell : new QTableWidgetItem);
        }
        removeRow(0);
    } else {
        insertRow(0);
        for (int c = 0; c < columnCount(); ++c)
            if (QTableWidgetItem* head = takeHorizontalHeaderItem(c)) setItem(0, c, head);
    }
    // Has to be set before SetRows, which subtracts it from the total and uses it to decide
    // whether headings are needed.
    fixed_rows_ = rows;
    horizontalHeader()->setVisible(rows == 1);
    SetRows(total);
}

// The same exchange as in SetFixedRows, between column 0 and the vertical header.
void ZvMsFlexGrid::SetFixedCols(int cols) {
    cols = std::clamp(cols, 0, 1);
    if (cols == fixed_cols_) return;
    const int total = GetCols();
    if (cols == 1) {
        for (int r = 0; r < rowCount(); ++r) {
            QTableWidgetItem* cell = takeItem(r, 0);
            setVerticalHeaderItem(r, cell ? cell : new QTableWidgetItem);
        }
        removeColumn(0);
    } else {
        insertColumn(0);
        for (int r = 0; r < rowCount(); ++r)
            if (QTableWidgetItem* head = takeVerticalHeaderItem(r)) setItem(r, 0, head);
    }
    fixed_cols_ = cols;
    verticalHeader()->setVisible(cols == 1);
    SetCols(total);
}

// Returns null for a position outside the grid, for the corner, and for a cell not yet made when
// make is false. The table owns the items it returns, so callers must not delete them.
QTableWidgetItem* ZvMsFlexGrid::Cell(int row, int col, bool make) const {
    auto* self = const_cast<ZvMsFlexGrid*>(this);
    if (row < 0 || col < 0 || row >= GetRows() || col >= GetCols()) return nullptr;
    const bool fixed_row = row < fixed_rows_, fixed_col = col < fixed_cols_;
    if (fixed_row && fixed_col) return nullptr;  // the corner is no cell here
    QTableWidgetItem* item = nullptr;
    if (fixed_row) {
        item = horizontalHeaderItem(col - fixed_cols_);
        if (!item && make) {
            item = new QTableWidgetItem;
            ApplyFixedColour(item);
            // Alignments are keyed by grid column, with the fixed one counted, so the lookup uses
            // col and not the table's index.
            auto a = fixed_alignments_.find(col);
            if (a != fixed_alignments_.end()) ApplyAlignment(item, a->second);
            self->setHorizontalHeaderItem(col - fixed_cols_, item);
        }
    } else if (fixed_col) {
        item = verticalHeaderItem(row - fixed_rows_);
        if (!item && make) {
            item = new QTableWidgetItem;
            ApplyFixedColour(item);
            auto a = fixed_alignments_.find(col);
            if (a != fixed_alignments_.end()) ApplyAlignment(item, a->second);
            self->setVerticalHeaderItem(row - fixed_rows_, item);
        }
    } else {
        // Called through self because the local variable item hides the member function of that
        // name.
        item = self->item(row - fixed_rows_, col - fixed_cols_);
        if (!item && make) {
            item = new QTableWidgetItem;
            auto a = alignments_.find(col);
            if (a != alignments_.end()) ApplyAlignment(item, a->second);
            self->setItem(row - fixed_rows_, col - fixed_cols_, item);
        }
    }
    return item;
}

QString ZvMsFlexGrid::GetTextMatrix(int row, int col) const {
    const QTableWidgetItem* item = Cell(row, col, false);
    return item ? item->text() : QString();
}

// Text for the corner or for a position outside the grid is dropped silently.
void ZvMsFlexGrid::SetTextMatrix(int row, int col, const QString& text) {
    if (QTableWidgetItem* item = Cell(row, col, true)) item->setText(text);
}

void ZvMsFlexGrid::SetRowPosition(int row, int position) {
    if (row < fixed_rows_ || position < fixed_rows_ || row >= GetRows() || position >= GetRows() ||
        row == position)
        return;
    // Removing first and then inserting at the target works in both directions: moving b in a b c
    // d from 1 to 3 leaves a c d and gives a c d b, and moving d from 3 to 1 gives a d b c.
    const int from = row - fixed_rows_, to = position - fixed_rows_;
    // The items are held here without an owner until setItem gives them back; an empty cell is
    // held as null and skipped.
    std::vector<QTableWidgetItem*> moved;
    for (int c = 0; c < columnCount(); ++c)
        moved.push_back(takeItem(from, c));
    QTableWidgetItem* head = fixed_cols_ ? takeVerticalHeaderItem(from) : nullptr;
    removeRow(from);
    insertRow(to);
    for (int c = 0; c < columnCount(); ++c)
        if (moved[size_t(c)]) setItem(to, c, moved[size_t(c)]);
    if (head) setVerticalHeaderItem(to, head);
}

int ZvMsFlexGrid::GetTopRow() const {
    // rowAt gives -1 when no row lies at the top edge, as in an empty table; the first scrolling
    // row is then reported.
    const int r = rowAt(0);
    return (r < 0 ? 0 : r) + fixed_rows_;
}

void ZvMsFlexGrid::SetTopRow(int row) {
    if (row < fixed_rows_ || row >= GetRows()) return;
    // The scroll bar limits the value to its range, so a row near the end may come into view
    // without reaching the top.
    verticalScrollBar()->setValue(row - fixed_rows_);
}

int ZvMsFlexGrid::GetLeftCol() const {
    const int c = columnAt(0);
    return (c < 0 ? 0 : c) + fixed_cols_;
}

void ZvMsFlexGrid::SetLeftCol(int col) {
    if (col < fixed_cols_ || col >= GetCols()) return;
    horizontalScrollBar()->setValue(col - fixed_cols_);
}

void ZvMsFlexGrid::SetRow(int row) {
    if (row < 0 || row >= GetRows()) return;
    row_ = row;
    // The table has no current cell in its headings, so a position there is kept in row_ and col_
    // alone. Otherwise the signal connected in the constructor writes the same values back.
    if (row >= fixed_rows_ && col_ >= fixed_cols_) setCurrentCell(row - fixed_rows_, col_ - fixed_cols_);
}

void ZvMsFlexGrid::SetCol(int col) {
    if (col < 0 || col >= GetCols()) return;
    col_ = col;
    if (col >= fixed_cols_ && row_ >= fixed_rows_) setCurrentCell(row_ - fixed_rows_, col - fixed_cols_);
}

QRect ZvMsFlexGrid::CellRect(int row, int col) const {
    // In the grid's own coordinates: the viewport lies below the heading
    // row and right of the fixed column.
    const QPoint origin = viewport()->geometry().topLeft();
    int x, w, y, h;
    if (col < fixed_cols_) {
        x = verticalHeader()->geometry().left();
        w = verticalHeader()->width();
    } else {
        x = origin.x() + columnViewportPosition(col - fixed_cols_);
        w = columnWidth(col - fixed_cols_);
    }
    if (row < fixed_rows_) {
        y = horizontalHeader()->geometry().top();
        h = horizontalHeader()->height();
    } else {
        y = origin.y() + rowViewportPosition(row - fixed_rows_);
        h = rowHeight(row - fixed_rows_);
    }
    return {x, y, w, h};
}

int ZvMsFlexGrid::GetCellLeft() const {
    return ToTwips(CellRect(row_, col_).left());
}

int ZvMsFlexGrid::GetCellTop() const {
    return ToTwips(CellRect(row_, col_).top());
}

int ZvMsFlexGrid::GetCellWidth() const {
    return ToTwips(CellRect(row_, col_).width());
}

int ZvMsFlexGrid::GetCellHeight() const {
    return ToTwips(CellRect(row_, col_).height());
}

bool ZvMsFlexGrid::GetRowIsVisible(int row) const {
    if (row < 0 || row >= GetRows()) return false;
    if (row < fixed_rows_) return true;
    // Only the top edge counts: in a viewport 100 pixels high, a row starting at 90 is visible
    // though cut off, while one starting at -10 or 120 is not.
    const int top = rowViewportPosition(row - fixed_rows_);
    return top >= 0 && top < viewport()->height();
}

bool ZvMsFlexGrid::GetColIsVisible(int col) const {
    if (col < 0 || col >= GetCols()) return false;
    if (col < fixed_cols_) return true;
    const int left = columnViewportPosition(col - fixed_cols_);
    return left >= 0 && left < viewport()->width();
}

void ZvMsFlexGrid::SetColWidth(int col, int twips) {
    // Negative widths count as 0. The 720 is half of 1440 and rounds to the nearest pixel.
    const int px = int((int64_t(std::max(0, twips)) * PixelsPerInch() + 720) / 1440);
    if (col < 0 || col >= GetCols()) return;
    if (col < fixed_cols_) verticalHeader()->setFixedWidth(px);
    else setColumnWidth(col - fixed_cols_, px);
}

int ZvMsFlexGrid::GetColWidth(int col) const {
    if (col < 0 || col >= GetCols()) return 0;
    return ToTwips(col < fixed_cols_ ? verticalHeader()->width() : columnWidth(col - fixed_cols_));
}

void ZvMsFlexGrid::ApplyAlignment(QTableWidgetItem* item, int code) const {
    item->setTextAlignment(alignment_of(code));
}

void ZvMsFlexGrid::ApplyFixedColour(QTableWidgetItem* item) const {
    item->setForeground(fixed_colour_);
}

void ZvMsFlexGrid::SetColAlignment(int col, int code) {
    if (col < fixed_cols_ || col >= GetCols()) return;
    // Stored as well as applied, because cells without an item yet get their alignment only when
    // Cell makes them.
    alignments_[col] = code;
    for (int r = 0; r < rowCount(); ++r)
        if (QTableWidgetItem* it = item(r, col - fixed_cols_)) ApplyAlignment(it, code);
}

void ZvMsFlexGrid::SetFixedAlignment(int col, int code) {
    if (col < 0 || col >= GetCols()) return;
    fixed_alignments_[col] = code;
    if (fixed_rows_ && col >= fixed_cols_)
        if (QTableWidgetItem* it = horizontalHeaderItem(col - fixed_cols_)) ApplyAlignment(it, code);
}

void ZvMsFlexGrid::SetForeColor(gdi_color colour) {
    QPalette pal = palette();
    // Items that Cell makes for ordinary cells carry no colour of their own, so the palette's text
    // colour reaches them without a loop.
    pal.setColor(QPalette::Text, msflex_grid_colour_of(colour));
    setPalette(pal);
}

void ZvMsFlexGrid::SetForeColorFixed(gdi_color colour) {
    fixed_colour_ = msflex_grid_colour_of(colour);
    for (int c = 0; c < columnCount(); ++c)
        if (QTableWidgetItem* it = horizontalHeaderItem(c)) ApplyFixedColour(it);
    for (int r = 0; r < rowCount(); ++r)
        if (QTableWidgetItem* it = verticalHeaderItem(r)) ApplyFixedColour(it);
}

void ZvMsFlexGrid::SetRedraw(bool on) {
    redraw_ = on;
    // Nothing is painted while updates are off; changes made meanwhile appear with the repaint
    // when they are turned on again.
    setUpdatesEnabled(on);
    if (on) viewport()->update();
}
