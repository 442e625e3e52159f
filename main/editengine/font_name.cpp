/*
 * Applies a font name, size or colour to a marked range in one of two ways. upd_FontName cuts the
 * document into the text before, inside and after the range, rewrites the tags inside, adds a new
 * tag in front and a restoring tag behind, and joins the pieces again. upd_FontName_all rewrites
 * the existing tags in place, frame by frame, between the range markers. Both use rewrite_fonts,
 * which picks the rewriter by ctx.format_request, and both test the texts meant for attributes
 * before they change the document.
 */
#include "main/editengine/font_name.h"

#include "main/compose/caret_stops.h"
#include "main/compose/fonts.h"
#include "main/compose/frame_types.h"
#include "main/editengine/font_rewrite.h"
#include "main/editengine/font_update.h"
#include "main/editengine/format_env.h"
#include "main/editengine/formula_sizes.h"
#include "main/editengine/marked_text.h"
#include "main/editengine/marker_normalise.h"
#include "main/editengine/segment_fields.h"
#include "main/editengine/segment_lookups.h"
#include "main/editengine/style_context.h"
#include "main/editengine/tag_values.h"
#include "main/editengine/wide_text.h"

namespace {

// A font name that can stand in an attribute as it is.
bool name_text_ok(std::string_view name) {
    // A quote would end the attribute value early and the other characters would upset the markup,
    // so such a name is refused and not escaped.
    return name.find_first_of("\"<>&") == std::string_view::npos;
}

// The first character of the text outside tags, 0 when none.
char32_t first_text_char(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] == '<') {
            const std::size_t gt = find_at(text, ">", at);
            if (gt == npos) return 0;
            at = gt + 1;
            continue;
        }
        const std::u16string c = to_wide(text.substr(at, utf8_length(static_cast<unsigned char>(text[at]))));
        return c.empty() ? 0 : c[0];
    }
    return 0;
}

// True for a white font tag in an enclosure placed directly behind a filled shape, where the white
// keeps the character readable. The text in front of the last "<enc>" must end in the shape
// itself; a tag between the two makes this false.
bool white_in_filled_enclosure(std::string_view text, std::size_t at, std::string_view tag) {
    std::string colour;
    if (!tag_value(tag, "color", colour) || colour != "255,255,255") return false;
    if (!IsInsideEnclosedChar(text, at, at)) return false;
    const std::size_t enc = find_last_before(text, at, "<enc>");
    const std::string_view before = text.substr(0, enc);
    return before.ends_with("●") || before.ends_with("■");
}

// Null when the environment has no format part; the callers then leave the formula objects as they
// are.
const formula_size_table* formula_sizes_of(const edit_env& env) {
    return env.format ? env.format->formula_sizes : nullptr;
}

// The range's font tags rewritten by the request: 1 when one changed.
int rewrite_fonts(std::string& text, const fcmini_edit_ctx& ctx, const fcmini_ctx& segs) {
    switch (ctx.format_request) {
        case 1:
            return ReplaceFontName(text, ctx.jfont_name, segs, 1);
        case 2:
            return ReplaceFontName(text, ctx.lfont_name, segs, 0);
        case 3:
            return ctx.font_size > 0.0f ? SetFontTagSizes(text, ctx.font_size) : 0;
        case 4:
            return SetFontAttribute(text, "color", ctx.font_color);
        default:
            return 0;
    }
}

// The restoring tag follows the text unless the text after it begins with
// that very tag.
std::string restoring_unless_there(std::string_view after, const std::string& restoring) {
    return !restoring.empty() && after.starts_with(restoring) ? std::string() : restoring;
}

}  // namespace

// The longest colour, "255,255,255", has exactly 11 characters. An empty text passes as well, and
// upd_FontName then writes black into its new tag.
bool colour_text_ok(std::string_view colour) {
    return colour.size() <= 11 && colour.find_first_not_of("0123456789,") == std::string_view::npos;
}

// An ASCII name that is not among the Japanese faces counts as Latin, so each named tag falls into
// exactly one class. The callback may return true for a tag that already has the new name, because
// for_each_font_tag compares old and new itself and does not count it as a change.
int ReplaceFontName(std::string& text, std::string_view new_name, const fcmini_ctx& segs, int japanese) {
    return for_each_font_tag(
               text,
               [&](std::size_t, std::string& tag) {
                   std::string name;
                   if (!tag_value(tag, "name", name)) return false;
                   const int is_japanese = IsJapaneseFontName(name, segs) || HasNonAsciiChar(name) ? 1 : 0;
                   if (is_japanese != japanese) return false;
                   set_tag_value(tag, "name", new_name);
                   return true;
               },
               true)
               ? 1
               : 0;
}

int SetFontAttribute(std::string& text, std::string_view name, std::string_view value) {
    return for_each_font_tag(
               text,
               [&](std::size_t at, std::string& tag) {
                   // text is still the old one during the walk, since for_each_font_tag puts the
                   // result in place at its end. That keeps at valid for the look back to the
                   // enclosure.
                   if (name == "color" && white_in_filled_enclosure(text, at, tag)) return false;
                   set_tag_value(tag, name, value);
                   return true;
               },
               true)
               ? 1
               : 0;
}

int SetFontTagSizes(std::string& text, float size) {
    return ReplaceFontSizes(text, size);
}

void DropTrailingFontTags(std::string_view text, const fcmini_edit_ctx& ctx, const fcmini_ctx& segs,
                          std::string& dest) {
    // A copy is needed because dest may be the very string that text views.
    std::string out(text);
    const int i = FindSegmentByCharId(segs, ctx.start_frame, ctx.start_moji, ctx.start_side);
    const fseg* s = caret_seg(segs, i);
    // keep stays false when the start of the range is not found or is no character, and the
    // trailing tags then go.
    bool keep = false;
    if (i > 0 && s && s->kind == FSEG_CHAR) {
        const bool japanese = is_jfont_char(uint32_t(seg_char(*s)), 0, 0, 0, 0) == 1;
        keep = (ctx.format_request == 1 && !japanese) || (ctx.format_request == 2 && japanese);
    }
    // Takes off one tag per turn, and only tags that touch the end: "A" followed by two font tags
    // is cut back to "A". The search for ">" proves that the last font tag is also the last thing
    // in the text, so a "</p>" behind it ends the loop.
    while (!keep && out.ends_with(">")) {
        const std::size_t f = find_last(out, "<font ");
        if (f == npos || find_at(out, ">", f) != out.size() - 1) break;
        out.resize(f);
    }
    dest = std::move(out);
}

int MakeFontTag(std::string_view name, std::string_view colour, std::string& dest, float size) {
    dest = format_font_tag(name, size, colour);
    return 1;
}

int MakeRestoringFontTag(const fcmini_edit_ctx& ctx, const fcmini_ctx& segs, std::string& dest) {
    // Cleared first, so the early returns below leave no tag from an earlier call.
    dest.clear();
    if (ctx.end_frame <= 0) return 0;
    int i = FindSegmentByCharId(segs, ctx.end_frame, ctx.end_moji, ctx.end_side);
    const fseg* s = caret_seg(segs, i);
    if (i <= 0 || !s || seg_is_para_end(*s)) return 0;
    const int n = caret_seg_count(segs);
    // Moves from the end of the selection over segments that are no characters. An FSEG_END on the
    // way means that no character follows whose format could be restored.
    while (i < n && caret_at(segs, i).kind != FSEG_CHAR) {
        if (caret_at(segs, i).kind == FSEG_END) return 0;
        ++i;
    }
    if (i >= n) return 0;
    return BuildFontTagOfSegment(segs, i, dest);
}

int EnlargeFontTagForEnc(std::string_view range, std::string& tag) {
    const std::size_t enc = find_at(range, "<enc");
    const std::size_t font = find_at(range, "<font ");
    // A font tag in front of the enclosure means that the new tag does not govern it directly, so
    // the size stays. Otherwise a tag of 10 points becomes 14.
    if (enc == npos || (font != npos && font < enc) || !holds(tag, "font name=")) return 1;
    std::string size;
    if (tag_value(tag, "size", size)) set_tag_value(tag, "size", points_text(points_of(size) * kEnclosureScale));
    return 1;
}

int upd_FontName(std::string& out, std::string_view marked, std::size_t, fcmini_edit_ctx& ctx, const edit_env& env,
                 std::string&) {
    const fcmini_ctx& segs = env.segs;
    if (ctx.font_color_after.size() > 11 || !colour_text_ok(ctx.font_color)) return -1;
    if (!name_text_ok(ctx.jfont_name) || !name_text_ok(ctx.lfont_name)) return -1;
    std::string doc(marked);
    remove_every(doc, kMarkCaret);
    format_pieces p;
    if (!cut_format_pieces(doc, p)) {
        // With no range to cut, the input comes back without its range markers. It is taken from
        // marked and not from doc, whose caret is already gone, so the old caret survives.
        std::string same(marked);
        remove_each(same, {kMarkRepS, kMarkRepE, kMarkPend, kMarkIns});
        out = std::move(same);
        return 0;
    }
    DropTrailingFontTags(p.before, ctx, segs, p.before);
    // Read after the drop, so a tag just removed from the end does not count as a font in front of
    // the range.
    const bool font_before = holds(p.before, "<font name=\"");
    std::string& x = p.range;
    rewrite_fonts(x, ctx, segs);

    // The new tag at the range start and the tag that restores the format
    // of the character behind it.
    std::string name;
    if (ctx.format_request == 1) {
        name = ctx.jfont_name;
    } else if (ctx.format_request == 2) {
        name = ctx.lfont_name;
    } else {
        // A size or colour request still needs a name for the new tag, so the first character of
        // the range chooses between the two fonts. A range without text outside its tags normally
        // begins with "<" and takes the Latin font, as does an empty one.
        const char32_t c = first_text_char(x);
        const bool japanese = c ? is_jfont_char(uint32_t(c), 0, 0, 0, 0) == 1
                                : !x.empty() && static_cast<unsigned char>(x[0]) >= 0x80;
        name = japanese ? ctx.jfont_name : ctx.lfont_name;
    }
    // The first positive value wins: a font_size of 0 with a font_size_after of 12 gives 12, and
    // 10.5 serves when neither is set.
    const float size = ctx.font_size > 0.0f ? ctx.font_size : ctx.font_size_after > 0.0f ? ctx.font_size_after : 10.5f;
    std::string tag, restoring;
    MakeFontTag(name, ctx.font_color.empty() ? std::string_view("0,0,0") : std::string_view(ctx.font_color), tag,
                size);
    MakeRestoringFontTag(ctx, segs, restoring);

    std::string middle;
    const std::size_t enc_close = find_at(p.after, "</enc>");
    if (enc_close == 0) {
        // The range ends at the end of an enclosed character: its "</enc>"
        // comes into the middle so that the caret stands behind it.
        p.after.erase(0, 6);
        middle = font_before ? x : tag + x;
        // The comparison with the restoring tag works only because "</enc>" has been erased from
        // p.after, which now begins with whatever followed the enclosure.
        middle.append("</enc>").append(kMarkCaret).append(restoring_unless_there(p.after, restoring));
    } else {
        if (font_before && enc_close == npos) EnlargeFontTagForEnc(x, tag);
        middle = tag + x;
        middle.append(kMarkCaret).append(restoring);
    }
    // The frame in which the range starts has its tag in p.before, so it is flagged there; frames
    // that open inside the range are flagged through middle.
    mark_last_frame_updated(p.before);
    if (const formula_size_table* sizes = formula_sizes_of(env)) UpdateFormulaObjectSizes(middle, *sizes);
    flag_frames_updated(middle);

    std::string result = std::move(p.before);
    result.append(middle).append(p.after);
    // kMarkCaret is not in this list, so the caret written behind the range stays. The earlier one
    // was removed before the cut.
    remove_each(result, {kMarkPend, kMarkRepS, kMarkRepE, kMarkIns});
    out = std::move(result);
    return 0;
}

int upd_FontName_all(fcmini_edit_ctx& ctx, std::string_view marked, std::string& out, std::size_t,
                     const edit_env& env) {
    move_start_to_first_character(ctx, env.segs, FRAME_HEADER);
    if (!colour_text_ok(ctx.font_color)) return -1;
    if (!name_text_ok(ctx.jfont_name) || !name_text_ok(ctx.lfont_name)) return -1;
    std::string doc(marked);
    // The two range markers stay in for now, because the frame walk finds its first and last frame
    // by them.
    remove_each(doc, {kMarkCaret, kMarkPend, kMarkIns});
    bool started = false, done = false;
    for_each_frame(doc, [&](std::string& start_tag, std::string_view type, std::string& content) {
        // started and done last across the calls. With the markers in frames 2 and 4, frame 1 is
        // passed over, 2 to 4 are handled, and 5 is refused because done is tested only on the
        // next visit.
        if (done || (!started && !holds(content, kMarkRepS))) return false;
        started = true;
        done = holds(content, kMarkRepE);
        // Comes after the marker tests, so a frame of another type can still begin or end the
        // range although its fonts stay as they are.
        if (type != "mondai" && type != "text" && type != "kotae" && type != "kaito") return false;
        if (rewrite_fonts(content, ctx, env.segs) != 1) return false;
        flag_frame_updated(start_tag, 0);
        return true;
    });
    // The caret goes to the end of the range, or to its start when there is no end marker. The
    // other marker must not remain in the text.
    if (holds(doc, kMarkRepE)) {
        remove_every(doc, kMarkRepS);
        replace_every(doc, kMarkRepE, kMarkCaret);
    } else {
        replace_every(doc, kMarkRepS, kMarkCaret);
    }
    if (const formula_size_table* sizes = formula_sizes_of(env)) UpdateFormulaObjectSizes(doc, *sizes);
    out = std::move(doc);
    return 0;
}
