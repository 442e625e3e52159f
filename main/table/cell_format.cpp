// The formatting bars' commands in table mode: each formats the selected
// cells whole (their paragraphs' alignment, indent and spacing, the cells'
// vertical alignment, the fonts of their font tags, a character style over
// their content) and stores the table once. The main window resets the
// selection afterwards.
#include <cstdio>

#include "main/commands/edit_commands.h"
#include "main/editengine/font_rewrite.h"
#include "main/editengine/tag_edit.h"
#include "main/editengine/wide_text.h"
#include "main/table/table_commands.h"

namespace {

constexpr int32_t kParagraphMark = 0x21B2;

// The cell text with its paragraphs marked as one range: false for a text
// without a tag.
bool mark_paragraphs(std::u16string text, std::u16string& marked) {
    wreplace_all(text, u"<rep-s />", u"");
    const std::size_t gt = text.find(u'>');
    if (gt == std::u16string::npos) return false;
    text.insert(gt + 1, u"<rep-s />");
    marked = text + u"<rep-e />";
    return true;
}

int align_message(int code) {
    return code >= 5 && code <= 8 ? 109 + code - 5 : 0;
}

int font_message(int attribute) {
    static constexpr int messages[] = {0, 101, 102, 103, 192};
    return attribute >= 1 && attribute <= 4 ? messages[attribute] : 0;
}

std::u16string two_decimals(double value) {
    return fixed_wstr(value, 2);
}

}  // namespace

bool TableCommands::open_cells(TableModel& m, int& a, int& i, int& e, int& l) {
    if (env_.sync) env_.sync();
    CaptureToolbarFont();
    if (GetSelectedCellRange(a, i, e, l) == 0) return false;
    return LoadTableAtSelection(m) == 0;
}

void TableCommands::ApplyCellParagraphAlign(int code) {
    TableModel m(env_.cells ? &env_.cells->font : nullptr);
    int a = 0, i = 0, e = 0, l = 0;
    if (!open_cells(m, a, i, e, l)) return;
    static constexpr int32_t align_codes[] = {2, 4, 3, 1};
    const int32_t align = code >= 5 && code <= 8 ? align_codes[code - 5] : 0;
    for (int row = i; row <= l; ++row)
        for (int column = a; column <= e; ++column) {
            CCellEdit* c = m.cell(row, column);
            std::u16string marked;
            if (!c || !mark_paragraphs(c->text, marked)) continue;
            paragraph.Reset();
            paragraph.ParseSelection(marked);
            paragraph.SetTextAlignCode(align);
            paragraph.ApplyToSelection();
            c->text = paragraph.GetResultText(false);
        }
    m.EnsureCaretInCell(i, a);
    FinishTableCommand(m, align_message(code), false);
}

void TableCommands::ApplyCellVerticalAlign(int code) {
    TableModel m(env_.cells ? &env_.cells->font : nullptr);
    int a = 0, i = 0, e = 0, l = 0;
    if (!open_cells(m, a, i, e, l)) return;
    const int32_t valign = code == 12 ? 2 : code == 13 ? 4 : code == 14 ? 3 : 0;
    for (int row = i; row <= l && valign; ++row)
        for (int column = a; column <= e; ++column)
            if (CCellEdit* c = m.cell(row, column)) c->valign = valign;
    m.EnsureCaretInCell(i, a);
    FinishTableCommand(m, code >= 12 && code <= 14 ? 207 + code - 12 : 0, false);
}

// The left margin (which 0), the space before (1) or after (2) of every
// paragraph of the cells that show something, by half a unit; a cell whose
// value would fall below 0 keeps its value.
void TableCommands::step_cells(int which, int direction) {
    TableModel m(env_.cells ? &env_.cells->font : nullptr);
    int a = 0, i = 0, e = 0, l = 0;
    if (!open_cells(m, a, i, e, l)) return;
    const double step = direction == 1 ? 0.5 : -0.5;
    for (int row = i; row <= l; ++row)
        for (int column = a; column <= e; ++column) {
            CCellEdit* c = m.cell(row, column);
            std::u16string marked;
            if (!c || c->FindObjectTags() != 0 || !mark_paragraphs(c->text, marked)) continue;
            paragraph.Reset();
            paragraph.ParseSelection(marked);
            paragraph.cellValues = 1;
            const double now = which == 0   ? paragraph.GetMarginLeft()
                               : which == 1 ? paragraph.GetCellSpaceBefore()
                                            : paragraph.GetCellSpaceAfter();
            if (now + step < 0) continue;
            const int field = which == 0 ? PA_MARGIN_LEFT : which == 1 ? PA_SPACE_BEFORE : PA_SPACE_AFTER;
            paragraph.valueText[std::size_t(field)] = two_decimals(now + step) + (which == 0 ? u"em" : u"");
            paragraph.ApplyToSelection();
            c->text = paragraph.GetResultText(false);
        }
    m.EnsureCaretInCell(i, a);
    FinishTableCommand(m, 210 + which * 2 + (direction == 1 ? 0 : 1), false);
}

void TableCommands::StepCellIndent(int direction) {
    step_cells(0, direction);
}

void TableCommands::StepCellSpacing1(int direction) {
    step_cells(1, direction);
}

void TableCommands::StepCellSpacing2(int direction) {
    step_cells(2, direction);
}

void TableCommands::ApplyCellFontAttribute(int attribute) {
    TableModel m(env_.cells ? &env_.cells->font : nullptr);
    int a = 0, i = 0, e = 0, l = 0;
    if (!open_cells(m, a, i, e, l)) return;
    const table_cell_font& f = env_.cells->font;
    char size[32];
    std::snprintf(size, sizeof size, "%.1f", double(f.size));
    const std::u16string jfont = to_wide(f.name), lfont = to_wide(f.latin_name), size_text = to_wide(size),
                         colour = to_wide(f.colour);
    const fcmini_ctx& ctx = *segments();
    for (int row = i; row <= l; ++row)
        for (int column = a; column <= e; ++column) {
            CCellEdit* c = m.cell(row, column);
            if (!c) continue;
            std::u16string out;
            std::size_t from = 0;
            const std::u16string& t = c->text;
            while (from < t.size()) {
                std::size_t lt = t.find(u'<', from);
                if (lt == std::u16string::npos) lt = t.size();
                std::u16string piece = t.substr(from, lt - from);
                from = lt + 1;
                if (piece.empty()) continue;
                const std::size_t gt = piece.find(u'>');
                if (!piece.starts_with(u"font") || gt == std::u16string::npos || gt == 0) {
                    out += u'<' + piece;
                    continue;
                }
                std::u16string tag = u'<' + piece.substr(0, gt + 1), rest = piece.substr(gt + 1), name, unused;
                const bool named = RemoveTagAttribute(name, unused, tag, u"name") == 0;
                const bool japanese = named && IsJapaneseFontName(to_utf8(name), ctx) == 1;
                if (attribute == 1 && japanese) SetTagAttribute(jfont, tag, tag, u"name");
                if (attribute == 2 && !japanese) SetTagAttribute(lfont, tag, tag, u"name");
                if (attribute == 3 && !size_text.empty()) SetTagAttribute(size_text, tag, tag, u"size");
                if (attribute == 4 && !colour.empty()) SetTagAttribute(colour, tag, tag, u"color");
                out += tag + rest;
            }
            if (!out.empty()) c->text = out;
        }
    m.EnsureCaretInCell(i, a);
    FinishTableCommand(m, font_message(attribute), false);
}

int TableCommands::GetCharStyleMarkup(int style, int kind, std::u16string& prefix, std::u16string& start,
                                      std::u16string& end) {
    static constexpr const char16_t* kinds[] = {u"thin", u"double", u"dotted", u"dashed", u"wavedash"};
    switch (style) {
        case 0: prefix = u"bold", start = u"<bold-s />", end = u"<bold-e />"; break;
        case 1:
            prefix = u"ul-";
            start = u"<ul-s frame=\"" + std::u16string(kind >= 0 && kind <= 4 ? kinds[kind] : u"") + u"\"/>";
            end = u"<ul-e />";
            break;
        case 2: prefix = u"italic-", start = u"<italic-s />", end = u"<italic-e />"; break;
        case 3: prefix = u"superscript-", start = u"<superscript-s />", end = u"<superscript-e />"; break;
        case 4: prefix = u"subscript-", start = u"<subscript-s />", end = u"<subscript-e />"; break;
        default: prefix = start = end = u""; break;
    }
    return 1;
}

// The cell segment of a table cell (0-based row and column), or -1.
int TableCommands::find_cell_segment(int rule, int row, int column) const {
    const fseg* t = seg(rule);
    if (!t || t->kind != FSEG_TABLE) return -1;
    const fcmini_ctx& s = *segments();
    int steps = 0;
    for (int k = t->table.first_cell; seg(k) && seg(k)->kind == FSEG_CELL && steps++ <= s.seg_count;
         k = seg(k)->cell.next_cell) {
        if (seg(k)->cell.row_no == row + 1 && seg(k)->cell.col_no == column + 1) return k;
        if (seg(k)->cell.next_cell == -1) break;
    }
    return -1;
}

int TableCommands::CellHasCharStyle(int row, int rule, int column, int style) const {
    if (style == 1) return CellIsUnderlined(rule, column, row);
    const int cell = find_cell_segment(rule, row, column);
    if (cell <= 0) return 0;
    for (int k = cell + 1; seg(k) && seg(k)->kind != FSEG_END; ++k) {
        const fseg& g = *seg(k);
        if (g.kind != FSEG_CHAR || g.chr.codes[0] == kParagraphMark) continue;
        const bool carries = style == 0   ? g.chr.bold != 0
                             : style == 2 ? g.chr.italic != 0
                             : style == 3 ? g.chr.shift_y < 0
                             : style == 4 ? g.chr.shift_y > 0
                                          : true;
        if (!carries) return 0;
    }
    return 1;
}

// Every character of the cell stands on an underline of its line.
int TableCommands::CellIsUnderlined(int rule, int column, int row) const {
    const int cell = find_cell_segment(rule, row, column);
    if (cell <= 0) return 0;
    int line = cell + 1;
    for (int k = cell + 1; seg(k) && seg(k)->kind != FSEG_END; ++k) {
        if (seg(k)->kind == FSEG_LINE) line = k;
        const fseg& g = *seg(k);
        if (g.kind != FSEG_CHAR || g.chr.codes[0] == kParagraphMark) continue;
        bool under = false;
        for (int p = line; seg(p) && seg(p)->kind != FSEG_END && !under; ++p) {
            if (p > line && seg(p)->kind == FSEG_LINE) break;
            const fseg& pen = *seg(p);
            under = pen.kind == FSEG_PEN && g.drawn_x >= pen.drawn_x && g.drawn_x <= pen.drawn_x + pen.drawn_w;
        }
        if (!under) return 0;
    }
    return 1;
}

void TableCommands::ApplyCellCharStyle(int style, int underline_kind) {
    if (env_.sync) env_.sync();
    selection_range r;
    if (!selection(r)) return;
    const int rule = FindTableRuleSegment(r.first_index);
    TableModel m(env_.cells ? &env_.cells->font : nullptr);
    int a = 0, i = 0, e = 0, l = 0;
    if (!open_cells(m, a, i, e, l)) return;
    // On unless every selected cell that shows itself carries the style.
    bool on = false;
    for (int row = i; row <= l && !on; ++row)
        for (int column = a; column <= e && !on; ++column)
            if (const CCellEdit* c = m.cell(row, column); c && !c->IsHorizontallyCovered() && !c->IsVerticallyCovered())
                on = CellHasCharStyle(row, rule, column, style) == 0;
    if (style >= 0 && style <= 4) {
        std::u16string prefix, start, end;
        GetCharStyleMarkup(style, underline_kind, prefix, start, end);
        for (int row = i; row <= l; ++row)
            for (int column = a; column <= e; ++column) {
                CCellEdit* c = m.cell(row, column);
                if (!c) continue;
                c->RemoveTags(prefix);
                if (on) c->WrapParagraphContent(start, end);
            }
    }
    m.EnsureCaretInCell(i, a);
    FinishTableCommand(m, TABLE_MSG_COMPOSE, false);
}
