// The class table of the statistics pages and dialogs: ZvClassIntervalGrid
// is the grid with in-place editing of chosen columns in an edit box
// (ZvCellEdit, at most 10 characters, the input method off), F2 and Enter
// to edit, Tab and Shift+Tab to commit and go on to the next cell, Escape
// to drop the typing, a digit typed on a cell starting the edit with it,
// the wheel scrolling a row a notch, and with the grow flag a committed
// text in the last row adding a row. After a committed edit the grid
// tells its owner through the edited callback, queued as a posted message
// is, so the owner reads the table once the edit is over.
//
// The class table: a heading row and the columns "以上", "～", "未満" and
// "度数"; one row a class and an empty row at the end for a new class.
#pragma once

#include <QLineEdit>
#include <functional>
#include <vector>

#include "editors/figure/figure_statistics_data.h"
#include "editors/plexa/ui/msflex_grid.h"

class ZvCellEdit : public QLineEdit {
  public:
    explicit ZvCellEdit(QWidget* parent);

  protected:
    void focusOutEvent(QFocusEvent* event) override;
};

class ZvClassIntervalGrid : public ZvMsFlexGrid {
  public:
    // The longest text the edit box takes.
    static constexpr int kMaxEditChars = 10;
    explicit ZvClassIntervalGrid(QWidget* parent = nullptr);

    // 1: the column's cells are edited in place; 0 or missing: not.
    void SetColumnKinds(std::vector<int> kinds) { kinds_ = std::move(kinds); }
    const std::vector<int>& ColumnKinds() const { return kinds_; }
    void SetGrow(bool on) { grow_ = on; }
    // Called (queued) after every committed edit.
    std::function<void()> edited;

    void StartEdit();
    void EndEdit(bool commit);
    bool MoveToNextCell(bool forward);
    bool Editing() const { return active_ != nullptr; }
    ZvCellEdit* EditBox() const { return edit_; }

    // A key before the grid or the edit box acts on it; true when used.
    bool HandleKey(QKeyEvent* event);

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    int KindOf(int col) const;

    bool grow_ = false;
    std::vector<int> kinds_;
    ZvCellEdit* active_ = nullptr;
    int edited_kind_ = 0;
    int edited_col_ = -1;
    int edited_row_ = -1;
    ZvCellEdit* edit_ = nullptr;
};

// ---- the class table on a grid ----

// One heading row, the four columns with their widths (twips), the cells
// centred or right-aligned as the windows lay them out, and the headings.
void zv_setup_class_table(ZvMsFlexGrid& grid, const int widths[4], const int alignments[4],
                          const int fixed_alignments[4]);
// The classes of the rows between the heading and the empty last row:
// columns 0 and 2 the bounds, column 3 the frequency (or "0").
std::vector<ZmClassInterval> zv_read_class_table(const ZvMsFlexGrid& grid, bool with_frequencies);
// The rows of the classes and the empty last row, the current cell and the
// scroll kept where they still exist.
void zv_show_class_table(ZvMsFlexGrid& grid, const std::vector<ZmClassInterval>& classes);
// Whether the current row is a class row (neither the heading nor the
// empty last row); its class index in index.
bool zv_current_class_row(const ZvMsFlexGrid& grid, int& index);
// Asks "階級を削除してもよろしいですか？" and on Yes moves the current class
// row to the end and drops it; true when deleted.
bool zv_delete_class_row(ZvMsFlexGrid& grid);
