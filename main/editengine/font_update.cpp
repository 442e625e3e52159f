#include "main/editengine/font_update.h"

#include <new>

#include "main/compose/caret_stops.h"
#include "main/compose/frame_types.h"
#include "main/document/records/doc_limits.h"
#include "main/editengine/edit_entry.h"
#include "main/editengine/font_name.h"
#include "main/editengine/marked_text.h"
#include "main/editengine/marker_normalise.h"
#include "main/editengine/marking.h"
#include "main/editengine/markup_split.h"
#include "main/editengine/paragraph_align.h"
#include "main/editengine/paragraph_runs.h"
#include "main/editengine/range_extenders.h"
#include "main/editengine/segment_fields.h"
#include "main/editengine/segment_lookups.h"
#include "main/editengine/style_toggle.h"
#include "main/editengine/underline_runs.h"

namespace {

constexpr std::string_view kFontStyleNoMemory = "Insufficient memory to process(upd_FontStyle)";

// The caret rule of the style toggles: a selection end right behind a
// problem-number or source run.
caret_rule caret_rule_of(const fcmini_ctx& segs) {
    auto behind_run = [&](int index) {
        const fseg* s = caret_seg(segs, index - 1);
        return index > 0 && s && seg_protected(*s);
    };
    return {behind_run(segs.caret_rec.seg) || behind_run(segs.anchor_rec.seg)};
}

bool caret_in_title_frame(const fcmini_ctx& segs) {
    const int f = find_block_frame(segs, segs.caret_rec.seg);
    const fseg* frame = caret_seg(segs, f);
    return f > 0 && frame && frame->kind == FSEG_FRAME && seg_frame_type(*frame) == FRAME_PTHEADER;
}

// The style pair of a style request and its toolbar state; false for a
// request that is no style.
bool style_request(const fcmini_edit_ctx& ctx, std::string& start, std::string& end, int& state) {
    switch (ctx.format_request) {
        case 0:
            start = "<bold-s />", end = "<bold-e />", state = ctx.bold_state;
            return true;
        case 2:
            start = "<italic-s />", end = "<italic-e />", state = ctx.italic_state;
            return true;
        case 3:
            start = "<superscript-s />", end = "<superscript-e />", state = ctx.superscript_state;
            return true;
        case 4:
            start = "<subscript-s />", end = "<subscript-e />", state = ctx.subscript_state;
            return true;
        default:
            return false;
    }
}

int run_font_body(std::string& msg, std::string& marked, std::string& out, std::size_t capacity,
                  fcmini_edit_ctx& ctx, const edit_env& env) {
    if (ctx.font_request == 0) return upd_FontStyle(msg, marked, out, capacity, ctx, env);
    if (ctx.select_all == 1) return upd_FontName_all(ctx, marked, out, capacity, env);
    return upd_FontName(out, marked, capacity, ctx, env, msg);
}

}  // namespace

bool cut_format_pieces(std::string_view marked, format_pieces& out) {
    const std::size_t s = find_at(marked, kMarkRepS);
    if (s == npos) return false;
    out.before = std::string(marked.substr(0, s));
    const std::size_t from = s + kMarkRepS.size();
    const std::size_t e = find_at(marked, kMarkRepE, from);
    if (e == npos) {
        out.range.clear();
        out.after = std::string(marked.substr(from));
    } else {
        out.range = std::string(marked.substr(from, e - from));
        out.after = std::string(marked.substr(e + kMarkRepE.size()));
    }
    return true;
}

int FindNextEncElement(std::string_view doc, int& start, int& end) {
    const std::size_t enc = find_at(doc, "<enc>", start < 0 ? 0 : std::size_t(start));
    if (enc == npos) return 0;
    const std::size_t font = find_last_before(doc, enc, "<font ");
    if (font == npos) return 0;
    const std::size_t close = find_at(doc, "</enc>", font);
    start = int(font);
    end = close == npos ? -1 : int(close);
    return 1;
}

int ExtendRepRangeOverEnc(std::string& dest, std::string_view source) {
    if (dest.data() != source.data()) dest = std::string(source);
    if (!holds(dest, "<enc>") || !holds(dest, "</enc>")) return 0;
    const std::size_t s = find_at(dest, kMarkRepS);
    const std::size_t e = find_at(dest, kMarkRepE);
    if (s == npos || e == npos) return 0;
    int search = int(find_at(dest, "<enc>"));
    for (;;) {
        int start = search, end = -1;
        if (!FindNextEncElement(dest, start, end) || end < 0) return 0;
        const std::size_t es = std::size_t(start), ee = std::size_t(end);
        const bool s_in = es < s && s < ee;
        const bool e_in = es < e && e < ee;
        // The position behind the element's "</enc>", in the text as it
        // stands with its markers.
        const std::size_t behind = ee + 6;
        if (s_in && e_in) {
            const bool forward = s < e;
            move_marker(dest, find_at(dest, forward ? kMarkRepS : kMarkRepE), forward ? kMarkRepS : kMarkRepE, es);
            const std::size_t close = find_at(dest, "</enc>", es);
            move_marker(dest, find_at(dest, forward ? kMarkRepE : kMarkRepS), forward ? kMarkRepE : kMarkRepS,
                        close + 6);
            return 0;
        }
        if (s_in) {
            move_marker(dest, s, kMarkRepS, e > ee ? es : behind);
            return 0;
        }
        if (e_in) {
            move_marker(dest, e, kMarkRepE, s < es ? behind : es);
            return 0;
        }
        search = end + 1;
    }
}

void move_start_to_first_character(fcmini_edit_ctx& ctx, const fcmini_ctx& segs, int skip_type) {
    const int n = caret_seg_count(segs);
    int from = -1;
    for (int i = 0; i < n && from < 0; ++i) {
        const fseg& s = caret_at(segs, i);
        if (s.kind == FSEG_FRAME && seg_frame_type(s) != skip_type) from = i;
    }
    int found = 0;
    for (int i = from < 0 ? n : from; i < n; ++i) {
        const fseg& s = caret_at(segs, i);
        int cell = 0;
        if ((s.kind == FSEG_CHAR || s.kind == FSEG_TABLE || s.kind == FSEG_FORMULA) && seg_frame_id(s) > 0 &&
            !IsInTableCell(segs, i, cell)) {
            found = i;
            break;
        }
    }
    const fseg* s = caret_seg(segs, found);
    ctx.start_frame = s ? seg_frame_id(*s) : 0;
    ctx.start_moji = s ? seg_moji_id(*s) : 0;
}

int upd_FontStyle(std::string& msg, std::string_view marked, std::string& out, std::size_t, fcmini_edit_ctx& ctx,
                  const edit_env& env) {
    try {
        std::string copy(marked);
        remove_every(copy, kMarkCaret);
        format_pieces p;
        if (!cut_format_pieces(copy, p)) {
            // Nothing marked: the document as it was, without the marks of
            // the restoring.
            std::string doc(marked);
            remove_each(doc, {kMarkRepS, kMarkRepE, kMarkPend, kMarkIns});
            out = std::move(doc);
            return 0;
        }
        mark_last_frame_updated(p.before);
        flag_frames_updated(p.range);
        if (ctx.select_all == 1) move_start_to_first_character(ctx, env.segs, FRAME_PTHEADER);

        std::string result;
        int r = 0;
        std::string start, end;
        int state = 0;
        if (style_request(ctx, start, end, state)) {
            r = upd_TextStyle(start, p.after, result, p.before, p.range, end, msg, state, ctx.select_all,
                              caret_rule_of(env.segs));
        } else if (ctx.format_request == 1) {
            if (caret_in_title_frame(env.segs)) replace_every(p.before, "<ul-s />", "<ul-s frame=\"thin\" />");
            const std::string marker = underline_start_marker(ctx.format_value);
            if (marker.empty()) return -1;
            DropTrailingUnderlineStart(p.before);
            r = UpdateUnderline(p.after, marker, p.range, result, p.before, ctx.underline_state, ctx.select_all);
        } else if (ctx.format_request == 5) {
            r = ctx.select_all == 1 ? upd_TextStyle_all(p.range, p.after, result, p.before, 0, ctx, msg)
                                    : upd_TextAlign(p.before, p.range, result, p.after, 0, ctx, msg);
        } else {
            return -1;
        }
        if (r != 0) return r;
        replace_every(result, "<caret /></enc>", "</enc><caret />");
        if (ctx.format_request <= 4) ExcludeRunsFromStyles(ctx, result);
        remove_each(result, {kMarkPend, kMarkRepS, kMarkRepE, kMarkIns});
        out = std::move(result);
        return 0;
    } catch (const std::bad_alloc&) {
        msg = kFontStyleNoMemory;
        return -1;
    }
}

int fcmini_update_font(const std::filesystem::path& mid, std::string_view internal, std::string& out,
                       fcmini_edit_ctx& ctx, const std::filesystem::path& fin, std::string& msg,
                       const edit_env& env) {
    int result = 1;
    try {
        std::string marked;
        if (mark_and_restore(&ctx, &env.segs, internal, marked, msg) != 0) {
            fit_edit_message(msg);
            return 1;
        }
        ExtendRepRangeOverAsterisk(marked);
        if (!mid.empty() && write_edit_dump(mid, marked, msg) != 0) {
            fit_edit_message(msg);
            return 1;
        }
        ExtendRepRangeOverEnc(marked, marked);
        ExtendRepRangeOverJidori(marked);
        const std::size_t capacity = ctx.text.size() + marked.size() + 1024;
        std::string text;
        const int r = run_font_body(msg, marked, text, capacity, ctx, env);
        if (r != 0) {
            result = r;
        } else if (text.size() >= kDocumentCapacity) {
            msg = kResultTooLong;
        } else if (fin.empty() || write_edit_dump(fin, text, msg) == 0) {
            out = std::move(text);
            result = 0;
        }
    } catch (const std::bad_alloc&) {
        msg = kFontEntryNoMemory;
        result = 1;
    }
    if (result != 0) fit_edit_message(msg);
    return result;
}
