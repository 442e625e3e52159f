/*
 * Lays one hidden line edit over the current cell of a flex grid, and fills, reads and trims the
 * class table such a grid shows. Key presses reach HandleKey two ways: through event() while the
 * grid has the focus and through eventFilter() while the box has it. StartEdit remembers the cell
 * and sets active_; EndEdit clears active_, stores the text and queues the owner's callback. The
 * table functions share one layout, in which the last row is kept for new input and is passed over
 * by reading and deleting.
 */
#include "editors/plexa/ui/class_interval_grid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QScrollBar>
#include <QWheelEvent>

#include "editors/plexa/statistics_rules.h"
#include "editors/tools/core/editor_messages.h"

namespace {

QString qt(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

// ---- the edit box ----

ZvCellEdit::ZvCellEdit(QWidget* parent) : QLineEdit(parent) {
    setMaxLength(ZvClassIntervalGrid::kMaxEditChars);
    // Numbers are typed directly, never through the input method.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // The explicit hide keeps the box from appearing together with the grid when the grid is first
    // shown.
    setFrame(false);
    hide();
}

// The focus reason is not looked at, so switching to another window commits too. A focus loss
// caused by EndEdit itself does no harm, because active_ is already null by then.
void ZvCellEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Leaving the box commits the cell, as Enter does.
    if (isVisible())
        if (auto* grid = dynamic_cast<ZvClassIntervalGrid*>(parentWidget())) grid->EndEdit(true);
}

// ---- the grid ----

ZvClassIntervalGrid::ZvClassIntervalGrid(QWidget* parent) : ZvMsFlexGrid(parent) {
    SetFixedCols(0);
    // With Qt's own Tab navigation on, the view would use a Tab that HandleKey declines to move
    // between cells instead of passing the focus on.
    setTabKeyNavigation(false);
    edit_ = new ZvCellEdit(this);
    edit_->installEventFilter(this);
    // The box takes the grid's face, size and style.
    edit_->setFont(font());
}

int ZvClassIntervalGrid::KindOf(int col) const {
    return col >= 0 && col < int(kinds_.size()) ? kinds_[size_t(col)] : 0;
}

// Does nothing while a box is open, on a heading row or in a column whose kind is not 1, so
// callers test active_ afterwards to learn whether a box opened.
void ZvClassIntervalGrid::StartEdit() {
    if (active_) return;
    const int col = GetCol(), row = GetRow();
    const int kind = KindOf(col);
    if (kind != 1 || row < GetFixedRows() || row >= GetRows()) return;
    edit_->setText(GetTextMatrix(row, col));
    edit_->selectAll();
    // The cell is remembered because EndEdit writes back here, wherever the current cell is by
    // then.
    edited_row_ = row;
    edited_col_ = col;
    edited_kind_ = kind;
    const int ppi = PixelsPerInch();
    // Cell positions are in twips, 1440 to the inch. The right and bottom edges are converted as
    // edges, not as sizes, so rounding cannot shift them against the left and top. At 96 pixels an
    // inch the 15 twips added to the top are one pixel: a cell top of 300 gives 315 * 96 / 1440 =
    // 21.
    const int left = GetCellLeft() * ppi / 1440;
    const int top = (GetCellTop() + 15) * ppi / 1440;
    const int right = (GetCellLeft() + GetCellWidth()) * ppi / 1440;
    const int bottom = (GetCellTop() + GetCellHeight()) * ppi / 1440;
    edit_->setGeometry(left, top, std::max(1, right - left), std::max(1, bottom - top));
    active_ = edit_;
    edit_->setEnabled(true);
    edit_->show();
    edit_->raise();
    edit_->setFocus(Qt::OtherFocusReason);
}

// Closes the box; without commit the cell keeps its old text and no callback is queued. A commit
// counts as an edit even when the text is unchanged.
void ZvClassIntervalGrid::EndEdit(bool commit) {
    if (!active_) return;
    const QString text = edited_kind_ == 1 ? active_->text() : QString();
    // Cleared before the box is hidden: hiding it can raise a focus-out, which calls EndEdit(true)
    // again. That nested call must find no edit, or Escape would commit the text.
    active_ = nullptr;
    edit_->hide();
    if (!commit) {
        setFocus(Qt::OtherFocusReason);
        return;
    }
    SetTextMatrix(edited_row_, edited_col_, text);
    // The row is added before the caller goes on, so Tab from the last column of the last row can
    // move into it. With 3 rows, a text committed in row 2 makes 4 rows, and Tab from column 3
    // lands on row 3, column 0.
    if (grow_ && !text.isEmpty() && edited_row_ >= GetRows() - 1) SetRows(GetRows() + 1);
    setFocus(Qt::OtherFocusReason);
    // Queued with the grid as context, so the call is dropped if the grid is destroyed first. The
    // callback is tested when it runs, not when it is queued.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (edited) edited();
        },
        Qt::QueuedConnection);
}

// Goes through columns, then rows, stopping at both ends without wrapping round; false means the
// current cell has not moved. It does not skip columns that cannot be edited: StartEdit then
// simply opens nothing there.
bool ZvClassIntervalGrid::MoveToNextCell(bool forward) {
    const int row = GetRow(), col = GetCol(), rows = GetRows(), cols = GetCols();
    int r = row, c = col;
    if (forward) {
        if (col + 1 < cols) c = col + 1;
        else if (row + 1 < rows) r = row + 1, c = 0;
    } else {
        if (col > 0) c = col - 1;
        else if (row - 1 > 0) r = row - 1, c = cols - 1;
    }
    if (r == row && c == col) return false;
    if (r < GetFixedRows()) return false;
    SetRow(r);
    SetCol(c);
    // The model has no heading rows or fixed columns, so grid row 1 under one heading row is model
    // row 0.
    scrollTo(model()->index(r - GetFixedRows(), c - GetFixedCols()));
    return true;
}

bool ZvClassIntervalGrid::HandleKey(QKeyEvent* e) {
    const int key = e->key();
    const bool backtab = key == Qt::Key_Backtab || (key == Qt::Key_Tab && (e->modifiers() & Qt::ShiftModifier));
    if (active_) {
        switch (key) {
            case Qt::Key_F2: return true;
            case Qt::Key_Return:
            case Qt::Key_Enter: EndEdit(true); return true;
            case Qt::Key_Escape: EndEdit(false); return true;
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
                // The commit comes first, since it stores the text and may add the row that the
                // move then goes to.
                EndEdit(true);
                if (MoveToNextCell(!backtab)) StartEdit();
                return true;
            default: return false;
        }
    }
    switch (key) {
        case Qt::Key_F2:
            StartEdit();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: StartEdit(); return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // At either end of the table the key is reported as unused and goes on to the base
            // class.
            if (!MoveToNextCell(!backtab)) return false;
            StartEdit();
            return true;
        default: break;
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9 && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        StartEdit();
        // On a cell that cannot be edited the digit is still swallowed.
        if (!active_) return true;
        // The digit becomes the box's first character.
        edit_->clear();
        // Posted, so the box handles the digit after this key press is finished, as ordinary
        // typing with its length limit. It passes eventFilter, where HandleKey declines it because
        // an edit is open. Qt deletes the posted event.
        QApplication::postEvent(edit_, new QKeyEvent(QEvent::KeyPress, key, e->modifiers(), e->text()));
        return true;
    }
    return false;
}

// Keys are taken here rather than in keyPressEvent because QWidget::event would already have used
// Tab to move the focus.
bool ZvClassIntervalGrid::event(QEvent* e) {
    if (e->type() == QEvent::KeyPress && HandleKey(static_cast<QKeyEvent*>(e))) return true;
    return ZvMsFlexGrid::event(e);
}

bool ZvClassIntervalGrid::eventFilter(QObject* watched, QEvent* e) {
    if (watched == edit_ && e->type() == QEvent::KeyPress && active_) {
        if (HandleKey(static_cast<QKeyEvent*>(e))) return true;
    }
    return ZvMsFlexGrid::eventFilter(watched, e);
}

void ZvClassIntervalGrid::mousePressEvent(QMouseEvent* e) {
    // Committed before the base class handles the press, which may change the current cell.
    if (active_) EndEdit(true);
    ZvMsFlexGrid::mousePressEvent(e);
}

void ZvClassIntervalGrid::mouseDoubleClickEvent(QMouseEvent* e) {
    if (active_) {
        EndEdit(true);
        return;
    }
    ZvMsFlexGrid::mouseDoubleClickEvent(e);
    // Read after the base class has handled the click, so the test is on the cell that is current
    // by then.
    if (KindOf(GetCol()) != 0 && GetRow() >= GetFixedRows()) StartEdit();
}

void ZvClassIntervalGrid::wheelEvent(QWheelEvent* e) {
    // The box is placed only when it opens, so scrolling under it would leave it over another
    // cell.
    if (active_) return;
    const int notches = e->angleDelta().y() / 120;
    if (notches == 0) return;
    // A turn towards the teacher goes on down the table.
    const int top = std::max(GetFixedRows(), GetTopRow() - notches);
    // Kept between the first row under the heading and the last row. A delta of -240 is -2 notches
    // and takes top row 3 to 5.
    SetTopRow(std::min(top, GetRows() - 1));
    e->accept();
}

void ZvClassIntervalGrid::changeEvent(QEvent* e) {
    if (e->type() == QEvent::EnabledChange) {
        const QColor c = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
        // Red goes in the low byte and blue in the third, so pure red becomes 0x0000FF.
        const gdi_color word = gdi_color(c.red() | (c.green() << 8) | (c.blue() << 16));
        SetForeColor(word);
        SetForeColorFixed(word);
    }
    ZvMsFlexGrid::changeEvent(e);
}

void ZvClassIntervalGrid::focusOutEvent(QFocusEvent* e) {
    ZvMsFlexGrid::focusOutEvent(e);
}

// ---- the class table ----

void zv_setup_class_table(ZvMsFlexGrid& grid, const int widths[4], const int alignments[4],
                          const int fixed_alignments[4]) {
    grid.SetFixedCols(0);
    grid.SetFixedRows(1);
    grid.SetCols(4);
    // The heading and the empty input row, so a table just set up reads back as no classes.
    grid.SetRows(2);
    for (int c = 0; c < 4; ++c) {
        grid.SetColWidth(c, widths[c]);
        grid.SetColAlignment(c, alignments[c]);
        grid.SetFixedAlignment(c, fixed_alignments[c]);
    }
    grid.SetTextMatrix(0, 0, qt("以上"));
    grid.SetTextMatrix(0, 1, QString());
    grid.SetTextMatrix(0, 2, qt("未満"));
    grid.SetTextMatrix(0, 3, qt("度数"));
}

std::vector<ZmClassInterval> zv_read_class_table(const ZvMsFlexGrid& grid, bool with_frequencies) {
    std::vector<ZmClassInterval> out;
    // The last row is left out whatever it holds: with 4 rows and one heading, rows 1 and 2 are
    // read.
    for (int r = grid.GetFixedRows(); r < grid.GetRows() - 1; ++r) {
        ZmClassInterval c;
        c.lower = ZpObservedValue(grid.GetTextMatrix(r, 0).toStdString());
        c.upper = ZpObservedValue(grid.GetTextMatrix(r, 2).toStdString());
        c.frequency = ZpObservedValue(with_frequencies ? grid.GetTextMatrix(r, 3).toStdString() : std::string("0"));
        out.push_back(c);
    }
    return out;
}

void zv_show_class_table(ZvMsFlexGrid& grid, const std::vector<ZmClassInterval>& classes) {
    const int top = grid.GetTopRow(), row = grid.GetRow(), col = grid.GetCol();
    grid.SetRedraw(false);
    const int fixed = grid.GetFixedRows();
    // Two classes under one heading row give 4 rows: the classes in rows 1 and 2, and row 3 for
    // input.
    grid.SetRows(fixed + int(classes.size()) + 1);
    for (size_t i = 0; i < classes.size(); ++i) {
        const int r = fixed + int(i);
        grid.SetTextMatrix(r, 0, qt(classes[i].lower.GetText()));
        grid.SetTextMatrix(r, 1, qt("～"));
        grid.SetTextMatrix(r, 2, qt(classes[i].upper.GetText()));
        grid.SetTextMatrix(r, 3, qt(classes[i].frequency.GetText()));
    }
    const int last = grid.GetRows() - 1;
    // The last row may have held a class before the table shrank, so its old text has to be wiped.
    for (int c = 0; c < 4; ++c)
        grid.SetTextMatrix(last, c, QString());
    grid.SetRedraw(true);
    if (row < grid.GetRows() && col < grid.GetCols()) {
        grid.SetRow(row);
        grid.SetCol(col);
    }
    if (top < grid.GetRows()) grid.SetTopRow(top);
}

bool zv_current_class_row(const ZvMsFlexGrid& grid, int& index) {
    const int r = grid.GetRow();
    // Set even when the result is false: on the heading row it is -1, so use it only after true.
    index = r - grid.GetFixedRows();
    return r >= grid.GetFixedRows() && r < grid.GetRows() - 1;
}

bool zv_delete_class_row(ZvMsFlexGrid& grid) {
    int index = 0;
    if (!zv_current_class_row(grid, index)) return false;
    if (zv_show_message(kZvMsgDeleteClass, ZV_MB_YESNO) != ZV_ID_YES) return false;
    grid.SetRedraw(false);
    const int r = grid.GetRow();
    // Each row below moves up one, which carries the current row to the end. With 5 rows and row 2
    // current, rows 3 and 4 become 2 and 3, the input row stays last among those kept, and SetRows
    // drops row 4.
    for (int k = r + 1; k < grid.GetRows(); ++k)
        grid.SetRowPosition(k, k - 1);
    grid.SetRows(grid.GetRows() - 1);
    grid.SetRedraw(true);
    return true;
}
