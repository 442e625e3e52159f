#include "main/editengine/jidori_edit.h"

#include <new>

#include "main/editengine/border_box.h"
#include "main/editengine/marked_text.h"
#include "main/editengine/marking.h"
#include "main/editengine/segment_lookups.h"
#include "main/editengine/style_context.h"
#include "main/editengine/wide_text.h"
#include "main/text/messages.h"

namespace {

constexpr int kJidoriFailed = 396;
constexpr std::string_view kCaretTmp = "<caret-tmp />";

// The jidori run of a selection: the one that begins right where the
// selection starts (starts_at, behind its markers), else the last one that
// begins before the position and reaches the selection start (reach). Its
// start tag's position, npos when none.
std::size_t run_at(std::string_view marked, std::size_t before, std::size_t starts_at, std::size_t reach) {
    if (text_at(marked, starts_at, "<jidori ")) return starts_at;
    const std::size_t run = find_last_before(marked, before, "<jidori ");
    const std::size_t close = run == npos ? npos : find_at(marked, "</jidori>", run);
    return close == npos || close < reach ? npos : run;
}

// Where the markers at a position end.
std::size_t behind_markers(std::string_view text, std::size_t at) {
    for (bool more = true; more;) {
        more = false;
        for (std::string_view m : {kMarkRepS, kMarkRepE, kMarkCaret, kCaretTmp})
            if (text_at(text, at, m)) at += m.size(), more = true;
    }
    return at;
}

// A caret alone: the range becomes the whole run around it, the caret kept
// where it was. False when no run holds it.
bool widen_to_run(std::string& marked) {
    std::size_t at = find_at(marked, kMarkRepS);
    if (at == npos) at = find_at(marked, kMarkRepE);
    remove_each(marked, {kMarkRepS, kMarkRepE});
    marked.insert(at, kCaretTmp);
    const std::size_t run = run_at(marked, at, behind_markers(marked, at), at);
    if (run == npos) return false;
    const std::size_t close = find_at(marked, "</jidori>", run);
    if (close == npos) return false;
    marked.insert(close + 9, kMarkRepE);
    marked.insert(run, kMarkRepS);
    return true;
}

}  // namespace

int GetFontTagAfterRange(const fcmini_edit_ctx& ctx, const fcmini_ctx& segs, std::string& out) {
    out.clear();
    if (ctx.end_frame <= 0) return 0;
    const int i = FindSegmentByCharId(segs, ctx.end_frame, ctx.end_moji, ctx.end_side);
    if (i <= 0) return 0;
    return BuildFontTagOfSegment(segs, i, out);
}

int updJidori(const fcmini_edit_ctx& ctx, const edit_env& env, std::string_view internal, std::string& out,
              std::string& msg) {
    try {
        std::string source(internal);
        remove_each(source, {kMarkRepS, kMarkRepE});
        std::string marked;
        if (mark_and_restore(&ctx, &env.segs, source, marked, msg) != 0) return -1;
        const bool has_s = holds(marked, kMarkRepS), has_e = holds(marked, kMarkRepE);
        if (!has_s && !has_e) {
            out = std::move(marked);
            return 0;
        }
        if (has_s != has_e && !widen_to_run(marked)) return -1;

        std::string copy = marked;
        remove_every(copy, kMarkCaret);
        const std::size_t s = find_at(copy, kMarkRepS);
        const std::size_t e = s == npos ? npos : find_at(copy, kMarkRepE, s);
        if (e == npos) return -1;
        std::string head = copy.substr(0, s);
        std::string range = copy.substr(s + kMarkRepS.size(), e - s - kMarkRepS.size());
        std::string tail = copy.substr(e + kMarkRepE.size());
        remove_every(range, kMarkPend);
        if (range_cuts_markup(range, "<kakomi", "</kakomi>") || range_cuts_markup(range, "<jidori", "</jidori>") ||
            range_crosses_paragraph(range)) {
            msg = message_text(kJidoriFailed);
            return -1;
        }
        flag_head_frame(head);
        // The old run of the range goes.
        if (const std::size_t old = find_at(range, "<jidori"); old != npos) {
            const std::size_t gt = find_at(range, ">", old);
            if (gt != npos) range.erase(old, gt + 1 - old);
            const std::size_t close = find_at(range, "</jidori>");
            if (close != npos) range.erase(close, 9);
        }
        std::string start, end;
        if (ctx.jidori_width != 0.0f) {
            // The font in force before the run, from the run's own frame.
            const std::size_t frame = find_last(head, "<frame");
            start = "<jidori width=\"" + fixed_str(ctx.jidori_width, 1) + "em\">" +
                    last_named_font(std::string_view(head).substr(frame == npos ? 0 : frame));
            end = "</jidori>";
        }
        if (split_style_tags(head, range, tail, msg) != 0) return -1;
        tail.insert(0, last_named_font(range));
        std::string after_font;
        if (GetFontTagAfterRange(ctx, env.segs, after_font) == 1) {
            remove_every(tail, kMarkPend);
            if (!tail.starts_with("<font ")) tail.insert(0, after_font);
        }
        std::string result;
        result.reserve(head.size() + start.size() + range.size() + end.size() + kMarkCaret.size() + tail.size());
        result.append(head).append(start).append(range).append(end).append(kMarkCaret).append(tail);
        remove_each(result, {kMarkPend, kMarkRepS, kMarkRepE});
        if (holds(result, kCaretTmp)) {
            remove_every(result, kMarkCaret);
            replace_every(result, kCaretTmp, kMarkCaret);
        }
        out = std::move(result);
        return 0;
    } catch (const std::bad_alloc&) {
        msg = "Insufficient memory to process(updJidori)";
        return -1;
    }
}

int RemoveJidori(const fcmini_edit_ctx& ctx, const edit_env& env, std::string_view internal, std::string& out,
                 std::string& msg) {
    try {
        std::string marked;
        if (mark_and_restore(&ctx, &env.segs, internal, marked, msg) != 0) return -1;
        const std::size_t c = find_at(marked, kMarkRepS), d = find_at(marked, kMarkRepE);
        bool removed = false;
        if (c != npos || d != npos) {
            const std::size_t later = c == npos ? d : d == npos ? c : std::max(c, d);
            const std::size_t earlier = c == npos ? d : d == npos ? c : std::min(c, d);
            const std::size_t run = run_at(marked, later, behind_markers(marked, earlier), earlier);
            const std::size_t close = run == npos ? npos : find_at(marked, "</jidori>", run);
            if (close != npos) {
                const std::size_t gt = find_at(marked, ">", run);
                marked.erase(close, 9);
                marked.erase(run, gt + 1 - run);
                remove_every(marked, kMarkCaret);
                const std::size_t at = find_at(marked, c != npos ? kMarkRepS : kMarkRepE);
                marked.insert(at, kMarkCaret);
                removed = true;
            }
        }
        if (!removed) return -1;
        remove_each(marked, {kMarkRepS, kMarkRepE, kMarkPend});
        out = std::move(marked);
        return 0;
    } catch (const std::bad_alloc&) {
        msg = "Insufficient memory to process(RemoveJidori)";
        return -1;
    }
}
