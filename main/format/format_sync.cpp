#include "main/format/format_sync.h"

#include <algorithm>
#include <charconv>

#include "main/compose/caret_stops.h"
#include "main/document/records/work_modes.h"
#include "main/editengine/edit_context.h"
#include "main/format/format_bars.h"
#include "main/view/caret_model.h"
#include "main/view/caret_restore.h"

bool table_in_flow_test(const fcmini_ctx& ctx);

namespace {

std::string font_name(const format_sync_input& in, int32_t index) {
    if (!in.font_table || index < 0 || std::size_t(index) >= in.font_table->size()) return {};
    return (*in.font_table)[std::size_t(index)].face;
}

// The Latin box shows the icon face under the name of its roman face.
std::string latin_shown(std::string name) {
    return name == "Kelda icon" ? kDefaultLatinFace : name;
}

font_box_choice select(std::string name) {
    return {font_box_choice::SELECT, std::move(name)};
}

double text_number(const std::string& s) {
    double v = 0.0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() ? v : -1.0;
}

void sync_fonts(const format_sync_input& in, format_sync_result& r) {
    const CaretInfo& c = *in.info;
    const std::string name = font_name(in, c.font_index);
    if (in.selection) {
        if (c.face_differs == 1) {
            if (c.same_font == 1) {
                r.jbox = select(name);
                r.lbox = select(latin_shown(name));
            } else {
                r.jbox.action = r.lbox.action = font_box_choice::CLEAR;
                r.size_entry = -1;
            }
        } else {
            font_box_choice& box = c.face_class == 0 ? r.jbox : r.lbox;
            box = c.same_font == 1 ? select(c.face_class == 0 ? name : latin_shown(name))
                                   : font_box_choice{font_box_choice::CLEAR, {}};
        }
        return;
    }
    if (c.font_index >= 30) return;
    const bool first_after_load = in.worksheet_held && !in.fonts_initialised;
    if (c.face_class == 0) {
        r.jbox = select(name);
        if (first_after_load) {
            r.fonts_initialised = true;
            r.jbox.or_default = true;
            r.lbox = select(latin_shown(font_name(in, 0)));
            r.lbox.or_default = true;
        }
    } else if (c.face_class == 1) {
        r.lbox = select(latin_shown(name));
        if (first_after_load) {
            r.fonts_initialised = true;
            r.jbox = select(font_name(in, 0));
        }
    }
}

void sync_size(const CaretInfo& c, const format_bar_lists& lists, format_sync_result& r) {
    if (c.size == -1.0f) {
        r.size_entry = -1;
        r.size = 0.0f;
    } else if (c.size == 0.0f) {
        r.size_entry = 5;
        r.size = 10.5f;
    } else {
        for (std::size_t i = 0; i < lists.sizes.size(); ++i)
            if (float(text_number(lists.sizes[i])) == c.size) {
                r.size_entry = int(i);
                r.size = c.size;
                return;
            }
    }
}

bool in_range(const fcmini_ctx& ctx, int i) {
    return i >= 0 && i < ctx.seg_count && std::size_t(i) < ctx.segs.size();
}

int32_t seg_kind(const fcmini_ctx& ctx, int i) {
    return in_range(ctx, i) ? fseg_base_kind(ctx.segs[std::size_t(i)].kind) : 0;
}

bool has_selection(const fcmini_ctx& ctx) {
    return caret_has_selection(ctx);
}

// T(u) of the enable rules: the range's picture and in-flow table tests.
bool tail(const fcmini_ctx& ctx, bool unresolved_value) {
    if (!has_selection(ctx)) return true;
    const selection_range r = NormalizeSelection(ctx.anchor_rec, ctx.caret_rec, ctx);
    if (!in_range(ctx, r.first_index)) return unresolved_value;
    const int last = in_range(ctx, r.last_index) ? r.last_index : r.first_index;
    for (int i = r.first_index; i <= last; ++i)
        if (seg_kind(ctx, i) == FSEG_IMAGE) return false;
    return table_in_flow_test(ctx);
}

}  // namespace

// Either end on a table that stands in the text flow (its place mode, read
// from the anchor's copy, 0 or less) disables the control.
bool table_in_flow_test(const fcmini_ctx& ctx) {
    const selection_range r = NormalizeSelection(ctx.anchor_rec, ctx.caret_rec, ctx);
    const bool end_on_table = seg_kind(ctx, r.first_index) == FSEG_TABLE || seg_kind(ctx, r.last_index) == FSEG_TABLE;
    const fseg& a = ctx.anchor_rec.seg_copy;
    const int32_t place = fseg_base_kind(a.kind) == FSEG_TABLE ? a.table.obj_style : 0;
    return !(end_on_table && place <= 0);
}

int FindFontNameEntry(const format_bar_lists& lists, int box, std::string& name) {
    const std::vector<std::string>& names = box == 0 ? lists.jfonts : lists.lfonts;
    if (std::find(names.begin(), names.end(), name) != names.end()) return 1;
    name = box == 0 ? kDefaultJapaneseFace : kDefaultLatinFace;
    return 0;
}

format_sync_result SyncFormatState(const format_sync_input& in, const format_bar_lists& lists) {
    format_sync_result r;
    const bool mode = in.work_mode == WORK_MODE_PRINT_EDIT || in.work_mode == WORK_MODE_ANSWER_SHEET ||
                      (in.work_mode == WORK_MODE_MYDB && in.display_state == 2);
    if (!mode || !in.info) return r;
    const CaretInfo& c = *in.info;
    r.applies = true;
    if (in.selection) {
        r.object11 = in.has_formula ? 0 : -1;
        r.object14 = in.has_figure ? 0 : -1;
    }
    r.bold = c.bold == 1;
    r.italic = c.italic == 1;
    for (std::size_t i = 0; i < lists.colours.size(); ++i)
        if ((lists.colours[i] & 0xFFFFFF) == (c.colour & 0xFFFFFF)) {
            r.colour_entry = int(i);
            break;
        }
    if (c.underlined == 1) {
        r.underline = 1;
        for (std::size_t i = 0; i < lists.underline_kinds.size(); ++i)
            if (lists.underline_kinds[i] == c.underline_style) r.underline_entry = int(i);
    }
    r.vertical = c.vertical;
    r.superscript = c.vertical == 1;
    r.subscript = c.vertical == 2;
    r.border = c.in_box == 1;
    // Alignment codes 1 … 4 check buttons 3, 0, 2, 1.
    static constexpr int kAlignButton[] = {-1, 3, 0, 2, 1};
    if (c.line_align >= 1 && c.line_align <= 4) r.align_state = kAlignButton[c.line_align] + 1;
    const int cell = cell_align_button(c.cell_valign);
    r.cell_state = cell < 0 ? 0 : cell + 1;
    sync_fonts(in, r);
    if (r.size_entry == -2) sync_size(c, lists, r);
    return r;
}

void ApplySyncToTypingFormat(const format_sync_result& r, const format_bar_lists& lists, TypingFormat& f) {
    if (!r.applies) return;
    f.bold = r.bold;
    f.italic = r.italic;
    f.underline = r.underline;
    if (r.underline_entry >= 0) f.underline_kind = lists.underline_kinds[std::size_t(r.underline_entry)];
    f.superscript = r.superscript;
    f.subscript = r.subscript;
    f.border = r.border;
    if (r.colour_entry >= 0) {
        const int32_t c = lists.colours[std::size_t(r.colour_entry)];
        f.red = c & 0xFF;
        f.green = (c >> 8) & 0xFF;
        f.blue = (c >> 16) & 0xFF;
    }
    f.align = r.align_state;
    f.font_name_set = 0;
    f.size_set = 0;
    if (r.size_entry != -2) f.size = r.size;
}

int ShouldApplyStyle(const fcmini_ctx& ctx, int command) {
    const selection_range r = NormalizeSelection(ctx.anchor_rec, ctx.caret_rec, ctx);
    if (!in_range(ctx, r.first_index) || !in_range(ctx, r.last_index)) return 0;
    const fseg& lo = ctx.segs[std::size_t(r.first_index)];
    const fseg& hi = ctx.segs[std::size_t(r.last_index)];
    switch (command) {
        case CMD_FORMAT_BOLD: return lo.chr.bold == 1 && hi.chr.bold == 0 ? 0 : 1;
        case CMD_FORMAT_ITALIC: return lo.chr.italic == 1 && hi.chr.italic == 0 ? 0 : 1;
        case CMD_FORMAT_SUPERSCRIPT: return lo.chr.shift_y < 0 && hi.chr.shift_y >= 0 ? 0 : 1;
        case CMD_FORMAT_SUBSCRIPT: return lo.chr.shift_y > 0 && hi.chr.shift_y <= 0 ? 0 : 1;
        case CMD_FORMAT_UNDERLINE: {
            int i = r.first_index;
            while (i > 0 && seg_kind(ctx, i) != FSEG_LINE) --i;
            const fseg* pen = nullptr;
            int32_t pen_line = -1;
            for (int line = i; i <= r.last_index; ++i) {
                const fseg& s = ctx.segs[std::size_t(i)];
                const int32_t k = fseg_base_kind(s.kind);
                if (k == FSEG_LINE) line = i;
                if (k == FSEG_PEN) {
                    pen = &s;
                    pen_line = line;
                    continue;
                }
                if (pen && line == pen_line && i >= r.first_index && s.x >= pen->x && s.x < pen->x + pen->width)
                    return 0;
            }
            return 1;
        }
        default: return 1;
    }
}

int NewToggleState(const toggle_press& p, const fcmini_ctx& ctx) {
    switch (p.command) {
        case CMD_FORMAT_BOLD:
        case CMD_FORMAT_ITALIC:
            return !p.was_checked && (!p.selection || ShouldApplyStyle(ctx, p.command) == 1) ? 1 : 0;
        case CMD_FORMAT_SUPERSCRIPT:
        case CMD_FORMAT_SUBSCRIPT:
            if (p.was_checked) return 0;
            return p.selection ? ShouldApplyStyle(ctx, p.command) : 1;
        case CMD_FORMAT_UNDERLINE:
            if (!p.was_checked) return 1;
            if (!p.selection) return 0;
            return ShouldApplyStyle(ctx, p.command) == 1 || p.menu_choice ? 1 : 0;
        case CMD_FORMAT_BORDER_TOGGLE: return p.was_checked ? 0 : 1;
        default: return -1;
    }
}

namespace {

// The character border toggle: boxes may be taken off over a range of
// boxes and layout segments only; plain text may be boxed.
bool border_enabled(const format_rule_input& in, const fcmini_ctx& ctx) {
    const CaretContextFlags f = in.flags ? *in.flags : CaretContextFlags{};
    if (seg_kind(ctx, ctx.caret_rec.seg) == FSEG_TABLE || f.at_table) return false;
    if (!has_selection(ctx)) return IsInKind6Frame(ctx, ctx.caret_rec) == 1;
    if (in.whole_block) return false;
    const selection_range r = NormalizeSelection(ctx.anchor_rec, ctx.caret_rec, ctx);
    if (!in_range(ctx, r.first_index)) return false;
    if (seg_kind(ctx, r.first_index) == FSEG_TABLE) return false;
    const int last = in_range(ctx, r.last_index) ? r.last_index : r.first_index;
    if (last == r.first_index) {
        const int32_t k = seg_kind(ctx, r.first_index);
        return k != FSEG_NEST && k != FSEG_TABLE;
    }
    bool boxes = false, other = false;
    for (int i = r.first_index; i <= last; ++i) {
        const int32_t k = seg_kind(ctx, i);
        if (k == FSEG_BOX) boxes = true;
        else if (k != FSEG_FRAME && k != FSEG_LINE && k != FSEG_PEN && k != FSEG_END && k != FSEG_ARRAY_END)
            other = true;
    }
    return !(boxes && other);
}

}  // namespace

bool FormatCommandEnabled(int command, const format_rule_input& in, const fcmini_ctx& ctx) {
    if (!in.editing) return false;
    const CaretContextFlags f = in.flags ? *in.flags : CaretContextFlags{};
    const bool style_blocked = in.whole_block || in.object11 || in.object14 || in.box;
    switch (command) {
        case CMD_FORMAT_JFONT:
        case CMD_FORMAT_LFONT:
            if (in.whole_block || in.object11 || in.object14 || in.box) return in.box_content;
            return tail(ctx, false);
        case CMD_FORMAT_COLOUR:
        case CMD_FORMAT_SIZE:
            if (in.object14 || in.box) return in.box_content;
            return tail(ctx, false);
        case CMD_FORMAT_BOLD:
        case CMD_FORMAT_ITALIC: return !style_blocked && tail(ctx, true);
        case CMD_FORMAT_UNDERLINE:
            if (in.whole_block || in.object14 || in.box) return false;
            return !has_selection(ctx) || table_in_flow_test(ctx);
        case CMD_FORMAT_SUPERSCRIPT: return !style_blocked && in.vertical != 2 && tail(ctx, true);
        case CMD_FORMAT_SUBSCRIPT: return !style_blocked && in.vertical != 1 && tail(ctx, false);
        case CMD_FORMAT_BORDER_TOGGLE: return border_enabled(in, ctx);
        // Enclosed characters come with their editor.
        case CMD_FORMAT_ENCLOSED_BAR: return false;
        // The cells' vertical alignment: editing with the caret in a cell.
        case CMD_VALIGN_TOP:
        case CMD_VALIGN_MIDDLE:
        case CMD_VALIGN_BOTTOM: return f.in_cell != 0;
        case CMD_ALIGN_LEFT:
        case CMD_ALIGN_CENTRE:
        case CMD_ALIGN_RIGHT:
        case CMD_ALIGN_JUSTIFY: return !in.box && !f.in_nested && !f.touches_object;
        case CMD_INDENT_INCREASE:
        case CMD_INDENT_DECREASE:
            if (f.in_cell || f.at_table || in.centre_or_right_checked) return false;
            return command == CMD_INDENT_INCREASE ? !f.indent_at_maximum : !f.indent_at_minimum;
        case CMD_SPACE_BEFORE_INCREASE: return !f.in_cell && !f.at_table && !f.space_before_at_maximum;
        case CMD_SPACE_BEFORE_DECREASE: return !f.in_cell && !f.at_table && !f.space_before_at_minimum;
        case CMD_SPACE_AFTER_INCREASE: return !f.in_cell && !f.at_table && !f.space_after_at_maximum;
        case CMD_SPACE_AFTER_DECREASE: return !f.in_cell && !f.at_table && !f.space_after_at_minimum;
        default: return true;
    }
}

void FillTypingToggles(const TypingFormat& f, fcmini_edit_ctx& ctx) {
    ctx.bold_state = f.bold;
    ctx.italic_state = f.italic;
    ctx.underline_state = f.underline;
    ctx.superscript_state = f.superscript;
    ctx.subscript_state = f.subscript;
    ctx.format_value = f.underline_kind;
}
