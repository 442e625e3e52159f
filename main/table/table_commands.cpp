// The table command frame: the selection and the cells it covers in the
// composed segments, the table loaded from the marked worksheet, the font
// new cells take, and the ending every table command shares.
#include "main/table/table_commands.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "main/commands/edit_commands.h"
#include "main/editengine/marking.h"
#include "main/editengine/wide_text.h"

namespace {

void table_commands_remove_all(std::u16string& text, std::u16string_view what) {
    wreplace_all(text, what, u"");
}

float text_number(const std::string& s) {
    float v = 0;
    const char* b = s.data();
    while (b < s.data() + s.size() && *b == ' ')
        ++b;
    std::from_chars(b, s.data() + s.size(), v);
    return v;
}

}  // namespace

fcmini_ctx* TableCommands::segments() const {
    if (!env_.commands || !env_.commands->env().doc) return nullptr;
    return env_.commands->env().doc->env.ctx;
}

const fseg* TableCommands::seg(int i) const {
    const fcmini_ctx* s = segments();
    if (!s || i < 0 || i >= s->seg_count || std::size_t(i) >= s->segs.size()) return nullptr;
    return &s->segs[std::size_t(i)];
}

bool TableCommands::selection(selection_range& r) const {
    const fcmini_ctx* s = segments();
    if (!s || s->seg_count <= 0) return false;
    r = NormalizeSelection(s->anchor_rec, s->caret_rec, *s);
    return seg(r.first_index) != nullptr;
}

void TableCommands::fill_edit_context(const selection_range& r) {
    editCtx = fcmini_edit_ctx{};
    if (const fseg* f = seg(r.first_index)) {
        editCtx.start_frame = f->owner_frame;
        editCtx.start_moji = f->moji_id;
        editCtx.start_side = r.first_side;
    }
    if (const fseg* l = seg(r.last_index)) {
        editCtx.end_frame = l->owner_frame;
        editCtx.end_moji = l->moji_id;
        editCtx.end_side = r.last_side;
    }
    if (const TypingFormat* f = env_.format) {
        editCtx.bold_state = f->bold;
        editCtx.italic_state = f->italic;
        editCtx.underline_state = f->underline;
        editCtx.superscript_state = f->superscript;
        editCtx.subscript_state = f->subscript;
    }
}

// A marking that fails leaves nothing to load: the command changes
// nothing.
int TableCommands::load_marked(TableModel& model) {
    const fcmini_ctx* s = segments();
    if (!s) return -1;
    std::string marked, msg;
    if (mark_and_restore(&editCtx, s, env_.commands->env().doc->m_internalXml, marked, msg) != 0) return -1;
    bool ok = true;
    const std::u16string wide = to_wide(marked, &ok);
    if (!ok) return -1;
    return model.Load(wide);
}

int TableCommands::LoadTableAtSelection(TableModel& model) {
    if (env_.sync) env_.sync();
    selection_range r;
    if (!selection(r)) return -1;
    fill_edit_context(r);
    return load_marked(model);
}

int TableCommands::LoadTableAtSegment(TableModel& model, int segment) {
    if (env_.sync) env_.sync();
    const fseg* s = seg(segment);
    if (!s) return -1;
    editCtx = fcmini_edit_ctx{};
    editCtx.start_frame = s->owner_frame;
    editCtx.start_moji = s->moji_id;
    editCtx.start_side = 0;
    if (const TypingFormat* f = env_.format) {
        editCtx.bold_state = f->bold;
        editCtx.italic_state = f->italic;
        editCtx.underline_state = f->underline;
        editCtx.superscript_state = f->superscript;
        editCtx.subscript_state = f->subscript;
    }
    return load_marked(model);
}

int TableCommands::FindCaretCell(int i) const {
    const fcmini_ctx* s = segments();
    if (!s) return -1;
    for (int steps = 0; steps <= s->seg_count && seg(i); ++steps) {
        const fseg& g = *seg(i);
        if (g.kind == FSEG_CELL) return i;
        // The content of a nested block stands for the block's owner in the
        // text around it.
        if (g.kind == FSEG_NEST && seg(g.nest.object_index) && g.nest.object_index < i) i = g.nest.object_index;
        --i;
    }
    return -1;
}

int TableCommands::FindTableRuleSegment(int i) const {
    const fcmini_ctx* s = segments();
    if (!s) return 0;
    const int cell = FindCaretCell(i);
    if (const fseg* c = seg(cell)) {
        const int t = c->cell.table_index;
        if (const fseg* rule = seg(t); rule && rule->kind == FSEG_TABLE) return t;
    }
    return s->seg_count;
}

bool TableCommands::caret_cell(int& row, int& column, int& rule) const {
    selection_range r;
    if (!selection(r)) return false;
    const int cell = FindCaretCell(r.first_index);
    if (cell < 0) return false;
    rule = FindTableRuleSegment(cell);
    if (!seg(rule)) return false;
    row = seg(cell)->cell.row_no - 1;
    column = seg(cell)->cell.col_no - 1;
    if (env_.cells) {
        env_.cells->caret_row = row + 1;
        env_.cells->caret_column = column + 1;
    }
    return true;
}

int TableCommands::GetSelectedCellRange(int& first_column, int& first_row, int& last_column, int& last_row) const {
    const fcmini_ctx* s = segments();
    if (!s) return 0;
    int n = 0;
    // The selected cells lie in the span the selection marked.
    const int from = s->marked_cells_first <= s->marked_cells_last ? std::max(0, s->marked_cells_first) : 0;
    const int to = s->marked_cells_first <= s->marked_cells_last ? s->marked_cells_last : s->seg_count - 1;
    for (int i = from; i <= to && seg(i); ++i) {
        const fseg& g = *seg(i);
        if (g.kind != FSEG_CELL || !g.cell_selected) continue;
        const int c = g.cell.col_no - 1, r = g.cell.row_no - 1;
        if (n++ == 0) {
            first_column = last_column = c;
            first_row = last_row = r;
            continue;
        }
        first_column = std::min(first_column, c);
        first_row = std::min(first_row, r);
        last_column = std::max(last_column, c);
        last_row = std::max(last_row, r);
    }
    return n;
}

void TableCommands::TakeNewCellFont() {
    if (!env_.cells) return;
    env_.cells->font.name = env_.japanese_box ? env_.japanese_box() : std::string();
    env_.cells->font.size = text_number(env_.size_box ? env_.size_box() : std::string());
}

void TableCommands::CaptureToolbarFont() {
    if (!env_.cells) return;
    table_cell_font& f = env_.cells->font;
    const std::string jfont = env_.japanese_box ? env_.japanese_box() : std::string();
    f.latin_name = env_.latin_box ? env_.latin_box() : std::string();
    f.name = jfont;
    std::string size = env_.size_box ? env_.size_box() : std::string();
    if (size.empty()) {
        float pending = env_.format ? env_.format->size : 0.0f;
        if (pending == 0.0f) {
            pending = 10.5f;
            if (env_.format) env_.format->size = pending;
        }
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.1f", double(pending));
        size = buf;
    }
    f.size = text_number(size);
    const TypingFormat* t = env_.format;
    f.colour = t ? std::to_string(t->red) + "," + std::to_string(t->green) + "," + std::to_string(t->blue) : "0,0,0";
}

int TableCommands::HasCellSelectionGap(int i) const {
    const fcmini_ctx* s = segments();
    if (!s || i < 1) return 0;
    int found = -1;
    for (int k = i; k < s->seg_count; ++k)
        if (seg(k)->kind == FSEG_TABLE || seg(k)->kind == FSEG_CELL) {
            found = k;
            break;
        }
    if (found < 0 || seg(found)->kind == FSEG_TABLE || seg(found)->cell.next_cell == -1) return 0;
    const fseg* rule = seg(seg(found)->cell.table_index);
    if (!rule || rule->kind != FSEG_TABLE) return 0;
    const int first = rule->table.first_cell;
    // The first selected row and the first selected column run without a
    // gap.
    for (int pass = 0; pass < 2; ++pass) {
        int fixed = -1, expected = -1;
        int steps = 0;
        for (int k = first; seg(k) && seg(k)->kind == FSEG_CELL && steps++ <= s->seg_count; k = seg(k)->cell.next_cell) {
            const fseg_cell& c = seg(k)->cell;
            if (seg(k)->cell_selected) {
                const int own = pass == 0 ? c.row_no : c.col_no;
                const int along = pass == 0 ? c.col_no : c.row_no;
                const int span = std::max(1, pass == 0 ? c.col_span : c.row_span);
                if (fixed < 0) {
                    fixed = own;
                    expected = along;
                }
                if (own == fixed) {
                    if (along != expected) return 1;
                    expected += span;
                } else if (pass == 0) {
                    break;
                }
            }
            if (c.next_cell == -1) break;
        }
    }
    return 0;
}

// The ending: the table written into the worksheet and composed, or the
// command's message and the worksheet as it was. With the selection rule,
// a command without Shift leaves no range: the anchor goes before the
// composition, so that the caret comes to the cell the command marked; with
// Shift an empty anchor takes the caret's place afterwards.
int TableCommands::commit_text(std::string& text, int fail_message, bool selection_rule) {
    CEditCommands& cmds = *env_.commands;
    fcmini_ctx* s = segments();
    if (env_.format) env_.format->document_changed = 1;
    const bool shift = selection_rule && env_.shift_held && env_.shift_held();
    if (s && selection_rule && !shift) s->anchor_rec = caret_pos{};
    if (cmds.ApplyEdit(text, fail_message) != 1) return 0;
    if (s && shift && s->anchor_rec.x == 0 && s->anchor_rec.y == 0) s->anchor_rec = s->caret_rec;
    if (env_.scroll_caret) env_.scroll_caret();
    return 1;
}

int TableCommands::FinishTableCommand(TableModel& model, int fail_message, bool selection_rule) {
    std::string msg;
    if (model.Validate(msg) != 0) return 0;
    std::u16string out;
    if (model.Store(out) != 0) return 0;
    table_commands_remove_all(out, u"<rep-s />");
    table_commands_remove_all(out, u"<rep-e />");
    table_commands_remove_all(out, u"<pend />");
    std::string text = to_utf8(out);
    return commit_text(text, fail_message, selection_rule);
}
