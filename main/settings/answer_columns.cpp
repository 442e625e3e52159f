/*
 * Edits the answer columns of one print as a grid of text cells, filled from a print record and
 * written back to it. The last row is normally an empty trailing row for new input: typing or
 * stepping in it turns it into a real row and adds the next one, and it is not stored. A full grid
 * has no room for it, so there the last row may hold data. Cell texts may be out of range while
 * being edited; Validate reports this, and StoreToRecord clamps the numbers. Operations that
 * reorder rows renumber them afterwards.
 */
#include "main/settings/answer_columns.h"

#include <algorithm>

#include "main/text/units.h"
#include "platform/text/encoding.h"

namespace {

// Upper limits for the question count and the questions per row. The lower limits differ: a count
// may be 0, a row holds at least 1.
constexpr int32_t kMaxCount = 100;
constexpr int32_t kMaxPerRow = 15;

std::u16string decimal(int32_t n) {
    return utf8_to_ucs2(std::to_string(n)).value_or(u"");
}

int32_t clamp(int32_t v, int32_t low, int32_t high) {
    return std::max(low, std::min(high, v));
}

bool is_digit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// A keystroke or a step in the trailing row makes it a real row and adds
// the next trailing row.
void make_real(answer_column_grid& g, int row) {
    // Rows before the last are real already, and a full grid cannot take another trailing row.
    if (row != int(g.rows.size()) - 1 || int(g.rows.size()) >= kAnswerGridRows) return;
    answer_grid_row& r = g.rows[std::size_t(row)];
    // Only empty cells get a default, so a value just set by SpinStep is kept.
    if (r.count.empty()) r.count = u"0";
    if (r.per_row.empty()) r.per_row = u"1";
    AppendRow(g);
}

}  // namespace

// Any column other than the first three yields per_row, so callers that write check the column
// beforehand.
const std::u16string& answer_grid_row::cell(int column) const {
    switch (column) {
        case COL_NUMBER: return number;
        case COL_LABEL: return label;
        case COL_COUNT: return count;
        default: return per_row;
    }
}

std::u16string& answer_grid_row::cell(int column) {
    // Shares the const version's switch. Casting const away is allowed because this overload runs
    // on a non-const row.
    return const_cast<std::u16string&>(static_cast<const answer_grid_row&>(*this).cell(column));
}

int LabelWidth(std::u16string_view text) {
    int w = 0;
    // Characters above 0xFF take two units, so 大1 is 3 units wide.
    for (char16_t c : text) w += c > 0xFF ? 2 : 1;
    return w;
}

std::u16string TruncateLabel(std::u16string_view text) {
    std::u16string out;
    int w = 0;
    for (char16_t c : text) {
        w += c > 0xFF ? 2 : 1;
        // Stops before the character that would pass the limit. With a limit of 8, seven narrow
        // characters and a wide one make 9, so the wide one is dropped and 7 units remain.
        if (w > kLabelUnits) break;
        out.push_back(c);
    }
    return out;
}

bool LabelFits(std::u16string_view text) {
    return LabelWidth(text) <= kLabelUnits;
}

int32_t cell_value(const std::u16string& text) {
    return c_atoi(ucs2_to_utf8(text));
}

// The number cell is ignored, as an empty row has one too. A row with the defaults "0" and "1" is
// not empty, and an index outside the grid gives false.
bool IsRowEmpty(const answer_column_grid& g, int row) {
    if (row < 0 || row >= int(g.rows.size())) return false;
    const answer_grid_row& r = g.rows[std::size_t(row)];
    return r.label.empty() && r.count.empty() && r.per_row.empty();
}

// The count of rows to validate and store, leaving out the trailing row: 3 rows give 2. In a full
// grid the last row counts as well if it is filled.
int written_rows(const answer_column_grid& g) {
    const int n = int(g.rows.size());
    if (n == kAnswerGridRows && !IsRowEmpty(g, n - 1)) return n;
    return std::max(0, n - 1);
}

// Sets nothing but the number, and that is what marks the row as the trailing one. InitRow, in
// contrast, makes a real row with "0" and "1".
void AppendRow(answer_column_grid& g) {
    if (int(g.rows.size()) >= kAnswerGridRows) return;
    answer_grid_row r;
    r.number = decimal(int32_t(g.rows.size()) + 1);
    g.rows.push_back(std::move(r));
}

void InitRow(answer_column_grid& g, int row) {
    if (row < 0 || row >= int(g.rows.size())) return;
    answer_grid_row& r = g.rows[std::size_t(row)];
    r.number = decimal(row + 1);
    r.label.clear();
    r.count = u"0";
    r.per_row = u"1";
}

void RenumberRows(answer_column_grid& g) {
    for (std::size_t i = 0; i < g.rows.size(); ++i) g.rows[i].number = decimal(int32_t(i) + 1);
}

// The number cell is copied along with the rest, so the target shows the source's number until
// RenumberRows runs.
void CopyRow(answer_column_grid& g, int from, int to) {
    if (from < 0 || to < 0 || from >= int(g.rows.size()) || to >= int(g.rows.size())) return;
    g.rows[std::size_t(to)] = g.rows[std::size_t(from)];
}

// Leaves one real row and one trailing row, so written_rows gives 1.
void ResetGrid(answer_column_grid& g) {
    g.rows.clear();
    g.rows.emplace_back();
    InitRow(g, 0);
    AppendRow(g);
    g.current_row = 0;
    g.current_column = COL_LABEL;
}

void FillFromRecord(answer_column_grid& g, const PrintRecord* record) {
    if (!record) return;
    // A record without rows still opens with one row to edit.
    if (record->answer_row_count < 1) {
        ResetGrid(g);
        return;
    }
    const int n = std::min<int32_t>(record->answer_row_count, kAnswerGridRows);
    g.rows.assign(std::size_t(n), {});
    for (int i = 0; i < n; ++i) {
        const answer_row& e = record->answer_rows[std::size_t(i)];
        answer_grid_row& r = g.rows[std::size_t(i)];
        r.number = decimal(i + 1);
        r.label = TruncateLabel(SjisToWideString(e.major_issue));
        r.count = decimal(std::min(e.minor_number, kMaxCount));
        // A count or row length below 1 shows as 1 per row: count 0 with 5 per row gives "1",
        // while count 20 with 20 per row gives "15".
        r.per_row = decimal(e.minor_number < 1 || e.row_number < 1 ? 1 : std::min(e.row_number, kMaxPerRow));
    }
    // A record that fills the grid gets no trailing row.
    if (n < kAnswerGridRows) AppendRow(g);
    g.current_row = 0;
    g.current_column = COL_LABEL;
}

// Out-of-range numbers are clamped without a message, so Validate has to run first if the user is
// to be told.
void StoreToRecord(const answer_column_grid& g, PrintRecord* record) {
    if (!record) return;
    const int n = written_rows(g);
    for (int i = 0; i < n; ++i) {
        const answer_grid_row& r = g.rows[std::size_t(i)];
        answer_row& e = record->answer_rows[std::size_t(i)];
        // The label field holds 8 bytes of Shift-JIS and its terminator.
        e.major_issue = utf8_to_sjis(ucs2_to_utf8(r.label), 9).value_or("");
        e.minor_number = clamp(cell_value(r.count), 0, kMaxCount);
        e.row_number = clamp(cell_value(r.per_row), 1, kMaxPerRow);
    }
    // Clears the remaining rows, so nothing of a longer earlier list stays in the record.
    for (int i = n; i < kAnswerRowCapacity; ++i) record->answer_rows[std::size_t(i)] = answer_row{};
    record->answer_row_count = n;
}

// Stops at the first row at fault and returns 0, or 1 if all written rows pass. Within a row the
// label is checked first, then the count, then the number per row.
int Validate(answer_column_grid& g, const settings_ui& ui) {
    const int n = written_rows(g);
    for (int i = 0; i < n; ++i) {
        const answer_grid_row& r = g.rows[std::size_t(i)];
        const char* fault = nullptr;
        int number = 0;
        const int32_t count = cell_value(r.count), per = cell_value(r.per_row);
        if (!LabelFits(r.label)) fault = "大問には全角4文字及び半角8文字までを入力してください。";
        else if (count < 0 || count > kMaxCount) fault = "小問数には0～100を入力してください。";
        else if (per < 1 || per > kMaxPerRow) number = 330;
        if (!fault && !number) continue;
        // While the grid is closing the message is left out, but the result is still 0.
        if (!g.closing) {
            if (fault) ui.show_text(fault);
            else ui.show(number);
        }
        return 0;
    }
    return 1;
}

// The new row goes below the current one and becomes current. It is a real row with the defaults,
// even when it is added at the end.
void InsertRow(answer_column_grid& g) {
    if (g.rows.empty()) {
        g.rows.emplace_back();
        InitRow(g, 0);
        g.current_row = 0;
        return;
    }
    const int r = std::max(0, g.current_row);
    if (r >= int(g.rows.size()) - 1) {
        g.rows.emplace_back();
        InitRow(g, int(g.rows.size()) - 1);
        g.current_row = std::min(r + 1, int(g.rows.size()) - 1);
    } else {
        answer_grid_row fresh;
        g.rows.insert(g.rows.begin() + r + 1, fresh);
        InitRow(g, r + 1);
        g.current_row = r + 1;
    }
    RenumberRows(g);
}

void MoveRowUp(answer_column_grid& g) {
    const int r = g.current_row;
    if (r <= 0 || r >= int(g.rows.size())) return;
    // The numbers move with their rows, hence the renumbering; the selection follows the moved
    // row.
    std::swap(g.rows[std::size_t(r)], g.rows[std::size_t(r - 1)]);
    g.current_row = r - 1;
    RenumberRows(g);
}

void MoveRowDown(answer_column_grid& g) {
    const int r = g.current_row;
    if (r < 0 || r >= int(g.rows.size()) - 1) return;
    std::swap(g.rows[std::size_t(r)], g.rows[std::size_t(r + 1)]);
    g.current_row = r + 1;
    RenumberRows(g);
}

void DeleteCurrentRow(answer_column_grid& g) {
    const int r = g.current_row;
    if (r < 0 || r >= int(g.rows.size())) return;
    g.rows.erase(g.rows.begin() + r);
    // After the last row is deleted the selection moves to the new last row; an emptied grid gives
    // -1.
    g.current_row = std::min(r, int(g.rows.size()) - 1);
    // A full grid had no trailing row. Now that one place is free and the last remaining row is
    // filled, the trailing row is added again.
    if (int(g.rows.size()) == kAnswerGridRows - 1 && !IsRowEmpty(g, kAnswerGridRows - 2)) AppendRow(g);
    RenumberRows(g);
}

void SpinStep(answer_column_grid& g, int row, int column, int direction) {
    if (row < 0 || row >= int(g.rows.size()) || (column != COL_COUNT && column != COL_PER_ROW)) return;
    const int32_t low = column == COL_COUNT ? 0 : 1, high = column == COL_COUNT ? kMaxCount : kMaxPerRow;
    std::u16string& cell = g.rows[std::size_t(row)].cell(column);
    int32_t v = cell_value(cell);
    // An empty cell starts at its lower limit without taking a step: the first click gives 0 for
    // the count and 1 per row, in either direction.
    if (cell.empty()) v = low;
    else if (direction > 0) v = v >= low ? std::min(v + 1, high) : low;
    else v = v - 1 >= low ? v - 1 : low;
    cell = decimal(v);
    // Comes after the cell is set, so that the defaults fill just the other empty cells.
    make_real(g, row);
}

bool VerifyKey(answer_column_grid& g, int row, int column, char16_t key, const std::u16string& text,
               int selection_start, int selection_length) {
    // Backspace and delete always pass and do not turn the trailing row into a real one.
    if (key == 8 || key == 127) return true;
    bool ok = false;
    if (column == COL_COUNT || column == COL_PER_ROW) {
        // Checks the character alone; the range of the number is checked in EditFinished.
        ok = is_digit(key);
    } else if (column == COL_LABEL) {
        std::u16string after = text;
        const std::size_t at = std::min<std::size_t>(std::size_t(std::max(0, selection_start)), after.size());
        // Builds the text as it would be after the key, with the selection replaced, so typing
        // over a selected character in a full label is accepted if the result fits.
        after.replace(at, std::size_t(std::max(0, selection_length)), 1, key);
        ok = LabelFits(after);
    }
    if (ok) make_real(g, row);
    return ok;
}

// Only notes that the text is out of range. The correction happens in the next SetCellValue, so
// this has to be called before the edited text is stored.
void EditFinished(answer_column_grid& g, int column, const std::u16string& text, bool cancelled) {
    if (cancelled) return;
    const int32_t v = cell_value(text);
    if ((column == COL_LABEL && !LabelFits(text)) || (column == COL_COUNT && (v < 0 || v > kMaxCount)) ||
        (column == COL_PER_ROW && (v < 1 || v > kMaxPerRow)))
        g.normalise_next = true;
}

void SetCellValue(answer_column_grid& g, int row, int column, std::u16string text) {
    if (row < 0 || row >= int(g.rows.size()) || column <= COL_NUMBER || column >= kAnswerGridColumns) return;
    if (g.normalise_next) {
        // The flag serves one call. With it set, "250" in the count column is stored as "100";
        // without it the text is stored as it is.
        g.normalise_next = false;
        if (column == COL_LABEL) text = TruncateLabel(text);
        else if (column == COL_COUNT) text = decimal(clamp(cell_value(text), 0, kMaxCount));
        else text = decimal(clamp(cell_value(text), 1, kMaxPerRow));
    }
    g.rows[std::size_t(row)].cell(column) = std::move(text);
}

bool StartEditWithChar(answer_column_grid& g, char16_t key) {
    // The number column is not edited, and Tab, Enter and Escape do not start an edit, so the
    // trailing row stays as it is.
    if (g.current_column == COL_NUMBER || key == 9 || key == 13 || key == 27) return false;
    make_real(g, g.current_row);
    return true;
}

// Moves cell by cell and wraps to the neighbouring row at either end. In the first and last cell
// of the grid it does nothing.
void MoveByKey(answer_column_grid& g, bool back) {
    const int last = int(g.rows.size()) - 1;
    if (!back) {
        if (g.current_column < COL_PER_ROW) ++g.current_column;
        else if (g.current_row < last) {
            ++g.current_row;
            g.current_column = COL_NUMBER;
        }
    } else {
        if (g.current_column > COL_NUMBER) --g.current_column;
        else if (g.current_row > 0) {
            --g.current_row;
            g.current_column = COL_PER_ROW;
        }
    }
}

answer_row_buttons UpdateButtons(const answer_column_grid& g) {
    const int n = int(g.rows.size()), r = g.current_row;
    const bool last_empty = IsRowEmpty(g, n - 1);
    answer_row_buttons b;
    // InsertRow adds its row without looking at the limit, so the button needs a grid with room.
    b.insert = n < kAnswerGridRows && r < n - 1;
    b.up = r > 0 && !(r == n - 1 && last_empty);
    // The row just above an empty trailing row cannot move down, as the swap would put the empty
    // row in the middle.
    b.down = !(r == n - 1) && !(r + 1 == n - 1 && last_empty);
    // More than two rows are required, so a real row remains beside the trailing one. The trailing
    // row itself cannot be removed.
    b.remove = n > 2 && !(r == n - 1 && n < kAnswerGridRows) && !(r == 99 && IsRowEmpty(g, 99));
    return b;
}
