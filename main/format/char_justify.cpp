/*
 * Measures the run that a selection or the caret names, and wraps it in a jidori of a chosen
 * width, changes that width or removes it. EditCharJustify resolves the range, leaves the place to
 * edit in justifyCtx and the figures for the dialog in justify, then calls the dialog callback.
 * ApplyCharJustify has to come after it, because it edits the place held in justifyCtx and commits
 * the result. The label helpers only format numbers, and JustifyDialogEnabled reads the segments
 * without changing them.
 */
#include "main/format/char_justify.h"

#include <algorithm>
#include <cstdio>

#include "main/commands/edit_commands.h"
#include "main/compose/caret_stops.h"
#include "main/document/edit_blocks.h"
#include "main/editengine/jidori_edit.h"
#include "main/editengine/run_selection.h"
#include "main/editengine/segment_lookups.h"
#include "main/editengine/wide_text.h"
#include "main/format/char_units.h"
#include "main/format/text_border_state.h"
#include "main/view/caret_model.h"

namespace {

constexpr int kJustifyFailed = 396;
constexpr int32_t kCharJustifyCharWidth = 1050;  // a 10.5-point character
constexpr int32_t kWidthUnit = 100;   // jidori widths are 1/100 character

std::u16string wide(const char* text) {
    return to_wide(std::string(text));
}

// The width in 1/100 pt of the frame that holds segment i; 0 for none.
int32_t frame_width_of(const fcmini_ctx& s, int i) {
    if (i < 0 || i >= s.seg_count) return 0;
    const int frame = owner_frame_segment(s, s.segs[std::size_t(i)].owner_frame);
    return frame >= 0 ? std::max<int32_t>(0, s.segs[std::size_t(frame)].width) : 0;
}

}  // namespace

double char_justify_minimum(int32_t extent, int32_t reference) {
    if (reference <= 0 || extent <= 0) return 0.0;
    // With extent 1000 and reference 1050, q is 20000 / 1050 = 19 and (19 + 9) / 10 = 2 gives 0.2.
    // The product is taken in 64 bits because 20 times an extent above 107374182 would overflow
    // 32.
    const int64_t q = int64_t(extent) * 20 / reference;
    return double((q + 9) / 10) / 10.0;
}

std::string char_justify_range_text(double minimum, int32_t maximum) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f以上%d以下", minimum, int(maximum));
    return text;
}

std::u16string char_justify_target_label(const std::u16string& target, double natural) {
    char width[32];
    std::snprintf(width, sizeof width, "%.1f", natural);
    // Exactly 10.0 still shows the whole text. The test is on the width, but the cut counts UTF-16
    // units.
    if (natural > 10.0) return target.substr(0, 10) + u"...（" + wide(width) + u"字）";
    return target + u"（" + wide(width) + u"字）";
}

std::u16string char_justify_width_label(double width) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", width);
    return wide(text) + u"字";
}

int TextBorderState::EditCharJustify() {
    fcmini_ctx* sp = segments();
    if (!sp || sp->seg_count <= 0) return 0;
    const fcmini_ctx& s = *sp;
    const int n = s.seg_count;
    const auto seg = [&](int i) -> const fseg& { return s.segs[std::size_t(i)]; };
    // Side 1 is before a segment and side 2 behind it, so this looks at the segment directly in
    // front of the caret; at the very start there is none and the result is -1.
    const auto object_at_caret = [&](const caret_pos& r) {
        const int at = r.side == 1 ? r.seg - 1 : r.seg;
        return at >= 0 && at < n ? FindObjectSegment(s, at) : -1;
    };

    // The run: the edit range (from, to, with their sides) and the jidori
    // segment of an existing run (-1 none).
    int from = -1, from_side = 1, to = -1, run = -1;
    const caret_pos& a = s.anchor_rec;
    const caret_pos& b = s.caret_rec;
    if (a.seg >= 0 && b.seg >= 0 && a.side > 0 && b.side > 0) {
        // Both ends become boundaries between segments: segment 5 on side 2 and segment 6 on side
        // 1 both give 6. The range then includes from and excludes to, whichever end was set
        // first.
        const int pa = a.seg + (a.side == 2 ? 1 : 0), pb = b.seg + (b.side == 2 ? 1 : 0);
        from = std::min(pa, pb);
        to = std::max(pa, pb);
        if (from < 0 || to > n || from >= n) return 0;
        // A line segment at the end is left out of the tests, so a selection that reaches into the
        // next line is judged by what comes before. If nothing else remains, the object at the
        // caret decides.
        int test_to = to;
        if (test_to > 0 && seg(test_to - 1).kind == FSEG_LINE) --test_to;
        if (test_to <= from) {
            run = object_at_caret(b);
            if (run < 0) return 0;
        } else {
            const int k_first = GetSegmentObjectKind(s, from), k_last = GetSegmentObjectKind(s, test_to - 1);
            if ((k_first == 2 || k_first == 3) && (k_last == 2 || k_last == 3)) {
                run = FindObjectSegment(s, from);
            } else {
                bool chars = false;
                // The first jidori in the range wins, even behind plain characters, and the
                // command then works on that run instead of the selected characters.
                for (int i = from; i < test_to && run < 0; ++i) {
                    if (seg(i).kind == FSEG_CHAR) chars = true;
                    else if (seg(i).kind == FSEG_JIDORI) run = i;
                }
                if (!chars && run < 0) return 0;
            }
        }
    } else {
        if (b.seg < 1 || b.seg >= n || (seg(b.seg).kind == FSEG_JIDORI && b.side == 2)) return 0;
        run = object_at_caret(b);
        if (run < 0) return 0;
        const selection_range r = NormalizeSelection(s.anchor_rec, s.caret_rec, s);
        from = to = r.first_index;
        from_side = r.first_side;
        if (from < 0 || from >= n) return 0;
    }

    // The edit context. An existing run is named by a position inside it
    // (behind its first character) without an end, which the edit engine
    // widens to the whole run; a new run by its first character and the
    // position behind its last one.
    justifyCtx = fcmini_edit_ctx{};
    if (run >= 0) {
        const int inside = seg(run).jidori.first_char;
        if (inside <= 0 || inside >= n) return 0;
        justifyCtx.start_frame = seg(inside).owner_frame;
        justifyCtx.start_moji = seg(inside).moji_id;
        justifyCtx.start_side = 2;
    } else {
        // The end has to name the last character, not a line segment behind it; stopping at from
        // keeps at least one segment in the range.
        int last = to - 1;
        while (last > from && seg(last).kind == FSEG_LINE)
            --last;
        justifyCtx.start_frame = seg(from).owner_frame;
        justifyCtx.start_moji = seg(from).moji_id;
        justifyCtx.start_side = from_side;
        justifyCtx.end_frame = seg(last).owner_frame;
        justifyCtx.end_moji = seg(last).moji_id;
        justifyCtx.end_side = 2;
    }

    CharJustifyState j;
    j.max_width = frame_width_of(s, from) / kCharJustifyCharWidth - 1;
    int first = from, last = to - 1;
    if (run >= 0) {
        j.justified = 1;
        j.new_width = double(seg(run).jidori.jidori_em) / kWidthUnit;
        first = seg(run).jidori.first_char;
        last = seg(run).jidori.last_char;
    }
    int units = 0;
    bool measured = false;
    // Measuring ends at the first line segment, so a run that goes on in the next line counts only
    // up to there. The first character measured supplies the reference width.
    for (int i = std::max(0, first); i <= last && i < n; ++i) {
        const fseg& g = seg(i);
        if (g.kind == FSEG_LINE) break;
        if (g.kind != FSEG_CHAR || g.moji_id <= 0) continue;
        const char16_t c = char16_t(g.chr.codes[0]);
        j.target += c;
        units += char_width_units(c);
        j.run_extent += g.chr.advance + g.chr.x_shift;
        if (!measured) j.reference_width = g.chr.char_width;
        measured = true;
    }
    // Nothing measured (a range that starts on a line) or a character
    // without a reference width gives no minimum: no dialog.
    if (!measured || j.reference_width <= 0) return 0;
    j.natural_width = units * 0.5;
    // A new run starts the dialog at its natural width: three full-width characters and one
    // half-width digit make 7 units, or 3.5.
    if (j.new_width == 0.0) j.new_width = j.natural_width;
    if (b.seg > 0) j.max_width = frame_width_of(s, b.seg) / kCharJustifyCharWidth;
    justify = j;
    if (env_.open_justify_dialog) env_.open_justify_dialog();
    return 1;
}

int TextBorderState::ApplyCharJustify(double width) {
    fcmini_ctx* sp = segments();
    if (!sp) return 0;
    CEditCommands& cmds = *env_.commands;
    CPrintDoc& doc = *cmds.env().doc;
    worksheet_view_state own;
    worksheet_view_state& view = cmds.env().view ? *cmds.env().view : own;
    const edit_env env = DocumentEditEnv(doc, view, cmds.env().style);
    std::string out;
    justifyCtx.jidori_width = float(width);
    // Exactly 0.0 takes the run away, every other width sets it. The new text arrives in out and
    // becomes the worksheet through commit.
    const int result = width == 0.0 ? RemoveJidori(justifyCtx, env, doc.m_internalXml, out, lastError)
                                    : updJidori(justifyCtx, env, doc.m_internalXml, out, lastError);
    if (result != 0) return 0;
    if (commit(out, kJustifyFailed) != 1) return 0;

    // The new run selected: from before to after its jidori segment.
    fcmini_ctx& s = *sp;
    // The segments are new after the commit, so the run is looked up again: from the first segment
    // with a caret mark back to the nearest jidori. Without one the selection stays as it is.
    if (width > 0.0 && s.anchor_rec.side > 0 && s.caret_rec.side > 0) {
        int marked = -1;
        for (int i = 0; i < s.seg_count && marked < 0; ++i)
            if (s.segs[std::size_t(i)].caret_mark) marked = i;
        int object = marked;
        while (object >= 0 && s.segs[std::size_t(object)].kind != FSEG_JIDORI)
            --object;
        if (object >= 0) {
            // The anchor keeps its end, so that a selection made backwards remains backwards.
            const bool forward = s.anchor_rec.seg <= s.caret_rec.seg;
            caret_place(forward ? s.anchor_rec : s.caret_rec, s, object, 1);
            caret_place(forward ? s.caret_rec : s.anchor_rec, s, object, 2);
        }
    }
    return 1;
}


bool JustifyDialogEnabled(const fcmini_ctx& s) {
    if (s.seg_count <= 0) return false;
    if (!caret_has_selection(s)) {
        const caret_pos& c = s.caret_rec;
        if (c.seg < 0 || c.seg >= s.seg_count || c.side <= 0) return false;
        const int at = c.side == 1 ? c.seg - 1 : c.seg;
        return at >= 0 && FindObjectSegment(s, at) >= 0;
    }
    int first = 0, last = 0;
    if (GetSelectionSegmentRange(s, first, last) != 1 || first >= last) return false;
    // The flagged-run and tab tests are made here and not in EditCharJustify.
    return SelectionHasFlaggedRun(s) == 0 && SelectionHasTab(s) == 0;
}
