/*
 * Runs the character-border dialog over the document's segment list. EditCharBorder turns the
 * selection into editCtx, has the text marked, and fills border either with the values of the box
 * around the selection or with defaults for a new one. It keeps the text to build on in
 * borderSource, without the old box. ApplyCharBorder checks the entered values against the limits
 * left in border, adds them to editCtx and commits borderSource with the new box, so
 * EditCharBorder has to run first. BorderDialogEnabled looks at the segments and selection alone
 * to decide whether the command is offered.
 */
#include "main/format/border_dialog.h"

#include <algorithm>
#include <cmath>

#include "main/commands/edit_commands.h"
#include "main/compose/caret_stops.h"
#include "main/editengine/border_box.h"
#include "main/editengine/marking.h"
#include "main/editengine/run_selection.h"
#include "main/editengine/segment_lookups.h"
#include "main/editengine/tag_edit.h"
#include "main/editengine/wide_text.h"
#include "main/format/text_border_state.h"
#include "main/text/units.h"
#include "main/view/caret_model.h"
#include "main/view/caret_restore.h"
#include "main/view/selection_lookups.h"

namespace {

constexpr int kBorderFailed = 238;
constexpr int kValueOutOfRange = 231;
constexpr int kMarginSum = 239;
// In hundredths of a point, the unit of the segment widths used here.
constexpr int32_t kCharWidth = 1050;  // a 10.5-point character

// Kinds that count as one character of a selection; frames, lines, end marks and other structure
// do not.
bool selectable(int32_t kind) {
    return kind == FSEG_CHAR || kind == FSEG_IMAGE || kind == FSEG_BOX || kind == FSEG_TABLE ||
           kind == FSEG_FORMULA || kind == FSEG_FIGURE || kind == FSEG_JIDORI;
}

bool object_kind(int32_t kind) {
    return kind == FSEG_IMAGE || kind == FSEG_FORMULA || kind == FSEG_FIGURE;
}

// The line kind the document names for a border-kind code.
std::string frame_word(int32_t kind) {
    switch (kind) {
        case 0: return "thin";
        case 5: return "thick";
        case 1: return "double";
        case 2: return "dotted";
        case 3: return "dashed";
        case 6: return "nothing";
        default: return "none";
    }
}

// The segments of the range from before a to before b (each end moved
// behind its segment by side 2), ordered; false when an end is missing.
bool selected_span(const fcmini_ctx& s, int first, int first_side, int last, int last_side, int& a, int& b) {
    if (first < 0 || last < 0 || first_side < 1 || last_side < 1) return false;
    // a is the first segment inside and b the first one behind. From segment 4, side 2, to segment
    // 7, side 1, gives 5 and 7: segments 5 and 6. A side of 0 counts as a missing end.
    a = first + (first_side == 2 ? 1 : 0);
    b = last + (last_side == 2 ? 1 : 0);
    if (a > b) std::swap(a, b);
    // b may equal the segment count, as it is an exclusive end; a may not.
    return a >= 0 && b >= 0 && a < s.seg_count && b <= s.seg_count;
}

int32_t int_of(const std::u16string& text) {
    return c_atoi(to_utf8(text));
}
double double_of(const std::u16string& text) {
    return c_strtod(to_utf8(text));
}

}  // namespace

// One unit of the result stands for 2.835 points, cut towards zero: a frame of 200 with a text of
// 143 leaves 57 points and gives 20. A text wider than its frame can give a negative result, which
// ApplyCharBorder treats separately.
int32_t border_free_width(int32_t frame_width_pt, int32_t text_width_pt) {
    return int32_t(double(frame_width_pt - text_width_pt) * 100.0 / 283.5);
}

// Gives the position in the dialog's list, which differs from the kind codes of frame_word:
// "thick" is code 5 but position 2. An empty name counts as thin; an unknown one gives -1.
int border_position_of_frame(const std::u16string& frame) {
    if (frame == u"none") return 0;
    if (frame.empty() || frame == u"thin") return 1;
    if (frame == u"thick") return 2;
    if (frame == u"dotted") return 3;
    if (frame == u"double") return 4;
    if (frame == u"dashed") return 5;
    if (frame == u"nothing") return 6;
    return -1;
}

// Returns 1 once the values are ready and the dialog callback, if set, has run, and 0 when there
// is no usable selection or the marking fails.
int TextBorderState::EditCharBorder() {
    fcmini_ctx* sp = segments();
    if (!sp || sp->seg_count <= 0) return 0;
    fcmini_ctx& s = *sp;
    const auto seg = [&](int i) -> const fseg& { return s.segs[std::size_t(i)]; };
    const int n = s.seg_count;
    const selection_range r = NormalizeSelection(s.anchor_rec, s.caret_rec, s);
    if (r.first_index < 0 || r.first_index >= n) return 0;
    const int first = r.first_index;
    // Stays -1 when the selection has no usable second end; the code below then works with first
    // alone.
    const int last = r.last_index >= 0 && r.last_index < n ? r.last_index : -1;
    // Cleared first, so that no value of an earlier edit reaches the marking.
    editCtx = fcmini_edit_ctx{};
    editCtx.start_frame = seg(first).owner_frame;
    editCtx.start_moji = seg(first).moji_id;
    editCtx.start_side = r.first_side;
    if (last >= 0) {
        editCtx.end_frame = seg(last).owner_frame;
        editCtx.end_moji = seg(last).moji_id;
        editCtx.end_side = r.last_side;
    }
    // -1 means not yet known; an existing box whose width cannot be read still has it when the
    // free width is worked out.
    border.count = -1;

    // The box the selection lies in: its nested block (box start) and the
    // end mark of that block (box end); the range widens to its content.
    int frame = last >= 0 ? last : first;
    // Walks back to the nearest frame segment. A nested block has its FSEG_NEST directly before
    // that frame, which is what the tests on frame - 1 rely on.
    while (frame > 0 && seg(frame).kind != FSEG_FRAME)
        --frame;
    // A fitted run inside a box is a nested block of its own: the box is
    // the block that holds the run's segment.
    for (int depth = 0; depth < 8 && frame > 0 && seg(frame - 1).kind == FSEG_NEST &&
                        seg(frame - 1).nest.nest_kind == 3;
         ++depth) {
        // The block does not name its owner, so the list is searched for the run whose anchor
        // points to it; the walk back then starts again from that run. The depth limit ends the
        // loop even if the links form a circle.
        const int run_block = frame - 1;
        int run = -1;
        for (int i = 0; i < n && run < 0; ++i)
            if (seg(i).kind == FSEG_JIDORI && seg(i).anchor == run_block) run = i;
        if (run < 0) break;
        frame = run;
        while (frame > 0 && seg(frame).kind != FSEG_FRAME)
            --frame;
    }
    int box_start = -1, box_end = -1;
    // Sets editCtx to the first and last content segments of the block at from. With the block at
    // 10, its frame at 11, line at 12 and end mark at 17, the content runs from 13 to 15. If a
    // boundary is missing nothing is changed, box_start stays -1 and the selection is handled as a
    // new border.
    const auto widen = [&](int from) {
        int line = from;
        while (line < n && seg(line).kind != FSEG_LINE)
            ++line;
        int start = line + 1;
        // A segment without an owner frame is not content, so the start moves past it.
        if (start < n && seg(start).owner_frame == 0) ++start;
        int end = from;
        while (end < n && seg(end).kind != FSEG_END)
            ++end;
        if (start >= n || end >= n || end - 2 < 0) return false;
        editCtx.start_frame = seg(start).owner_frame;
        editCtx.start_moji = seg(start).moji_id;
        editCtx.end_frame = seg(end - 2).owner_frame;
        editCtx.end_moji = seg(end - 2).moji_id;
        // A caret alone has left the end side at 0; it becomes the selection's own side or else 2,
        // behind the last segment.
        if (editCtx.end_side == 0) editCtx.end_side = r.last_side > 0 ? r.last_side : 2;
        box_start = from;
        box_end = end;
        return true;
    };
    if (frame > 0 && seg(frame - 1).kind == FSEG_NEST) {
        widen(frame - 1);
    } else if (last >= 0 && seg(first).kind == FSEG_BOX && seg(last).kind == FSEG_BOX) {
        // Both ends of the selection are box segments seen from outside. The anchor of the first
        // leads to the nested block that holds its content.
        const int linked = seg(first).anchor;
        if (linked > 0 && linked < n && seg(linked).kind == FSEG_NEST) widen(linked);
    }

    CPrintDoc& doc = *env_.commands->env().doc;
    std::string marked;
    // Works from editCtx, so widening to the box has to be finished before this call.
    if (mark_and_restore(&editCtx, &s, doc.m_internalXml, marked, lastError) != 0) return 0;
    const std::u16string marked_wide = to_wide(marked);

    const int frame_seg = owner_frame_segment(s, seg(first).owner_frame);
    const int32_t frame_units = frame_seg >= 0 ? std::max<int32_t>(0, seg(frame_seg).width) : 0;
    border.frame_width = frame_units / 100;
    // Whole 10.5-point characters in the frame, less one: 21000 / 1050 - 1 = 19.
    border.largest_count = frame_units / kCharWidth - 1;

    const auto count_selected = [&]() {
        int a = 0, b = 0;
        // Without two usable ends the count is 1.
        if (!selected_span(s, first, r.first_side, last, r.last_side, a, b)) return 1;
        int count = 0;
        for (int i = a; i < b; ++i)
            if (selectable(seg(i).kind)) ++count;
        return count;
    };

    if (box_start < 0) {
        // A new border.
        border.count = count_selected();
        border.top = border.bottom = border.left = border.right = 1.0;
        border.kind_position = 1;
        border.object_flag = 0;
        // Covers both end segments whatever their sides, and just first when there is no last.
        for (int i = first; i <= std::max(first, last); ++i)
            if (object_kind(seg(i).kind)) border.object_flag = 1;
        border.fitting = 0;
        int32_t text = 0;
        int a = 0, b = 0;
        if (selected_span(s, first, r.first_side, last, r.last_side, a, b))
            for (int i = a; i < b; ++i) {
                const fseg& g = seg(i);
                // A character is taken to be as wide as its font size, and the paragraph end mark
                // adds nothing. Four characters of 1050 give 4200, a text width of 42 points.
                if (g.kind == FSEG_CHAR && g.chr.codes[0] != kParaEndMark) text += g.chr.font_size;
                else if (selectable(g.kind) && g.kind != FSEG_CHAR) text += g.width;
            }
        border.text_width = text / 100;
        border.free_width = border_free_width(border.frame_width, border.text_width);
        // With less than one unit free, the side margins start at what is left instead of 1.
        border.left = border.right = border.free_width < 1 ? double(border.free_width) : 1.0;
        borderSource = marked_wide;
    } else {
        // The box the range lies in: its tags come out of the text the
        // Applies start from, and its values fill the dialog.
        border.object_flag = 0;
        // Starts behind the block's first three segments, its nest, frame and line.
        for (int i = box_start + 3; i < box_end; ++i)
            if (object_kind(seg(i).kind)) border.object_flag = 1;
        std::u16string without, element;
        // Apply adds its box to the text without the old one, so changing a border replaces it and
        // does not nest a second box.
        FindEnclosingBorderBox(without, marked, element);
        borderSource = without;
        border.fitting = 0;
        if (element.find(u"<jidori ", 1) != std::u16string::npos) {
            std::u16string value, rest;
            // The fitted width is stored as a number of characters. If it cannot be read, count
            // stays -1 and is derived from the segments further down.
            if (RemoveTagAttribute(value, rest, element, u"width") == 0) {
                border.count = int_of(value);
                border.fitting = 1;
            }
        } else {
            border.count = count_selected();
        }
        // Cut at the first '>' so that margin and frame are read from the box's own tag and not
        // from an element inside it.
        const std::size_t open = element.find(u"<kakomi");
        const std::size_t gt = open == std::u16string::npos ? open : element.find(u'>', open);
        const std::u16string start_tag = gt == std::u16string::npos ? element : element.substr(0, gt + 1);
        std::u16string margin, rest;
        RemoveTagAttribute(margin, rest, start_tag, u"margin");
        // The order is top, right, bottom, left, and values not given stay 0: "2,1" sets top to 2
        // and right to 1.
        double m[4] = {0, 0, 0, 0};
        if (!margin.empty()) {
            std::size_t from = 0;
            for (int k = 0; k < 4 && from <= margin.size(); ++k) {
                const std::size_t comma = margin.find(u',', from);
                m[k] = double_of(margin.substr(from, comma == std::u16string::npos ? std::u16string::npos : comma - from));
                if (comma == std::u16string::npos) break;
                from = comma + 1;
            }
        }
        border.top = m[0];
        border.right = m[1];
        border.bottom = m[2];
        border.left = m[3];
        std::u16string frame_value;
        if (RemoveTagAttribute(frame_value, rest, start_tag, u"frame") == 0) {
            const int p = border_position_of_frame(frame_value);
            if (p >= 0) border.kind_position = p;
        }
        // Prefers the width of the block segment and falls back to that of the segment behind it
        // when the first is not positive.
        const int32_t content = seg(box_start).width > 0 ? seg(box_start).width
                                : box_start + 1 < n ? seg(box_start + 1).width : 0;
        border.text_width = content / 100;
        if (border.count < 0) {
            // Four of the segments from start to end mark are structure: a block at 10 with its
            // end mark at 17 holds 3.
            border.count = box_end - box_start - 4;
            border.free_width = border_free_width(border.frame_width, border.text_width);
        } else {
            // A known count is turned into points at 10.5 each, so 10 characters take 105.
            border.free_width = border_free_width(border.frame_width, border.count * kCharWidth / 100);
        }
    }
    if (env_.open_border_dialog) env_.open_border_dialog();
    return 1;
}

// Checks come before the first write to editCtx, so a refused value shows its message and leaves
// the edit as it was. Returns 1 only when the commit succeeded.
int TextBorderState::ApplyCharBorder(const border_apply_values& v) {
    if (!segments()) return 0;
    const settings_ui& ui = env_.ui;
    const std::vector<BorderKindEntry>* kinds = env_.border_kinds;
    const int position = v.position < 0 ? 0 : v.position;
    // A position past the list, or no list, gives -1 and so a box with the frame "none".
    const int32_t kind = kinds && position < int(kinds->size()) ? (*kinds)[std::size_t(position)].kind : -1;
    const int32_t count = int_of(v.count), top = int_of(v.top), bottom = int_of(v.bottom);
    const int32_t left = int_of(v.left), right = int_of(v.right);
    const auto range_text = [](int low, int high) {
        return std::to_string(low) + "以上" + std::to_string(high) + "以下";
    };
    if (count > border.largest_count) {
        ui.show(kValueOutOfRange, {"字取り", range_text(1, std::min(border.largest_count, kBorderMarginLimit))});
        return 0;
    }
    if (top > kBorderMarginLimit) {
        ui.show(kValueOutOfRange, {"上マージン", range_text(0, kBorderMarginLimit)});
        return 0;
    }
    if (bottom > kBorderMarginLimit) {
        ui.show(kValueOutOfRange, {"下マージン", range_text(0, kBorderMarginLimit)});
        return 0;
    }
    // Fitting sets the width by the number of characters; otherwise the selected text's own width
    // from EditCharBorder counts.
    const int32_t fitted = v.fitting ? count * kCharWidth / 100 : border.text_width;
    const int32_t free = border_free_width(border.frame_width, fitted);
    // A text already wider than its frame keeps the per-side limit alone.
    const int32_t side_limit = free >= 0 ? std::min(free, kBorderMarginLimit) : kBorderMarginLimit;
    if (left > side_limit) {
        ui.show(kValueOutOfRange, {"左マージン", range_text(0, side_limit)});
        return 0;
    }
    if (right > side_limit) {
        ui.show(kValueOutOfRange, {"右マージン", range_text(0, side_limit)});
        return 0;
    }
    // Each side may pass alone and still be too much together: with 5 free, margins of 3 and 3 are
    // refused. A negative free width skips this test.
    if (free >= 0 && left + right > free) {
        ui.show(kMarginSum, {std::to_string(free)});
        return 0;
    }

    // 0 stands for no fitting.
    editCtx.jidori_width = v.fitting ? float(count) : 0.0f;
    editCtx.kakomi_margin_top = float(double_of(v.top));
    editCtx.kakomi_margin_right = float(double_of(v.right));
    editCtx.kakomi_margin_left = float(double_of(v.left));
    editCtx.kakomi_margin_bottom = float(double_of(v.bottom));
    editCtx.kakomi_frame = frame_word(kind);
    std::string marked = to_utf8(borderSource), out;
    // borderSource is empty when EditCharBorder has prepared nothing, and then there is no text to
    // put a box in.
    if (marked.empty() || updKakomi(editCtx, marked, out, lastError) != 0) return 0;
    RemoveEmptyStylePairs(out);
    return commit(out, kBorderFailed) == 1 ? 1 : 0;
}

// Mirrors the selection handling of EditCharBorder but changes nothing. The cheap checks on the
// first segment come first, as the later ones index the segment list with it.
bool BorderDialogEnabled(const fcmini_ctx& s, bool whole_block) {
    if (s.seg_count <= 0) return false;
    const selection_range r = NormalizeSelection(s.anchor_rec, s.caret_rec, s);
    if (r.first_index < 0 || r.first_index >= s.seg_count) return false;
    if (s.segs[std::size_t(r.first_index)].kind == FSEG_TABLE) return false;
    // The caret alone: inside a box, whose dialog then opens on it.
    if (!caret_has_selection(s)) return IsInKind6Frame(s, s.caret_rec) == 1;
    if (whole_block || SelectionSpansTableCells(s) == 1) return false;
    if (SelectionHasObject(s, s.anchor_rec.seg, s.anchor_rec.side, s.caret_rec.seg, s.caret_rec.side) == 1 ||
        SelectionHasFlaggedRun(s) == 1 || SelectionHasTab(s) == 1)
        return false;
    // A missing second end makes the range the first segment alone.
    const int last = r.last_index >= 0 && r.last_index < s.seg_count ? r.last_index : r.first_index;
    const int a = std::min(r.first_index, last), b = std::max(r.first_index, last);
    if (a == b) {
        const int32_t k = s.segs[std::size_t(a)].kind;
        return k != FSEG_NEST && k != FSEG_TABLE;
    }
    // Boxes alone or other content alone may be bordered, but not a mixture. Lines, frames, end
    // marks and the like count as neither, so a selection across a line break is judged by its
    // content.
    bool boxes = false, others = false;
    for (int i = a; i <= b; ++i) {
        const int32_t k = s.segs[std::size_t(i)].kind;
        // A table or a nested block inside the range cannot go into a box.
        if (k == FSEG_TABLE || k == FSEG_NEST) return false;
        if (k == FSEG_BOX) boxes = true;
        else if (k != FSEG_PEN && k != FSEG_LINE && k != FSEG_FRAME && k != FSEG_END && k != FSEG_ARRAY_END)
            others = true;
    }
    return !(boxes && others);
}
