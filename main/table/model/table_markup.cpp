// Reading and writing the table markup, the widths and the table
// attributes of `TableModel`.
#include <algorithm>
#include <set>

#include "main/editengine/tag_edit.h"
#include "main/editengine/wide_text.h"
#include "main/table/model/table_model.h"

namespace {

constexpr std::u16string_view kRepS = u"<rep-s />";
constexpr std::u16string_view kCaretMark = u"<caret />";
constexpr std::size_t npos = std::u16string::npos;

// Returns whether the text has the attribute and hands over its value. The text without the
// attribute goes to a scratch string, so the markup being read is not changed.
bool markup_attribute(const std::u16string& text, std::u16string_view name, std::u16string& value) {
    std::u16string rest;
    return RemoveTagAttribute(value, rest, text, std::u16string(name)) == 0;
}

std::u16string number(int value) {
    return to_wide(std::to_string(value));
}

void remove_all(std::u16string& text, std::u16string_view what) {
    wreplace_all(text, what, u"");
}

}  // namespace

TableModel::~TableModel() {
    ClearRows();
}

CCellEdit* TableModel::new_cell() const {
    return new CCellEdit(font_);
}

// The model owns the cells of its grid, and deleting them row by row frees each once because a
// cell stands in one place only. The merge lists and master pointers refer to the same cells and
// must not be used to delete.
void TableModel::ClearRows() {
    for (std::vector<CCellEdit*>& row : rows)
        for (CCellEdit* c : row)
            delete c;
    rows.clear();
}

// --- Load.

int TableModel::Load(const std::u16string& marked) {
    // The marked text is kept as it came. Parsing works on a copy without caret markers, so a
    // caret cannot end up in a cell text or split what is searched for.
    wholeText = marked;
    std::u16string t = marked;
    remove_all(t, kCaretMark);
    loadError_.clear();
    // Splitting has to come first, since the table parser reads markup_ and the paragraph search
    // reads textBefore, both filled here.
    if (SplitFrameText(t) != 0) return -1;
    ParseTable();
    FindParagraphTag();
    std::string msg;
    // The loaded flag turns on the checks that apply to markup just read, such as row spans that
    // reach past the last row.
    return Validate(msg, true) == 0 ? 0 : -1;
}

int TableModel::SplitFrameText(const std::u16string& t) {
    // The marker picks the table when the frame holds several: the table is taken from the nearest
    // table start before it to the first table end after it.
    const std::size_t m = t.find(kRepS);
    if (m == npos) return -1;
    const std::size_t start = std::u16string_view(t.data(), m).rfind(u"<table");
    const std::size_t end = t.find(u"</table>", m);
    if (start == npos || end == npos) return -1;
    textBefore = t.substr(0, start);
    // The 8 is the length of the table end tag, which belongs to the table and not to the text
    // after it.
    markup_ = t.substr(start, end + 8 - start);
    textAfter = t.substr(end + 8);
    return 0;
}

void TableModel::ParseTable() {
    // Rows of an earlier load are deleted first; ParseRow would otherwise append to them and carry
    // their vertical merges on.
    ClearRows();
    ParseTableHead();
    ParseRows();
}

void TableModel::ParseTableHead() {
    const std::size_t first_row = markup_.find(u"<row>");
    // Without a row start tag the whole markup counts as the head and the rows stay empty, which
    // Validate then refuses.
    headMarkup = markup_.substr(0, first_row);
    rowsMarkup = first_row == npos ? std::u16string() : markup_.substr(first_row);
    const std::size_t tg = headMarkup.find(u"<tgroup");
    const std::u16string tgroup = tg == npos ? std::u16string() : headMarkup.substr(tg);
    std::u16string v;
    // The count is looked for from the tgroup tag on. A missing one gives 0, which Validate
    // refuses for a loaded table.
    columnCount = markup_attribute(tgroup, u"cols", v) ? leading_int(v) : 0;
    const std::size_t gt = tgroup.find(u'>');
    columnWidths.clear();
    if (gt != npos) ParseColumnWidths(tgroup.substr(gt + 1));
    // An attribute that is absent leaves its member at the value it has.
    if (markup_attribute(headMarkup, u"frame", v)) SetFrameFromText(v);
    if (markup_attribute(headMarkup, u"align", v)) SetAlignFromText(v);
    if (markup_attribute(headMarkup, u"table-align", v)) SetTableAlignFromText(v);
    if (markup_attribute(headMarkup, u"indent", v)) indent = leading_double(v);
    if (markup_attribute(headMarkup, u"indent-left", v)) indentLeft = leading_double(v);
    if (markup_attribute(headMarkup, u"text-wrap", v)) textWrap = v == u"true" ? 1 : 0;
    if (markup_attribute(headMarkup, u"margin", v)) SetMarginFromText(v);
}

void TableModel::ParseColumnWidths(const std::u16string& text) {
    static constexpr std::u16string_view name = u"colwidth=\"";
    for (std::size_t at = text.find(name); at != npos; at = text.find(name, at + 1)) {
        // The index of the opening quote, the last character of the searched name. With the name
        // found at 20, its ten characters end at 29 and the value starts at 30.
        const std::size_t open = at + name.size() - 1;
        const std::size_t close = text.find(u'"', open + 1);
        if (close == npos) break;
        // Widths are written in points and held in millimetres; BuildTableHead converts them back.
        columnWidths.push_back(table_pt_to_mm(leading_double(std::u16string_view(text).substr(open + 1, close - open - 1))));
    }
}

void TableModel::ParseRows() {
    for (std::size_t at = rowsMarkup.find(u"<row>"); at != npos; at = rowsMarkup.find(u"<row>", at + 1)) {
        const std::size_t end = rowsMarkup.find(u"</row>", at);
        // A row without its end tag ends the reading, and the rows before it are kept.
        if (end == npos) break;
        ParseRow(rowsMarkup.substr(at, end + 6 - at));
    }
}

void TableModel::ParseRow(const std::u16string& text) {
    std::vector<CCellEdit*> row;
    for (std::size_t at = text.find(u"<entry"); at != npos;) {
        const std::size_t end = text.find(u"</entry>", at);
        if (end == npos) break;
        const std::u16string entry = text.substr(at, end + 8 - at);
        const std::size_t gt = entry.find(u'>');
        const std::u16string start = entry.substr(0, gt == npos ? entry.size() : gt + 1);
        CCellEdit* cell = new_cell();
        entryTags.push_back(start);
        // The tag just added is the last one, so the entry before it is the second to last. The
        // first entry of a row gets an empty text, as it has no left neighbour.
        cell->ReadEntryAttributes(start, entryTags.size() > 1 ? entryTags[entryTags.size() - 2] : std::u16string());
        cell->SetDiagonalFromText(entry);
        cell->SetTextFromEntry(entry);
        // The cell must be in the row before its spans are read, because ParseEntrySpans appends
        // the covered cells behind it and measures the room left by the row's size.
        row.push_back(cell);
        ParseEntrySpans(entry, cell, row);
        at = text.find(u"<entry", end);
    }
    // Emptied at the end of the row, so that the first entry of the next row does not take this
    // row's last entry for its neighbour.
    entryTags.clear();
    // The merges of the row above that reach into this row.
    if (!rows.empty()) {
        const std::vector<CCellEdit*>& above = rows.back();
        // Going from left to right puts the covered cells at their true columns, as each insertion
        // shifts the written entries to the right. With a merge over columns 0 and 1 above and a
        // single entry C here, the row becomes covered, C and then covered, covered, C.
        const int n = std::min<int>(columnCount, int(above.size()));
        for (int i = 0; i < n; ++i) {
            CCellEdit* c = above[std::size_t(i)];
            // Nothing is added below a cell outside a vertical merge, or below a merge that
            // already has all the rows it asked for.
            if (!c->verticallyMerged || c->IsVerticalSpanFilled()) continue;
            CCellEdit* covered = c->CloneCoveredBelow();
            // The position is held to the row's end, since a row with too few entries would
            // otherwise be written past it. Such a row stays short, and Validate reports the
            // unequal widths.
            row.insert(row.begin() + std::min<std::ptrdiff_t>(i, std::ptrdiff_t(row.size())), covered);
        }
    }
    // The row is added last: until then rows.back() is the row above, and the reference to it
    // would not survive the vector growing.
    rows.push_back(std::move(row));
}

void TableModel::ParseEntrySpans(const std::u16string& entry, CCellEdit* cell, std::vector<CCellEdit*>& row) {
    std::u16string v;
    // Marks a cell as the master of a vertical merge. A missing, zero or negative count leaves it
    // plain; a count of 2 means two rows below it, which the following ParseRow calls fill in.
    const auto read_rows = [&](CCellEdit* c) {
        if (!markup_attribute(entry, u"morerows", v)) return;
        const int span = leading_int(v);
        if (span <= 0) return;
        c->verticallyMerged = 1;
        c->spanCount = span;
    };
    read_rows(cell);
    std::u16string first, last;
    if (!markup_attribute(entry, u"namest", first) || !markup_attribute(entry, u"nameend", last)) return;
    const int from = leading_int(first), to = leading_int(last);
    // An end column at or before the start is no merge, and the cell stays a single one.
    if (to <= from) return;
    cell->horizontallyMerged = 1;
    // One covered cell for each column after the first: from 2 to 4 the loop runs for 2 and 3,
    // giving a cell three columns wide.
    for (int k = from; k < to; ++k) {
        // A span past the table's columns: the model stops at its edge.
        if (int(row.size()) >= columnCount) {
            loadError_ = "a horizontal span past the table's columns";
            return;
        }
        // A clone starts without masters and lists, so both directions of the link, the pointer to
        // the master and the place in its list, are set here.
        CCellEdit* clone = cell->Clone();
        clone->horizontallyMerged = 1;
        clone->horizontalMaster = cell;
        cell->horizontalList.push_back(clone);
        row.push_back(clone);
        // Every cell of the first row becomes the vertical master of its own column. This is how a
        // rectangle is held, and Validate checks that these columns are equally long.
        read_rows(clone);
    }
}

void TableModel::FindParagraphTag() {
    // Walks back from the table to the nearest paragraph start. The case of index 0 is taken apart
    // because lt - 1 would wrap round to the largest index and start the search again from the
    // end.
    for (std::size_t lt = textBefore.rfind(u'<'); lt != npos; lt = lt == 0 ? npos : textBefore.rfind(u'<', lt - 1)) {
        // Two characters are compared, so that a para tag, which also begins with p, is not taken
        // for the paragraph.
        const std::u16string_view behind = std::u16string_view(textBefore).substr(lt + 1, 2);
        if (behind != u"p " && behind != u"p>") continue;
        const std::size_t gt = textBefore.find(u'>', lt);
        // Stored without the angle brackets but with the attributes; a tag that is never closed
        // runs to the end of the text.
        paragraphTag = textBefore.substr(lt + 1, (gt == npos ? textBefore.size() : gt) - lt - 1);
        return;
    }
}

// --- Invariants.

int TableModel::Validate(std::string& msg, bool loaded) const {
    // The first problem found is the one reported: each later check runs only while the message is
    // empty, and may therefore rely on what the earlier ones have established.
    msg.clear();
    if (!loadError_.empty()) msg = loadError_;
    const int n = GetColumnCount();
    // Only a fresh load must have rows and columns. After edits an empty table is valid, and Store
    // writes it as no table.
    if (msg.empty() && loaded && (columnCount <= 0 || rows.empty() || n == 0))
        msg = "a table without columns or rows";
    std::set<const CCellEdit*> seen;
    for (std::size_t r = 0; msg.empty() && r < rows.size(); ++r) {
        if (int(rows[r].size()) != n) msg = "rows of unequal width";
        for (std::size_t c = 0; msg.empty() && c < rows[r].size(); ++c) {
            const CCellEdit* x = rows[r][c];
            // Null cells are ruled out here, which lets the second pass use its pointers
            // unchecked. A repeated cell would be deleted twice by ClearRows.
            if (!x || !seen.insert(x).second) msg = "a missing or repeated cell";
        }
    }
    if (msg.empty() && !rows.empty() && columnWidths.size() != std::size_t(n)) msg = "not one width a column";
    for (std::size_t r = 0; msg.empty() && r < rows.size(); ++r)
        for (std::size_t c = 0; msg.empty() && c < rows[r].size(); ++c) {
            const CCellEdit* x = rows[r][c];
            // A master's list: the cells right of it (below it), in order.
            for (std::size_t k = 0; msg.empty() && k < x->horizontalList.size(); ++k)
                if (c + 1 + k >= rows[r].size() || rows[r][c + 1 + k] != x->horizontalList[k] ||
                    x->horizontalList[k]->horizontalMaster != x || !x->horizontalList[k]->horizontallyMerged)
                    msg = "a horizontal merge out of its row";
            for (std::size_t k = 0; msg.empty() && k < x->verticalList.size(); ++k)
                if (r + 1 + k >= rows.size() || rows[r + 1 + k][c] != x->verticalList[k] ||
                    x->verticalList[k]->verticalMaster != x || !x->verticalList[k]->verticallyMerged)
                    msg = "a vertical merge out of its column";
            // A horizontal master may have no master at all, while a vertical master may still
            // have a horizontal one: that is the case for the first-row cells of a merged
            // rectangle other than its top-left cell.
            if (msg.empty() && ((!x->horizontalList.empty() && (x->horizontalMaster || x->verticalMaster ||
                                                                !x->horizontallyMerged)) ||
                                (!x->verticalList.empty() && (x->verticalMaster || !x->verticallyMerged))))
                msg = "a master that is covered itself";
            // A flagged cell with neither a master nor covered cells would be written as a merge
            // of one cell.
            if (msg.empty() && ((x->horizontallyMerged && !x->horizontalMaster && x->horizontalList.empty()) ||
                                (x->verticallyMerged && !x->verticalMaster && x->verticalList.empty())))
                msg = "a merge flag without a merge";
            if (msg.empty() && x->horizontalMaster) {
                const std::vector<CCellEdit*>& l = x->horizontalMaster->horizontalList;
                // The link is checked from the covered side as well, since the loops over the
                // lists do not see a cell that points to a master which does not list it.
                if (std::find(l.begin(), l.end(), x) == l.end()) msg = "a covered cell outside its master's list";
                // Every column of a merged rectangle spans the same rows.
                else if (x->verticalMaster || x->horizontalMaster->verticalMaster ||
                         x->verticalList.size() != x->horizontalMaster->verticalList.size())
                    msg = "a merged rectangle of uneven columns";
            }
            if (msg.empty() && x->verticalMaster) {
                const std::vector<CCellEdit*>& l = x->verticalMaster->verticalList;
                if (std::find(l.begin(), l.end(), x) == l.end()) msg = "a covered cell outside its master's list";
            }
            // The span count holds what the markup asked for, so a count of 5 with only two rows
            // below is refused. Later on the list alone decides, and BuildEntry writes its length.
            if (msg.empty() && loaded && x->IsVerticalMaster() && int(x->verticalList.size()) < x->spanCount)
                msg = "a vertical span past the table's rows";
        }
    return msg.empty() ? 0 : -1;
}

// --- Store.

int TableModel::Store(std::u16string& out) {
    // Folding columns changes the model itself, so row and column indexes taken before a Store may
    // no longer fit after it. It comes first, as the head and the rows must agree on the column
    // count.
    NormalizeColumns();
    if (rows.empty() || rows.front().empty()) {
        // With no cells left the table disappears from the frame, and a caret marks where it
        // stood.
        out = textBefore + std::u16string(kCaretMark) + textAfter;
        return 0;
    }
    const std::u16string head = BuildTableHead();
    const std::u16string body = BuildRows();
    // The frame that holds the table is marked as changed.
    const std::size_t frame = textBefore.rfind(u"<frame");
    if (frame != npos && frame + 6 < textBefore.size()) {
        const std::u16string_view behind = std::u16string_view(textBefore).substr(frame);
        const std::size_t gt = behind.find(u'>');
        const std::size_t space = behind.find(u" space-before");
        // Inserted only when space-before belongs to the frame tag itself and no update flag
        // follows, so a second Store does not add another. The insertion has to be the last step,
        // because the view into textBefore is no longer valid after it.
        if (space != npos && space > 0 && (gt == npos || space < gt) && behind.find(u" update-flg") == npos)
            textBefore.insert(frame + space, u" update-flg=\"1\"");
    }
    out = textBefore + head + body + textAfter;
    // The caret may already stand in a cell or in the surrounding text. Only when it is nowhere is
    // one put in front of the table.
    if (out.find(kCaretMark) == npos) out = textBefore + std::u16string(kCaretMark) + head + body + textAfter;
    return 0;
}

std::u16string TableModel::BuildTableHead() const {
    std::u16string t = u"<table colsep=\"1\" rowsep=\"1\" align=\"" + GetAlignText() + u"\" text-wrap=\"" +
                       (textWrap ? u"true" : u"false") + u"\"";
    const std::u16string placement = GetTableAlignText();
    // The placement text is empty for kinds other than left and right, and the attribute is then
    // left out.
    if (!placement.empty()) t += u" table-align=\"" + placement + u"\"";
    t += u" indent=\"" + GetIndentText() + u"\" indent-left=\"" + GetIndentLeftText() + u"\"";
    if (!marginText.empty()) t += u" margin=\"" + marginText + u"\"";
    // The count comes from the rows and not from columnCount, which holds what the loaded head
    // said and may be out of date after edits.
    const int n = GetColumnCount();
    t += u" ><tgroup colsep=\"1\" rowsep=\"1\" cols=\"" + number(n) + u"\" >";
    for (int i = 0; i < n; ++i)
        t += u"<colspec colname=\"" + number(i + 1) + u"\" colnum=\"" + number(i + 1) + u"\" colwidth=\"" +
             fixed_wstr(table_mm_to_pt(width(i)), 2) + u"pt\" />";
    t += u"<tbody valign=\"top\">";
    return t;
}

std::u16string TableModel::BuildRows() const {
    std::u16string t;
    const int n = GetColumnCount();
    for (int r = 0; r < GetRowCount(); ++r) {
        t += u"<row>";
        // Covered cells add nothing, so a row that lies wholly under merges is written as an empty
        // row. It must still be written, as ParseRow fills it from the row above and the row spans
        // count it.
        for (int c = 0; c < n; ++c)
            t += BuildEntry(r, c);
        t += u"</row>";
    }
    t += u"</tbody></tgroup></table>";
    return t;
}

std::u16string TableModel::BuildEntry(int r, int c) const {
    const CCellEdit* x = cell(r, c);
    if (!x || x->IsHorizontallyCovered() || x->IsVerticallyCovered()) return {};
    const std::u16string tag = x->BuildEntryTag(c);
    const std::u16string name = u"<entry colname=\"" + number(c + 1) + u"\" ";
    // The tag is cut after its column name so that the span attributes can go in between. This
    // relies on BuildEntryTag starting with exactly the text in name.
    const std::u16string rest = tag.substr(name.size());
    const std::u16string more =
        x->IsVerticalMaster() ? u"morerows=\"" + number(int(x->verticalList.size())) + u"\" " : std::u16string();
    if (x->IsHorizontalMaster()) {
        int last = c;
        // Finds the last column whose cell has this one as its master. A master in column 0
        // covering columns 1 and 2 is written with namest 1 and nameend 3.
        for (int j = c + 1; j < GetColumnCount(); ++j)
            if (const CCellEdit* y = cell(r, j); y && y->horizontalMaster == x) last = j;
        return u"<entry namest=\"" + number(c + 1) + u"\" nameend=\"" + number(last + 1) + u"\" " + more + rest +
               x->text + u"</entry>";
    }
    if (x->IsVerticalMaster()) return name + more + rest + x->text + u"</entry>";
    return tag + x->text + u"</entry>";
}

// --- Access.

int TableModel::GetColumnCount() const {
    // The first row stands for the whole table, which holds as long as all rows are equally wide,
    // as Validate demands.
    return rows.empty() ? 0 : int(rows.front().size());
}

CCellEdit* TableModel::cell(int row, int column) const {
    // Positions outside the grid give null, and the border code depends on this when it asks for
    // neighbours beyond the edge.
    if (row < 0 || row >= GetRowCount() || column < 0 || column >= int(rows[std::size_t(row)].size())) return nullptr;
    return rows[std::size_t(row)][std::size_t(column)];
}

// Compares by identity and searches row by row. The two results are only written when the cell is
// found, so callers may pass in their own starting position.
bool TableModel::find_cell(const CCellEdit* c, int& row, int& column) const {
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t k = 0; k < rows[r].size(); ++k)
            if (rows[r][k] == c) {
                row = int(r);
                column = int(k);
                return true;
            }
    return false;
}

double TableModel::width(int column) const {
    return column >= 0 && column < int(columnWidths.size()) ? columnWidths[std::size_t(column)] : 0.0;
}

double TableModel::GetCellWidth(int row, int column) const {
    const CCellEdit* x = cell(row, column);
    if (!x) return 0.0;
    if (!x->horizontallyMerged) return width(column);
    const CCellEdit* master = x->GetHorizontalMaster();
    double sum = 0.0;
    // Adds up the columns in this row whose cells share the master, so a covered cell reports the
    // width of the whole merge.
    for (int j = 0; j < GetColumnCount(); ++j)
        if (const CCellEdit* y = cell(row, j); y && y->GetHorizontalMaster() == master) sum += width(j);
    return sum;
}

double TableModel::SetColumnWidth(int column, double w) {
    if (column < 0 || column >= int(columnWidths.size())) return 0.0;
    // The width is kept at 0.1 mm or more, so no column can vanish or turn negative; the value
    // returned is the one stored and may differ from the one asked for.
    columnWidths[std::size_t(column)] = std::max(w, 0.1);
    return columnWidths[std::size_t(column)];
}

double TableModel::GetTotalWidth() const {
    double sum = 0.0;
    for (int i = 0; i < GetColumnCount(); ++i)
        sum += width(i);
    return sum;
}

void TableModel::NormalizeColumns() {
    if (rows.empty()) return;
    // Starts at column 1, because a folded column gives its width to the one on its left.
    for (int i = 1; i < GetColumnCount();) {
        bool redundant = true;
        for (int r = 0; r < GetRowCount() && redundant;) {
            const CCellEdit* x = cell(r, i);
            if (!x || !x->horizontallyMerged || !x->horizontalMaster || x->horizontalMaster == x) redundant = false;
            else r += 1 + x->GetVerticalCoveredCount();
        }
        if (!redundant) {
            ++i;
            continue;
        }
        // Read before the deletion, after which this index no longer stands for the same column.
        const double folded = width(i);
        DeleteColumn(i);
        // The left neighbour takes the width over, so columns of 20 and 10 mm become one of 30 mm.
        // The index is not advanced, since the next column has moved into this place and must be
        // looked at too.
        if (i - 1 < int(columnWidths.size()))
            columnWidths[std::size_t(i - 1)] = std::max(columnWidths[std::size_t(i - 1)] + folded, 0.1);
    }
}

std::u16string TableModel::GetAlignText() const {
    switch (textAlign) {
        case 1: return u"justify";
        case 3: return u"right";
        case 4: return u"center";
        default: return u"left";
    }
}

std::u16string TableModel::GetTableAlignText() const {
    switch (tableAlign) {
        case 2: return u"left";
        case 3: return u"right";
        default: return {};
    }
}

void TableModel::SetAlignFromText(std::u16string_view v) {
    // Anything but the three named values, an empty text included, counts as left.
    textAlign = v == u"right" ? 3 : v == u"center" ? 4 : v == u"justify" ? 1 : 2;
}

void TableModel::SetTableAlignFromText(std::u16string_view v) {
    tableAlign = v == u"right" ? 3 : v == u"center" ? 4 : 2;
}

void TableModel::SetFrameFromText(std::u16string_view v) {
    frameFlag = v == u"none" ? 0 : 1;
}

std::u16string TableModel::GetIndentText() const {
    return fixed_wstr(indent, 2) + u"mm";
}

std::u16string TableModel::GetIndentLeftText() const {
    return fixed_wstr(indentLeft, 2) + u"mm";
}

void TableModel::SetMarginFromText(const std::u16string& text) {
    marginText = text;
    // All four are reset first, so a text with fewer parts leaves the rest at 0: two parts of 5mm
    // and 6mm give 5, 6, 0, 0. The text itself is kept unchanged for writing back.
    std::fill(std::begin(margin), std::end(margin), 0.0);
    int n = 0;
    for (std::size_t from = 0; from < text.size() && n < 4;) {
        std::size_t comma = text.find(u',', from);
        if (comma == npos) comma = text.size();
        if (comma > from) margin[n++] = leading_double(std::u16string_view(text).substr(from, comma - from));
        from = comma + 1;
    }
}

void TableModel::EnsureCaretInCell(int row, int column) {
    if (CCellEdit* x = cell(row, column)) x->EnsureCaretMarker();
}

int TableModel::IsFollowedByParagraph() const {
    // The space or bracket behind the p matters, since a para tag begins the same way. Only a
    // paragraph directly after the table counts.
    return textAfter.starts_with(u"<p ") || textAfter.starts_with(u"<p>") ? 1 : 0;
}

int TableModel::IsTableLastInParagraph() const {
    if (textAfter.starts_with(u"</frame>")) return 1;
    const std::size_t close = textAfter.find(u"</p>");
    if (close == npos || close == 0) return 0;
    const std::u16string_view before = std::u16string_view(textAfter).substr(0, close);
    // A paragraph opened before the first paragraph end means that this end belongs to a later
    // paragraph, so it does not close the one holding the table.
    return before.find(u"<p ") == npos && before.find(u"<p>") == npos ? 1 : 0;
}
