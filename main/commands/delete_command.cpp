// The Delete command's body: the view's selection (or the object the view
// selected) turned into the edit context, then deleted within one frame by
// the edit engine's key-delete entry or across frames on the marked
// document, through the edit-command frame.
#include <algorithm>

#include "main/commands/command_selection.h"
#include "main/commands/edit_commands.h"
#include "main/commands/select_all_delete.h"
#include "main/compose/frame_types.h"
#include "main/document/edit_blocks.h"
#include "main/editengine/delete_range.h"
#include "main/editengine/marking.h"
#include "main/editengine/wide_text.h"
#include "main/view/caret_format.h"
#include "main/view/caret_model.h"
#include "main/view/recompose_utils.h"

namespace {

constexpr int kDeleteFailed = 97;
constexpr int kRangeNotDeletable = 93;
constexpr int kObjectNotSelected = 173;
constexpr int kComposeAfterDelete = 297;
constexpr int kSectionDeleteFailed = 298;
constexpr int32_t kParaEndCode = 0x21B2;

bool delete_command_is_text_kind(int32_t kind) {
    return kind == FSEG_CHAR || kind == FSEG_IMAGE || kind == FSEG_BOX || kind == FSEG_TABLE ||
           kind == FSEG_FORMULA || kind == FSEG_FIGURE || kind == FSEG_JIDORI;
}

bool is_char(const fseg& s, int32_t code) {
    return s.kind == FSEG_CHAR && s.chr.codes[0] == code;
}

struct end_ref {
    int32_t frame = 0, moji = 0, side = 0;
};

end_ref ref_of(const fseg& s, int32_t side) {
    return {s.owner_frame, s.moji_id, side};
}

}  // namespace

edit_view_flags& CEditCommands::flags() {
    return env_.flags ? *env_.flags : own_flags_;
}

int CEditCommands::IsRangeWithinCell(int first, int last) const {
    if (!env_.doc || !env_.doc->env.ctx) return 1;
    const fcmini_ctx& ctx = *env_.doc->env.ctx;
    CaretInfo info;
    CaretContextFlags caret;
    GetCaretInfo(ctx, ctx.caret_rec, ctx.anchor_rec, info, caret);
    if (caret.in_cell == 1) {
        if (last == -1 || first == last) return 1;
        const int lo = std::max(0, std::min(first, last)), hi = std::min(std::max(first, last), ctx.seg_count - 1);
        for (int i = lo; i <= hi; ++i)
            if (ctx.segs[std::size_t(i)].kind == FSEG_CELL) return 0;
        return 1;
    }
    if (last != -1 && last - 3 >= 0 && last - 3 < ctx.seg_count && ctx.segs[std::size_t(last - 3)].kind == FSEG_CELL)
        return 0;
    return 1;
}

std::u16string CEditCommands::DeleteMarkedRange(std::u16string_view marked, int mode) {
    const run_flags runs = env_.view ? env_.view->runs : run_flags{};
    return DeleteMarkedRangeText(marked, mode, runs, breaks, editCtx.copied_fragment);
}

int CEditCommands::DeleteSelectedSection(int mode) {
    if (!env_.doc || !env_.doc->m_xmlText) return 0;
    bool ok = true;
    const std::u16string text = to_wide(*env_.doc->m_xmlText, &ok);
    if (!ok) return 0;
    std::u16string result;
    std::string fragment;
    const int display = env_.view ? env_.view->display_state : 2;
    if (EmptySelectedSection(text, selectFirstFrameId, selectLastFrameId, mode, display, result, fragment) != 1)
        return 1;
    if (mode != SECTION_DELETE) {
        editCtx.copied_fragment = fragment;
        editCtx.start_frame = selectFirstFrameId;
        editCtx.end_frame = selectLastFrameId;
    }
    if (mode == SECTION_COPY) return 1;
    std::string work = to_utf8(result);
    return mode == SECTION_DELETE ? ApplyDeletion(work, kSectionDeleteFailed) : ApplyEdit(work, kSectionDeleteFailed);
}

int CEditCommands::DeleteSelectedObject() {
    if (flags().select_all == 1) {
        DeleteSelectedSection(SECTION_DELETE);
        return 1;
    }
    return DeleteSelection(0);
}

int CEditCommands::DeleteSelection(int by_command) {
    if (!env_.doc || !env_.doc->env.ctx || !env_.view) return 0;
    fcmini_ctx& ctx = *env_.doc->env.ctx;
    edit_view_flags& view = flags();
    const auto seg = [&](int i) -> const fseg& { return ctx.segs[std::size_t(i)]; };
    const auto valid = [&](int i) { return i >= 0 && i < ctx.seg_count; };

    // The caret's context: in a table cell, in a nested block.
    CaretInfo info;
    CaretContextFlags caret;
    GetCaretInfo(ctx, caret_has_selection(ctx) ? ctx.anchor_rec : ctx.caret_rec, ctx.anchor_rec, info, caret);
    GetCaretInfo(ctx, ctx.caret_rec, ctx.anchor_rec, info, caret);
    const bool in_cell = caret.in_cell == 1, in_nested = caret.in_nested == 1;

    // First and last segment.
    const bool selection = caret_has_selection(ctx);
    int first = -1, first_side = 1, last = -1, last_side = 2;
    if (selection && view.object_fits != 0) {
        if (by_command && ctx.caret_rec.seg >= 0) OrderSelectionAtFlaggedRuns(ctx);
        const selection_range r = NormalizeSelection(ctx.anchor_rec, ctx.caret_rec, ctx);
        first = r.first_index;
        first_side = r.first_side;
        last = r.last_index;
        last_side = r.last_side;
    } else {
        first = last = view.selected_object;
        if (!selection && valid(first) && seg(first).kind != FSEG_FIGURE && seg(first).kind != FSEG_FORMULA) {
            for (int i = 0; i < ctx.seg_count; ++i) {
                const fseg& s = seg(i);
                const bool formula = s.kind == FSEG_FORMULA && s.formula.problem_no == view.object_owner &&
                                     s.formula.part_index == view.object_part;
                const bool figure = s.kind == FSEG_FIGURE && s.figure.problem_no == view.object_owner &&
                                    s.figure.part_index == view.object_part;
                if (formula || figure) {
                    first = last = i;
                    break;
                }
            }
        }
    }
    if (!valid(first)) return 0;
    if (!valid(last)) last = -1;
    // A range from a table cell to outside it (or another cell) cannot be
    // cut there: the table would lose part of its markup.
    if (selection && RangeCutsTableCell(ctx, first, last)) {
        ShowMessage(kRangeNotDeletable);
        return 0;
    }

    editCtx = fcmini_edit_ctx{};
    end_ref start = ref_of(seg(first), first_side), end;
    if (last < 0) {
        end = ref_of(seg(first), first_side == 1 ? 2 : 1);
    } else if (seg(last).kind == FSEG_IMAGE && seg(last).line_obj_attr > 0 && last != first) {
        for (int i = last; i < ctx.seg_count; ++i) {
            const fseg& s = seg(i);
            if (delete_command_is_text_kind(s.kind) && s.moji_id > 0 && s.no_caret == 0 && s.line_obj_attr == 0) {
                if (i > 0) last = i;
                break;
            }
        }
        end = ref_of(seg(last), first_side);
    } else if (seg(last).kind == FSEG_CHAR && seg(last).moji_id == 0 && seg(last).anchor <= 0 && !in_cell &&
               !in_nested) {
        int found = -1;
        for (int i = last - 1; i >= 0 && found < 0; --i)
            if (delete_command_is_text_kind(seg(i).kind) && seg(i).moji_id > 0) found = i;
        if (found >= 0) {
            last = found;
            end = ref_of(seg(last), last_side);
        }
    } else if (in_nested) {
        end = ref_of(seg(last), last_side);
    } else {
        for (int i = last; i < ctx.seg_count; ++i)
            if (seg(i).owner_frame == seg(first).owner_frame && seg(i).moji_id != 0) {
                last = i;
                break;
            }
        if (seg(last).owner_frame == 0 && seg(last).moji_id == 0) return 0;
        end = ref_of(seg(last), last_side);
    }

    // A nested block: its only item unwraps the box with it; the whole
    // content selected takes the box itself.
    editCtx.box_selected = 0;
    editCtx.box_unwrap = 0;
    if (in_nested && end.moji <= 0 && last > 0) {
        end = ref_of(seg(last - 1), last_side);
        const nested_frame_span box = NestedFrameOf(ctx, first);
        if (box.whole(first, last)) {
            if (box.carrier >= 0) {
                start = ref_of(seg(box.carrier), start.side);
                end = ref_of(seg(box.carrier), end.side);
            }
            editCtx.box_selected = 1;
        }
        editCtx.box_unwrap = box.count == 1 && editCtx.box_selected != 1 ? 1 : 0;
    }
    if (!in_nested) {
        const int found = LastCharOfCarriedNest(ctx, last);
        if (found >= 0) end = ref_of(seg(found), last_side);
    }

    if (in_cell) {
        if (IsRangeWithinCell(first, last) == 0) return 0;
        if (start.moji <= 0 && first > 0) start = ref_of(seg(first - 1), first_side);
    }

    // Tables.
    editCtx.range_at_table = seg(first).kind == FSEG_TABLE ? 1 : 0;
    if (selection && valid(last) && seg(last).kind == FSEG_TABLE) {
        editCtx.range_at_table = 1;
        const int c = ctx.caret_rec.seg;
        if (valid(c) && (seg(c).no_caret == 1 || seg(c).run_flag != 0 ||
                         (c > 2 && seg(c - 2).no_caret == 1 && is_char(seg(c), 9) && is_char(seg(c - 1), '*'))))
            return 1;
        if (seg(first).kind != FSEG_TABLE) {
            if (first_side == 1 && last_side == 1 && first > 0) {
                start = ref_of(seg(first - 1), 1);
                if (start.moji == 0 && first > 1 && is_char(seg(first - 2), kParaEndCode)) {
                    start = ref_of(seg(first - 2), 1);
                    end = ref_of(seg(std::max(0, last - 2)), 1);
                } else if (start.moji == 0 && is_char(seg(first), kParaEndCode)) {
                    start = ref_of(seg(first), 1);
                    end = ref_of(seg(last), 1);
                } else {
                    end = ref_of(seg(std::max(0, last - 2)), 1);
                }
            } else {
                start = ref_of(seg(first), first_side);
                end = ref_of(seg(last), last_side);
            }
        }
    }
    if (start.frame == end.frame && start.moji == end.moji && start.side == end.side)
        end.side = end.side == 2 ? 1 : 2;
    editCtx.start_frame = start.frame;
    editCtx.start_moji = start.moji;
    editCtx.start_side = start.side;
    editCtx.end_frame = end.frame;
    editCtx.end_moji = end.moji;
    editCtx.end_side = end.side;

    // The typing format after the caret.
    int font_seg = 0;
    for (int i = std::max(0, ctx.caret_rec.seg + 1); i < ctx.seg_count; ++i)
        if (seg(i).kind == FSEG_CHAR) {
            font_seg = i;
            break;
        }
    const fseg& f = seg(font_seg);
    if (f.kind == FSEG_CHAR && f.chr.font >= 0 && std::size_t(f.chr.font) < ctx.fonts.size())
        editCtx.caret_font_name = ctx.fonts[std::size_t(f.chr.font)].face;
    editCtx.caret_font_size = f.kind == FSEG_CHAR ? float(f.chr.font_size) / 100.0f : 0.0f;

    if (start.frame == end.frame) return delete_within_frame(in_cell);
    return delete_across_frames(by_command, first, last);
}

int CEditCommands::delete_within_frame(bool in_cell) {
    CPrintDoc& doc = *env_.doc;
    fcmini_ctx& ctx = *doc.env.ctx;
    const edit_env env = DocumentEditEnv(doc, *env_.view, env_.style);
    std::string out, msg;
    if (fcmini_update_text_key(env_.dumps.mid, doc.m_internalXml, out, editCtx, env_.dumps.fin, msg, env) != 0) {
        ShowMessage(kDeleteFailed);
        return 0;
    }
    if (editCtx.markers_reversed == 1) return 0;
    if (in_cell) {
        if (ctx.caret_rec.seg < ctx.anchor_rec.seg)
            ctx.anchor_rec = ctx.caret_rec;
        else
            ctx.caret_rec = ctx.anchor_rec;
    }
    StripRangeMarkers(out);
    return ApplyDeletion(out, kComposeAfterDelete);
}

// The Delete command's break flags for a range that starts at the end of a
// frame or holds a column or page break: 1 when the range may be deleted, 0
// when it only joins a frame to a numbered one and nothing is deleted.
int CEditCommands::settle_breaks(const std::string& marked, int first, int last) {
    breaks = range_break_flags{};
    const fcmini_ctx& ctx = *env_.doc->env.ctx;
    const auto seg = [&](int i) -> const fseg& { return ctx.segs[std::size_t(i)]; };
    if (first < 0 || last <= 0 || last >= ctx.seg_count) return 1;
    const int head = owner_frame_segment(ctx, editCtx.start_frame);
    if (head >= 0 && seg(head).frame.frame_type == FRAME_PTHEADER) return 1;
    int frame_last = -1;
    for (int i = first; i < ctx.seg_count; ++i)
        if (seg(i).owner_frame == editCtx.start_frame && seg(i).moji_id > 0) frame_last = i;
    const bool start_is_last = frame_last <= first;
    const std::size_t s = marked.find(kMarkRepS);
    const std::size_t e = s == std::string::npos ? s : marked.find(kMarkRepE, s);
    const std::string_view range =
        e == std::string::npos ? std::string_view() : std::string_view(marked).substr(s, e - s);
    const bool has_break = range.find("<cbreak />") != std::string_view::npos ||
                           range.find("<pgbreak />") != std::string_view::npos;
    const bool follows = editCtx.end_frame == editCtx.start_frame + 1;
    const bool numbered_end = follows && seg(last - 1).run_flag != 0;
    if (start_is_last && has_break) {
        breaks.breakAtRangeStart = 1;
        breaks.breakJoinsFrames = follows && seg(last).run_flag != 0 ? 1 : 0;
    } else if (start_is_last && !has_break && numbered_end) {
        return 0;
    } else if (!start_is_last && has_break && numbered_end) {
        breaks.breakJoinsFrames = 1;
    }
    return 1;
}

int CEditCommands::delete_across_frames(int by_command, int first, int last) {
    CPrintDoc& doc = *env_.doc;
    fcmini_ctx& ctx = *doc.env.ctx;
    // Stale range markers of an earlier edit go from the internal form.
    for (std::string_view m : {kMarkRepS, kMarkRepE})
        for (std::size_t at = doc.m_internalXml.find(m); at != std::string::npos; at = doc.m_internalXml.find(m, at))
            doc.m_internalXml.erase(at, m.size());
    doc.forget_internal_change();
    std::string marked, msg;
    if (mark_and_restore(&editCtx, &ctx, doc.m_internalXml, marked, msg) != 0) {
        ShowMessage(kDeleteFailed);
        return 0;
    }
    if (by_command && settle_breaks(marked, first, last) == 0) return 1;
    // The range is cut at its two ends; an end inside a table cannot be.
    if (PrepareRangeAcrossFrames(marked, &ctx) != 0) {
        ShowMessage(kRangeNotDeletable);
        return 0;
    }
    const run_flags runs = env_.view ? env_.view->runs : run_flags{};
    std::string work = CutRangeAcrossFrames(marked, RANGE_DELETE, runs, breaks, editCtx.copied_fragment);
    // A text that does not compose is rolled back with the message, so that
    // the teacher learns the deletion did not happen.
    if (ApplyDeletion(work, kComposeAfterDelete) != 1) return 0;
    // The selection collapses to its start.
    if (ctx.caret_rec.x < ctx.anchor_rec.x)
        ctx.anchor_rec = ctx.caret_rec;
    else
        ctx.caret_rec = ctx.anchor_rec;
    return 1;
}
