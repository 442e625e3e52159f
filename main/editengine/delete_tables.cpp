// Deleting next to tables: when the selection of a delete touches a table,
// these rules decide from the marked text and from the composed segments at
// the caret and the anchor whether a table goes whole, whether the closing
// bracket or asterisk mark of a problem number survives, and how the
// paragraphs on both sides of a table are closed, joined or opened again.
// The first rule that applies writes the document.
#include "main/compose/caret_stops.h"
#include "main/editengine/delete_formats.h"
#include "main/editengine/delete_range.h"
#include "main/editengine/marked_text.h"
#include "main/editengine/segment_fields.h"

namespace df = delete_format;

namespace {

constexpr std::string_view kClosingBrackets[] = {"】", "］", "）", "〕", "》", ")", "]"};

bool is_closing_bracket(std::string_view c) {
    for (std::string_view b : kClosingBrackets)
        if (c == b) return true;
    return false;
}

// A closing bracket followed by a font tag's start (`<font name="`), or by
// an asterisk and that start.
bool bracket_form(std::string_view r, std::string_view between) {
    const std::string_view c = first_char(r);
    return is_closing_bracket(c) && r.substr(c.size()).starts_with(std::string(between) + "<font name=\"");
}

bool asterisk_form(std::string_view r) {
    const std::string_view c = first_char(r);
    return is_closing_bracket(c) && r.substr(c.size()).starts_with("*<font name=");
}

struct view_segments {
    const fcmini_ctx& segs;
    int caret, anchor;

    bool table_at(int i) const { return caret_kind_is(segs, i, FSEG_TABLE); }
    const fseg* at(int i) const { return caret_seg(segs, i); }
    // The paragraph-end mark two places before a segment (a table box stands
    // two places behind the mark of the paragraph before it).
    bool mark_two_before(int i) const {
        const fseg* s = at(i - 2);
        return i >= 2 && s && seg_is_para_end(*s);
    }
    bool different_paragraphs() const {
        const fseg* a = at(anchor);
        const fseg* c = at(caret);
        return !a || !c || !seg_same_paragraph(*a, *c);
    }
    // The anchor's paragraph comes before the caret's.
    bool anchor_paragraph_lower() const {
        const fseg* a = at(anchor);
        const fseg* c = at(caret);
        if (!a || !c) return false;
        if (seg_frame_id(*a) == seg_frame_id(*c)) return seg_para_no(*a) < seg_para_no(*c);
        return anchor < caret;
    }
    bool protected_before_caret() const {
        const fseg* s = at(caret - 1);
        return s && s->kind == FSEG_CHAR && seg_protected(*s);
    }
};

bool closed(std::string_view text) {
    const std::size_t close = find_last(text, "</p>");
    const std::size_t open = find_last(text, "<p ");
    return close != npos && (open == npos || close > open);
}

// What a rule writes when it cannot settle the document: nothing removed,
// the caret at the range start.
std::string unchanged(const delete_parts& p) {
    return df::join({p.before, kMarkCaret, p.range, p.tail});
}

std::string join_rule(const delete_parts& p) {
    const std::size_t at = find_last(p.before, "<p ");
    if (at == npos) return df::kept_then_caret(p.before, p.range, p.tail);
    const std::string_view last = std::string_view(p.before).substr(at);
    const std::size_t gt = last.find('>');
    if (gt == npos) return unchanged(p);
    const std::string_view content = last.substr(gt + 1);
    // Only tags: nothing is left of the paragraph once they are taken out.
    bool only_tags = true;
    for (std::size_t k = 0, depth = 0; k < last.size() && only_tags; ++k) {
        if (last[k] == '<') ++depth;
        else if (last[k] == '>' && depth > 0) --depth;
        else if (depth == 0) only_tags = false;
    }
    if (content.empty() || only_tags) return df::caret_between(std::string_view(p.before).substr(0, at), p.tail);
    return df::kept_then_caret(p.before, p.range, p.tail);
}

std::string seam_rule(const delete_parts& p) {
    const std::string_view r = p.range;
    const std::size_t u = find_last(r, "<p "), e = find_last(r, "</p>");
    const bool r_open = u != npos && (e == npos || u > e);
    const bool r_closed = e != npos && (u == npos || e > u);
    const bool b_closed = closed(p.before);
    if (r.starts_with("<p") || (r_open && b_closed)) return df::caret_hanging(p.before, p.hanging_indent, p.tail);
    if (r_closed && holds(p.before, "<p ")) return df::closed_then_caret(p.before, p.tail);
    if (r_open || b_closed) {
        if (holds(r, "<cbreak />") || holds(r, "<pgbreak />")) {
            const std::string_view c = first_char(r);
            if (is_closing_bracket(c)) return unchanged(p);
            return df::kept_then_caret(p.before, c, p.tail);
        }
        return df::caret_between(p.before, p.tail);
    }
    return df::kept_then_caret(p.before, r, p.tail);
}

std::string elsewhere_rule(const delete_parts& p) {
    const std::string_view b = p.before, r = p.range;
    const std::size_t frame = find_last(b, "<frame");
    if (frame != npos) {
        const std::size_t gt = b.find('>', frame);
        const std::string_view behind = gt == npos ? std::string_view() : b.substr(gt + 1);
        if (!behind.starts_with("<p ") && !behind.starts_with("<p>"))
            return closed(b) ? df::hanging_caret(b, p.tail) : df::closed_hanging_caret(b, p.tail);
    }
    if (holds(r, "</p>") && !holds(r, "</p><p ")) return df::closed_then_caret(b, p.tail);
    const bool b_closed = closed(b);
    bool r_inside = false;
    const std::size_t u = find_last(r, "<p "), e = find_last(r, "</p>");
    if (u == npos && e == npos) {
        r_inside = !b_closed && holds(b, "<p ");
    } else {
        r_inside = u != npos && (e == npos || u > e);
    }
    if (b_closed && r_inside) return df::hanging_caret(b, p.tail);
    if (b_closed != r_inside) return df::caret_between(b, p.tail);
    return df::caret_closing(b, p.tail);
}

std::string table_rules(const delete_parts& p, const fcmini_edit_ctx& ctx, const view_segments& v) {
    const std::string_view b = p.before, r = p.range, t = p.tail;
    // 1: the whole table, also when the range already covers it.
    if (r.starts_with("<table") && r.ends_with("</table>")) {
        std::string out = df::caret_between(b, t);
        OpenParagraphAtFrameEnd(out);
        return out;
    }
    if (holds(r, "<table") && t.starts_with("<tgroup")) {
        const std::size_t table_end = find_at(t, "</table>");
        const std::string_view rest = table_end == npos ? std::string_view() : t.substr(table_end + 8);
        std::string out = r.starts_with("<table") ? df::caret_between(b, rest) : df::caret_closing(b, rest);
        OpenParagraphAtFrameEnd(out);
        return out;
    }
    // 2 to 4: the closing bracket and the asterisk of a problem number stay.
    const std::string_view first = first_char(r);
    if (bracket_form(r, "") || (r == first && is_closing_bracket(first)) ||
        (is_closing_bracket(first) && v.protected_before_caret())) {
        return holds(r, "<tab />") ? df::kept_then_caret(b, r, t) : df::kept_then_caret(b, first, t);
    }
    if (asterisk_form(r)) return holds(r, "<tab />") ? df::kept_then_caret(b, r, t) : unchanged(p);
    if (r.starts_with("*")) {
        const std::size_t gt = find_last(b, ">");
        const std::string_view last = gt == npos ? std::string_view() : b.substr(gt + 1);
        if (gt != npos && is_closing_bracket(last)) {
            const std::size_t lt = find_last(b.substr(0, gt), "<");
            if (lt != npos && text_at(b, lt, "<font size=")) return df::kept_then_caret(b, r, t);
            return df::caret_between(b, t);
        }
        return unchanged(p);
    }
    const bool mark_before = v.mark_two_before(v.caret) || v.mark_two_before(v.anchor);
    // 5: the caret at a table box, the anchor in another paragraph.
    if (v.table_at(v.caret) && v.different_paragraphs() && ctx.end_side == 1) {
        if (p.join_only) return join_rule(p);
        if (v.table_at(v.anchor) && mark_before && v.anchor_paragraph_lower())
            return df::caret_hanging(b, p.hanging_indent, t);
        if (!v.mark_two_before(v.caret)) return df::kept_then_caret(b, r, t);
        return seam_rule(p);
    }
    // 6: the anchor at a table box behind a paragraph end.
    if (v.table_at(v.anchor) && (ctx.end_side == 1 || ctx.end_side == 2) && mark_before &&
        v.anchor_paragraph_lower()) {
        return r.starts_with("<tgroup") ? df::kept_then_caret(b, r, t) : df::caret_hanging(b, p.hanging_indent, t);
    }
    // 7: the caret at a table box behind a paragraph end.
    if (v.table_at(v.caret) && (ctx.end_side == 1 || ctx.end_side == 2) && v.mark_two_before(v.caret)) {
        return EndsInsideOpenParagraph(b) ? df::caret_closed_empty_hanging(b, p.hanging_indent, t)
                                          : df::caret_empty_hanging(b, p.hanging_indent, t);
    }
    // 8 and 9: one paragraph end.
    if (p.join_only) return join_rule(p);
    // 10: the seam elsewhere.
    return elsewhere_rule(p);
}

}  // namespace

void delete_next_to_table(const delete_parts& parts, const fcmini_edit_ctx& ctx, const fcmini_ctx& segs,
                          std::string& out) {
    const view_segments v{segs, segs.caret_rec.seg, segs.anchor_rec.seg};
    out = table_rules(parts, ctx, v);
    remove_every(out, kMarkPend);
}
