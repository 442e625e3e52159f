/*
 * Adds a header or footer frame to a block of the marked document, deletes such a frame, or gives
 * the document back unchanged apart from its marks. The entry has the block marking put <ins />
 * before the chosen frame; upd_block_xml then picks the operation from block_op. The operations
 * work on the text itself: they cut it at the marker, copy and retype the frame's start tag, and
 * join the pieces again. Spacing moves along with the frames, so that the frame now standing
 * behind a gap carries its value. The output is written only when an operation succeeds.
 */
#include "main/editengine/block_update.h"

#include <initializer_list>

#include "main/compose/caret_stops.h"
#include "main/editengine/edit_entry.h"
#include "main/editengine/marked_text.h"
#include "main/editengine/marking.h"
#include "main/editengine/segment_fields.h"
#include "main/editengine/view_answers.h"
#include "main/editengine/wide_text.h"
#include "main/text/units.h"
#include "platform/text/encoding.h"

namespace {

// The closing quote is part of the text, so a search for "kaito" cannot stop at a longer type name
// that starts the same way.
std::string type_text(std::string_view type) {
    return "type=\"" + std::string(type) + "\"";
}

// The first of the types (in the order given) that the tag holds replaced by
// the new type: true, or false with the tag unchanged.
bool replace_type(std::string& tag, std::initializer_list<std::string_view> types, std::string_view to) {
    // The order of the list decides, not the place in the tag. The replacement can change the
    // tag's length, so offsets taken before the call no longer hold.
    for (std::string_view t : types) {
        const std::string old = type_text(t);
        const std::size_t at = find_at(tag, old);
        if (at == npos) continue;
        tag.replace(at, old.size(), type_text(to));
        return true;
    }
    return false;
}

// The font, size and indent of the new frame's paragraph, from the print
// style's set of the block's side.
std::string new_frame_body(const edit_env& env, bool problem_side) {
    // Without a style in the environment the values of a default-built style are used.
    const varno_style plain{};
    const varno_style& s = env.style ? *env.style : plain;
    const std::u16string& font = problem_side ? s.mondai_jfont : s.kaito_jfont;
    const float size = problem_side ? s.mondai_size : s.kaito_size;
    const float indent = problem_side ? s.mondai_findent : s.kaito_findent;
    // The text closes a paragraph and a frame but opens only the paragraph, so the caller must put
    // a start tag directly in front of it. The indent has one decimal: 1 gives "1.0em" and 0 gives
    // "0.0em".
    return "<p indent=\"" + fixed_str(indent, 1) + "em\" indent2=\"0em\" margin-left=\"0em\"><font name=\"" +
           ucs2_to_utf8(font) + "\" size=\"" + float_to_str(size) + "pt\" />" + std::string(kMarkCaret) +
           "</p></frame>";
}

// The block frame's start tag behind <ins />: its position and end (behind
// ">"); false without the marker or a frame start tag there.
bool frame_tag_at_marker(std::string_view doc, std::size_t& marker, std::size_t& tag, std::size_t& tag_end) {
    marker = find_at(doc, kMarkIns);
    if (marker == npos) return false;
    tag = marker + kMarkIns.size();
    if (!text_at(doc, tag, "<frame ")) return false;
    const std::size_t gt = find_at(doc, ">", tag);
    // The end tag is checked here because add_footer later adds 8, the length of "</frame>", to
    // its position without testing for npos.
    if (gt == npos || find_at(doc, "</frame>", tag) == npos) return false;
    tag_end = gt + 1;
    return true;
}

int add_header(const fcmini_edit_ctx& ctx, std::string& m, std::string& out, const edit_env& env) {
    // The new frame brings the one caret the result may hold. The old carets must go before the
    // offsets below are taken, since removing them shifts the text.
    remove_every(m, kMarkCaret);
    std::size_t marker = 0, tag = 0, tag_end = 0;
    if (!frame_tag_at_marker(m, marker, tag, tag_end)) return -1;
    const std::string before = m.substr(0, marker);
    std::string t = m.substr(tag, tag_end - tag);
    // The search starts one character inside the start tag and so finds the first tag after it.
    // Characters standing directly between the two are not carried over.
    const std::size_t next = find_at(m, "<", tag + 1);
    const std::string rest = next == npos ? std::string() : m.substr(next);
    // The header starts as a copy of the block's tag and so keeps its mondai-id, its number and
    // its old spacing. With a block at 0pt and a third spacing text of 3.00pt, the header gets 0pt
    // and the block behind it 3.00pt.
    std::string h = t;
    const bool problem = ctx.block_is_problem == 1, big = ctx.block_is_big == 1, kotae = ctx.block_frame_type == 14;
    bool found = false;
    std::string_view space;
    if (problem && big) {
        found = replace_type(h, {"mondai", "b-an-header", "b-ko-header"}, "b-qu-header");
        space = ctx.space_text_3;
    } else if (problem) {
        // No spacing is chosen here, so a small problem header and its block both keep the block's
        // old value.
        found = replace_type(h, {"mondai"}, "s-qu-header");
    } else if (big && kotae) {
        found = replace_type(h, {"kotae", "mondai", "b-an-header"}, "b-ko-header");
        space = ctx.space_text_3;
    } else if (big) {
        found = replace_type(h, {"kotae", "kaito", "mondai"}, "b-an-header");
        space = ctx.space_text_3;
    } else {
        found = replace_type(h, {kotae ? "kotae" : "kaito"}, kotae ? "s-ko-header" : "s-an-header");
        space = ctx.space_text_2;
    }
    // A big header needs one of the listed types; a small one is added even when no type was
    // replaced.
    if (big && !found) return -1;
    if (!space.empty()) set_space_before(t, space);
    // The part before the marker ends where the marker begins, which is how the marker leaves the
    // document.
    out = before + h + new_frame_body(env, problem) + "\r\n" + t + rest;
    return 0;
}

// The first attribute seq (with the blank before it and its value) removed.
void remove_seq(std::string& tag) {
    const std::size_t at = find_at(tag, " seq=\"");
    if (at == npos) return;
    // The 6 is the length of the searched text, so the search finds the closing quote and not the
    // opening one. For example, show="1" seq="2" becomes show="1".
    const std::size_t close = find_at(tag, "\"", at + 6);
    if (close != npos) tag.erase(at, close + 1 - at);
}

// A big problem footer made from an answer frame: the new type stands
// directly before the spacing.
bool answer_type_to_problem_footer(std::string& f) {
    for (std::string_view t : {"kotae", "kaito", "s-an-footer", "s-ko-footer"}) {
        const std::string old = " " + type_text(t);
        const std::size_t at = find_at(f, old);
        if (at == npos) continue;
        // The type is taken out and put back before the spacing, so a tag that began with
        // type="kaito" and the mondai-id now has the mondai-id first. Without a spacing the type
        // is replaced where it stands, and at + 1 keeps the blank before it.
        if (holds(f, "space-before=")) {
            f.erase(at, old.size());
            replace_every(f, "space-before=", type_text("b-qu-footer") + " space-before=");
        } else {
            f.replace(at + 1, old.size() - 1, type_text("b-qu-footer"));
        }
        return true;
    }
    return false;
}

int add_footer(const fcmini_edit_ctx& ctx, std::string& m, std::string& out, const edit_env& env) {
    remove_every(m, kMarkCaret);
    std::size_t marker = 0, tag = 0, tag_end = 0;
    if (!frame_tag_at_marker(m, marker, tag, tag_end)) return -1;
    std::string f = m.substr(tag, tag_end - tag);
    const std::size_t close = find_at(m, "</frame>", tag) + 8;
    std::string upto = m.substr(0, close);
    // close was measured with the marker still in the text, so the marker is erased from the copy
    // only after the cut. m stays whole for the rest.
    upto.erase(marker, kMarkIns.size());
    const std::string rest = m.substr(close);
    const bool problem = ctx.block_is_problem == 1, big = ctx.block_is_big == 1, kotae = ctx.block_frame_type == 14;
    bool found = false;
    if (problem && big) {
        // The second attempt runs only when the first finds no type, that is when the marker
        // stands at an answer frame.
        found = replace_type(f, {"mondai", "s-qu-footer"}, "b-qu-footer") || answer_type_to_problem_footer(f);
        if (found) {
            // A big footer belongs to the whole large problem, so the small-problem number copied
            // from the block is dropped.
            remove_seq(f);
            set_space_before(f, ctx.space_text_3);
        }
    } else if (problem) {
        // The result is not needed: a small problem footer is added in either case and keeps the
        // spacing it copied.
        replace_type(f, {"mondai"}, "s-qu-footer");
    } else if (big) {
        // A big answer footer loses the number but keeps the copied spacing: a block at 17.5pt
        // gives a footer at 17.5pt.
        found = kotae ? replace_type(f, {"kaito", "s-an-footer", "kotae", "s-ko-footer", "mondai", "s-qu-footer",
                                         "b-qu-footer"},
                                     "b-ko-footer")
                      : replace_type(f, {"kaito", "s-an-footer", "kotae", "mondai", "s-qu-footer", "b-qu-footer",
                                         "b-ko-footer"},
                                     "b-an-footer");
        if (found) remove_seq(f);
    } else if (replace_type(f, {kotae ? "kotae" : "kaito"}, kotae ? "s-ko-footer" : "s-an-footer")) {
        set_space_before(f, ctx.space_text_2);
    }
    if (big && !found) return -1;
    // Here the new frame is the one behind, so any new spacing was set on it and the block's own
    // tag stays as it was.
    out = upto + "\r\n" + f + new_frame_body(env, problem) + rest;
    return 0;
}

int delete_frame(const fcmini_edit_ctx& ctx, std::string& m, std::string& out, const edit_env& env) {
    const std::size_t marker = find_at(m, kMarkIns);
    if (marker == npos) return -1;
    const std::size_t close = find_at(m, "</frame>", marker);
    if (close == npos) return -1;
    std::size_t end = close + 8;
    // The line break behind the frame goes with it, so no empty line is left; a frame without one
    // is cut at its end tag.
    if (text_at(m, end, "\r\n")) end += 2;
    std::string rest = m.substr(end);
    // The new spacing goes to the first space-before left behind the deleted frame. Types not
    // listed, such as the big problem header 6, leave it alone: the frame behind already got its
    // value when the header was added.
    switch (ctx.block_frame_type) {
        case 8:
        case 12:
        case 17:
            // The composed segments still show the document before the deletion, so the header can
            // be found in them by the caret's block. When it is not the first of its group, the
            // next frame keeps its own spacing.
            if (env.answers && IsFirstFrameOfProblemGroup(env.segs, env.answers->caret_block) == 1)
                set_space_before(rest, ctx.space_text_1);
            break;
        case 7:
        case 11:
            set_space_before(rest, ctx.space_text_3);
            break;
        case 9:
        case 13:
            set_space_before(rest, ctx.space_text_2);
            break;
        default:
            break;
    }
    out = m.substr(0, marker) + rest;
    return 0;
}

// The main type and the small header type of a frame type's group; 0 for a
// type of no group.
struct frame_group {
    int32_t main = 0, header = 0;
};

// Both the main type and its header give the same pair, so the caller can start from either. A
// main type of 0 tells it that the frame has no group.
frame_group group_of(int32_t type) {
    switch (type) {
        case 2:
        case 8:
            return {2, 8};
        case 3:
        case 12:
            return {3, 12};
        case 14:
        case 17:
            return {14, 17};
        default:
            return {};
    }
}

}  // namespace

void set_space_before(std::string& text, std::string_view value) {
    constexpr std::string_view kName = "space-before=\"";
    const std::size_t at = find_at(text, kName);
    if (at == npos) return;
    const std::size_t from = at + kName.size();
    const std::size_t close = find_at(text, "\"", from);
    if (close == npos) return;
    // The value is put in as it stands, so it must bring its unit, as "3.00pt" does.
    text.replace(from, close - from, value);
}

int IsFirstFrameOfProblemGroup(const fcmini_ctx& segs, int32_t block_id) {
    const int n = caret_seg_count(segs);
    for (int i = 0; i < n; ++i) {
        const fseg& frame = segs.segs[std::size_t(i)];
        if (frame.kind != FSEG_FRAME || seg_block_id(frame) != block_id) continue;
        // The frame opened for a nested block's content is not the block.
        if (seg_frame_type(frame) == 0 && i > 0 && segs.segs[std::size_t(i - 1)].kind == FSEG_NEST) continue;
        const frame_group group = group_of(seg_frame_type(frame));
        if (group.main == 0) return 0;
        // The first shown small problem of the group decides: a frame of
        // the main type with a small-problem number, or a small header.
        for (int k = 0; k < n; ++k) {
            const fseg& s = segs.segs[std::size_t(k)];
            // Segments are taken in composed order. A large problem's own frame has number 0 and
            // is passed over, so a small header right behind it is found first and gives 1, and
            // the question after that header gives 0.
            if (s.kind != FSEG_FRAME || s.frame.hidden == 1 || seg_mondai_id(s) != seg_mondai_id(frame)) continue;
            const int32_t type = seg_frame_type(s);
            if (type == group.header || (type == group.main && seg_frame_seq(s) != 0))
                return seg_block_id(s) == block_id ? 1 : 0;
        }
    }
    // Reached when the block is not among the segments, or when its problem has no shown frame
    // that counts.
    return 0;
}

int upd_block_xml(const fcmini_edit_ctx& ctx, std::string& m, std::string& msg, std::string& out,
                  const edit_env& env) {
    msg.clear();
    // An unknown operation keeps this -1. The message stays empty on every failure here.
    int r = -1;
    switch (ctx.block_op) {
        case BLOCK_RESTORE:
            // The marked text is moved out or stripped of its carets by these operations, so a
            // caller must not use it again.
            out = std::move(m);
            r = 0;
            break;
        case BLOCK_ADD_HEADER:
            r = add_header(ctx, m, out, env);
            break;
        case BLOCK_ADD_FOOTER:
            r = add_footer(ctx, m, out, env);
            break;
        case BLOCK_DELETE_FRAME:
            r = delete_frame(ctx, m, out, env);
            break;
        default:
            break;
    }
    if (r == 0) remove_every(out, kMarkPend);
    return r;
}

int fcmini_update_text_block(const std::filesystem::path& mid, std::string_view internal, std::string& out,
                             fcmini_edit_ctx& ctx, const std::filesystem::path& fin, std::string& msg,
                             const edit_env& env) {
    // The shared entry runs the marking first and then the body. The position it passes to the
    // body is not used, since the body finds <ins /> itself.
    return run_edit_entry(
        mid, internal, out, ctx, fin, msg, env,
        [](std::string& marked, std::string& text, std::size_t, fcmini_edit_ctx& c, const edit_env& e,
           std::string& m) { return upd_block_xml(c, marked, m, text, e); },
        [&](std::string_view in, std::string& marked, std::string& m) {
            // Marking reads the caller's context, which names the frame that gets the marker.
            return mark_and_restore_block(ctx, in, marked, m);
        });
}
