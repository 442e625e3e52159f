/*
 * Shows the rows of grid_ in a table and lets the user edit, step, insert, move and delete them.
 * grid_ holds the real state: commands and keys change it through the rule functions, Refresh then
 * copies it into the items, and changed tells the listeners. The delegate paints the cells, judges
 * typed characters before the line edit gets them and stores finished edits in grid_ instead of
 * the item model. refreshing_ keeps current_moved from writing table signals back into grid_ while
 * the table itself is being updated.
 */
#include "main/settings/ui/answer_column_grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>

#include "main/settings/ui/settings_controls.h"

namespace {

constexpr int kColumnWidths[kAnswerGridColumns] = {26, 50, 46, 62};
const char* const kHeadings[kAnswerGridColumns] = {"No", "大問", "小問数", "小問数/行"};
constexpr int kSpinWidth = 11;
// A double click this soon after a spin step belongs to the arrows.
constexpr qint64 kSpinDoubleClickMs = 500;

bool spin_column(int column) {
    return column == COL_COUNT || column == COL_PER_ROW;
}

}  // namespace

// The cells' drawing (the current row white on blue, its current cell
// black on white inside a green frame, the spin arrows of the count
// cells), the edits' keystroke filter and the arrows' presses.
class spin_cell_delegate : public QStyledItemDelegate {
  public:
    explicit spin_cell_delegate(CSolutionColGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const answer_column_grid& g = grid_->grid_;
        const int row = index.row(), column = index.column();
        // The highlight follows the current cell in grid_, not the view's selection in
        // option.state.
        const bool current_row = row == g.current_row, current_cell = current_row && column == g.current_column;
        const QRect r = option.rect;
        p->save();
        p->fillRect(r, current_row && !current_cell ? QColor(0, 0, 255) : QColor(255, 255, 255));
        p->setPen(current_row && !current_cell ? QColor(255, 255, 255) : QColor(0, 0, 0));
        QRect text = r.adjusted(3, 0, -3, 0);
        if (spin_column(column)) text.setRight(text.right() - kSpinWidth);
        p->drawText(text, (column == COL_LABEL ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
                    index.data().toString());
        if (spin_column(column)) {
            for (int d : {+1, -1}) {
                // Drawing and editorEvent share spin_rect, so a press hits the arrow where it is
                // drawn.
                const QRect a = grid_->spin_rect(row, column, d);
                p->fillRect(a, QColor(224, 224, 224));
                p->setPen(QColor(64, 64, 64));
                const int cx = a.center().x(), top = a.top() + 1, bottom = a.bottom() - 1;
                const QPolygon tri = d > 0 ? QPolygon({QPoint(cx, top), QPoint(cx - 3, bottom), QPoint(cx + 3, bottom)})
                                           : QPolygon({QPoint(cx - 3, top), QPoint(cx + 3, top), QPoint(cx, bottom)});
                p->setBrush(QColor(64, 64, 64));
                p->drawPolygon(tri);
            }
        }
        if (current_cell) {
            p->setBrush(Qt::NoBrush);
            p->setPen(QPen(QColor(0, 255, 0), 1));
            p->drawRect(r.adjusted(0, 0, -1, -1));
            p->drawRect(r.adjusted(1, 1, -2, -2));
        }
        p->restore();
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        // eventFilter gets only the edit, so the cell's position travels with it as properties.
        edit->setProperty("row", index.row());
        edit->setProperty("column", index.column());
        edit->installEventFilter(const_cast<spin_cell_delegate*>(this));
        return edit;
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        auto* edit = static_cast<QLineEdit*>(editor);
        answer_column_grid& g = grid_->grid_;
        const std::u16string text = wtext(edit->text());
        EditFinished(g, index.column(), text, false);
        SetCellValue(g, index.row(), index.column(), text);
        // Refresh waits for the event loop, since the view is still handling the end of this edit.
        // With grid_ as context the call is dropped if the grid is destroyed first.
        QTimer::singleShot(0, grid_, [grid = grid_] {
            grid->Refresh();
            emit grid->changed();
        });
    }

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        if (event->type() == QEvent::MouseButtonPress && spin_column(index.column())) {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            // A press on an arrow steps the value and ends here; true keeps the base class from
            // handling it too.
            for (int d : {+1, -1})
                if (grid_->spin_rect(index.row(), index.column(), d).contains(at)) {
                    grid_->Spin(index.row(), index.column(), d);
                    return true;
                }
        }
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (edit && event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const QString t = key->text();
            // False hands both keys to the line edit without asking VerifyKey.
            if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) return false;
            if (t.size() == 1 && t[0].isPrint()) {
                const int row = edit->property("row").toInt(), column = edit->property("column").toInt();
                const int before = int(grid_->grid_.rows.size());
                // The character will replace the selection, or go in at the cursor with length 0.
                // With the 2 of "12" selected, start is 1 and length is 1.
                const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
                const int length = edit->hasSelectedText() ? int(edit->selectedText().size()) : 0;
                // True drops the key, so a refused character does not enter the edit.
                if (!VerifyKey(grid_->grid_, row, column, t[0].unicode(), wtext(edit->text()), start, length))
                    return true;
                if (int(grid_->grid_.rows.size()) != before) {
                    // The trailing row became real: its other cells and
                    // the new trailing row show, the edit goes on.
                    grid_->refreshing_ = true;
                    grid_->setRowCount(int(grid_->grid_.rows.size()));
                    // The edited column is skipped, in the new row too, while the open edit holds
                    // the text; the Refresh after setModelData fills that column.
                    for (int c = 0; c < kAnswerGridColumns; ++c)
                        if (c != column)
                            for (int r = row; r < grid_->rowCount(); ++r) {
                                QTableWidgetItem* item = grid_->item(r, c);
                                if (!item) grid_->setItem(r, c, item = new QTableWidgetItem);
                                item->setText(qtext(grid_->grid_.rows[std::size_t(r)].cell(c)));
                            }
                    grid_->refreshing_ = false;
                    emit grid_->changed();
                }
            }
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }

  private:
    CSolutionColGrid* grid_;
};

CSolutionColGrid::CSolutionColGrid(QWidget* parent) : QTableWidget(parent) {
    setObjectName("1647");
    setColumnCount(kAnswerGridColumns);
    QFont heading("MS Shell Dlg");
    heading.setPointSizeF(8.5);
    for (int c = 0; c < kAnswerGridColumns; ++c) {
        auto* h = new QTableWidgetItem(kHeadings[c]);
        h->setFont(heading);
        setHorizontalHeaderItem(c, h);
        setColumnWidth(c, kColumnWidths[c]);
    }
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed |
                    QAbstractItemView::EditKeyPressed);
    setItemDelegate(new spin_cell_delegate(this));
    setTabKeyNavigation(false);
    connect(this, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int, int) { current_moved(row, column); });
    ResetRows();
}

// Makes the table equal to grid_. Changing the row count or the current cell can raise
// currentCellChanged; without refreshing_, current_moved would overwrite the current cell in grid_
// before it is used below, and emit changed once more.
void CSolutionColGrid::Refresh() {
    refreshing_ = true;
    setRowCount(int(grid_.rows.size()));
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < kAnswerGridColumns; ++c) {
            QTableWidgetItem* it = item(r, c);
            if (!it) setItem(r, c, it = new QTableWidgetItem);
            it->setText(qtext(grid_.rows[std::size_t(r)].cell(c)));
            // The number column is not for typing, so its items lose the editable flag and no
            // trigger opens an edit there.
            if (c == COL_NUMBER) it->setFlags(it->flags() & ~Qt::ItemIsEditable);
        }
    if (grid_.current_row >= 0 && grid_.current_row < rowCount()) setCurrentCell(grid_.current_row, grid_.current_column);
    refreshing_ = false;
    viewport()->update();
}

void CSolutionColGrid::current_moved(int row, int column) {
    // A negative row means the table has no current cell; grid_ then keeps its last one.
    if (refreshing_ || row < 0) return;
    grid_.current_row = row;
    grid_.current_column = column;
    viewport()->update();
    emit changed();
}

// A null record leaves the grid as it is. The `::` picks the rule function, since the plain name
// would find this method.
void CSolutionColGrid::FillFromRecord(const PrintRecord* record) {
    if (!record) return;
    ::FillFromRecord(grid_, record);
    Refresh();
    emit changed();
}

void CSolutionColGrid::StoreToRecord(PrintRecord* record) const {
    ::StoreToRecord(grid_, record);
}

int CSolutionColGrid::Validate(const settings_ui& ui) {
    return ::Validate(grid_, ui);
}

// Passes no row: the rule function finds its place from grid_ alone, and Refresh then sets the
// table's current cell from grid_. MoveRowUp, MoveRowDown and DeleteRow work the same way.
void CSolutionColGrid::InsertRow() {
    ::InsertRow(grid_);
    Refresh();
    emit changed();
}

void CSolutionColGrid::MoveRowUp() {
    ::MoveRowUp(grid_);
    Refresh();
    emit changed();
}

void CSolutionColGrid::MoveRowDown() {
    ::MoveRowDown(grid_);
    Refresh();
    emit changed();
}

void CSolutionColGrid::DeleteRow() {
    DeleteCurrentRow(grid_);
    Refresh();
    emit changed();
}

void CSolutionColGrid::ResetRows() {
    ResetGrid(grid_);
    Refresh();
    emit changed();
}

void CSolutionColGrid::Spin(int row, int column, int direction) {
    SpinStep(grid_, row, column, direction);
    // One timer for each arrow column, not for each row; spun_recently reads it back.
    last_spin_[column == COL_COUNT ? 0 : 1].start();
    Refresh();
    emit changed();
}

QRect CSolutionColGrid::spin_rect(int row, int column, int direction) const {
    const QRect cell = visualRect(model()->index(row, column));
    // The lower arrow takes the odd pixel: a height of 21 gives 10 above and 11 below. QRect's
    // right is the last pixel inside, hence the + 1: with a right of 45 the arrows span 35 to 45.
    const int half = cell.height() / 2;
    return direction > 0 ? QRect(cell.right() - kSpinWidth + 1, cell.top(), kSpinWidth, half)
                         : QRect(cell.right() - kSpinWidth + 1, cell.top() + half, kSpinWidth, cell.height() - half);
}

bool CSolutionColGrid::spun_recently(int column) const {
    // A timer that was not started yet is invalid, so a double click before the first step counts
    // as not recent.
    const QElapsedTimer& t = last_spin_[column == COL_COUNT ? 0 : 1];
    return t.isValid() && t.elapsed() < kSpinDoubleClickMs;
}

void CSolutionColGrid::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        // The move is made in grid_ and Refresh carries it to the table, so the table's own key
        // handling is left out. Backtab or Shift passes true.
        MoveByKey(grid_, event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier));
        Refresh();
        emit changed();
        return;
    }
    if (event->key() == Qt::Key_Escape) return;
    const QString t = event->text();
    // A printable key in the number column would otherwise reach the view's keyboard search, which
    // can move the current cell.
    if (t.size() == 1 && t[0].isPrint() && grid_.current_column == COL_NUMBER) return;
    QTableWidget::keyPressEvent(event);
}

void CSolutionColGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex at = indexAt(event->position().toPoint());
    if (!at.isValid() || at.column() == COL_NUMBER) return;
    // The second of two quick arrow clicks arrives as a double click; without this test it would
    // open an edit in the cell.
    if (spin_column(at.column()) && spun_recently(at.column())) return;
    QTableWidget::mouseDoubleClickEvent(event);
}
