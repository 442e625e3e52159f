/*
 * Gives typed text its markup: a font tag in front, style and underline markers around it, and a
 * font tag behind that restores the font of the following text. The segments beside the caret
 * decide which of these are needed, and the text before the caret tells which runs are still open.
 * wrap_typing_format does the whole job for a single line, while text of several lines takes
 * font_tags_around and style_typed_text separately. Styling may also take an end marker out of the
 * text before the caret, so both strings must go into the result together.
 */
#include "main/editengine/typing_format.h"

#include <cmath>

#include "main/compose/caret_stops.h"
#include "main/compose/fonts.h"
#include "main/editengine/marked_text.h"
#include "main/editengine/segment_fields.h"
#include "main/editengine/segment_lookups.h"
#include "main/editengine/style_context.h"

namespace {

// The longest colour text, three numbers of three digits with two commas, has 3 * 3 + 2 = 11
// characters.
constexpr std::size_t kTypedColourLimit = 11;

// Indexed by the context's format_value, so the order matters.
constexpr std::string_view kUnderlineKinds[] = {"thin", "double", "dotted", "dashed", "wavedash"};

int caret_segment(const fcmini_edit_ctx& ctx, const fcmini_ctx& segs) {
    return FindSegmentByCharId(segs, ctx.start_frame, ctx.start_moji, ctx.start_side);
}

struct char_styles {
    bool bold = false, italic = false, superscript = false, subscript = false;
};

// The sign of seg_script tells the two apart: negative is superscript, positive is subscript.
char_styles styles_of(const fseg& s) {
    return {seg_bold(s) > 0, seg_italic(s) > 0, seg_script(s) < 0, seg_script(s) > 0};
}

// The lowest byte comes first: 0x102030 gives 48,32,16. needs_font_tag compares this text with the
// context's colour exactly, so a blank after a comma would make equal colours differ.
std::string colour_text(int32_t c) {
    return std::to_string(c & 0xFF) + "," + std::to_string((c >> 8) & 0xFF) + "," + std::to_string((c >> 16) & 0xFF);
}

const std::string& typing_font(const fcmini_edit_ctx& ctx, bool japanese) {
    return japanese ? ctx.jfont_name : ctx.lfont_name;
}

// A later call encloses the markers of an earlier one, which keeps the pairs nested.
void wrap(std::string& text, std::string_view start, std::string_view end) {
    text.insert(0, start);
    text += end;
}

}  // namespace

// Only the first byte decides: any UTF-8 text that starts outside ASCII counts, and a text that
// starts with a Latin letter does not, whatever follows.
bool typed_text_is_japanese(std::string_view text) {
    return !text.empty() && static_cast<unsigned char>(text[0]) >= 0x80;
}

// Line and frame segments are passed over; the first other segment decides. A paragraph end is a
// character segment too but counts as nothing following, so no font is restored in front of it.
int char_follows(const fcmini_ctx& segs, int i) {
    const int n = caret_seg_count(segs);
    for (int k = std::max(i, 0); k < n; ++k) {
        const fseg& s = segs.segs[size_t(k)];
        if (s.kind == FSEG_LINE || s.kind == FSEG_FRAME) continue;
        return s.kind == FSEG_CHAR && !seg_is_para_end(s) ? 1 : 0;
    }
    return 0;
}

// Answers 0 only when the nearest character before the caret already has the script, font, size
// and colour of the typed text. A line, frame, box or jidori segment met before such a character
// makes the tag necessary.
int needs_font_tag(std::string_view text, const fcmini_edit_ctx& ctx, const fcmini_ctx& segs, int i) {
    for (std::string_view special : {">", "<", "?", "&lt;", "&gt;"})
        if (text == special) return 1;
    if (i < 2) return 1;
    const fseg* prev = nullptr;
    for (int k = i - 1; k >= 0 && !prev; --k) {
        const fseg& s = segs.segs[size_t(k)];
        if (s.kind == FSEG_LINE || s.kind == FSEG_FRAME || s.kind == FSEG_BOX || s.kind == FSEG_JIDORI) return 1;
        if (s.kind == FSEG_CHAR) prev = &s;
    }
    if (!prev) return 1;
    const int32_t code = seg_char(*prev);
    if (code == u'\t' || code == kParaEndMark || seg_group(*prev) > 0 || seg_run_flag(*prev) > 0) return 1;
    const bool japanese = typed_text_is_japanese(text);
    if ((is_jfont_char(uint32_t(code), 0, 0, 0, 0) == 1) != japanese) return 1;
    if (seg_font_name(segs, seg_font_index(*prev)) != typing_font(ctx, japanese)) return 1;
    // Segment sizes are in hundredths of a point, so 10.5 is compared as 1050. Rounding keeps a
    // float product just below the whole number from being cut to the one beneath it.
    if (seg_size(*prev) != int32_t(std::lround(ctx.font_size * 100.0f))) return 1;
    return colour_text(seg_colour(*prev)) == ctx.font_color ? 0 : 1;
}

// Both strings are emptied first and stay empty when the caret's segment is not found or is the
// first one. The result is 1 on every path, so it tells the caller nothing.
int font_tags_around(std::string_view text, std::string& prefix, std::string& suffix,
                     std::string_view last_font_name, const fcmini_edit_ctx& ctx, const fcmini_ctx& segs) {
    prefix.clear();
    suffix.clear();
    const int i = caret_segment(ctx, segs);
    if (i <= 0) return 1;
    if (needs_font_tag(text, ctx, segs, i))
        prefix = format_font_tag(typing_font(ctx, typed_text_is_japanese(text)), ctx.font_size, ctx.font_color);
    // The font name found before the caret wins over the context's name; size and colour come from
    // the context alone.
    if (char_follows(segs, i)) {
        const std::string_view name = last_font_name.empty() ? std::string_view(ctx.jfont_name_after) : last_font_name;
        suffix = format_font_tag(name, ctx.font_size_after, ctx.font_color_after);
    }
    return 1;
}

// A style is set in prev when it is switched on and the character before the caret has it, and in
// both when the character after has it too. With bold on between a bold and a plain character,
// prev.bold is true and both.bold false.
int neighbour_styles(const fcmini_edit_ctx& ctx, const fcmini_ctx& segs, shared_styles& prev, shared_styles& both) {
    prev = both = {};
    const int i = caret_segment(ctx, segs);
    const int n = caret_seg_count(segs);
    const fseg* before = nullptr;
    const fseg* next = nullptr;
    for (int k = std::min(i, n) - 1; k >= 0 && !before; --k)
        if (segs.segs[size_t(k)].kind == FSEG_CHAR) before = &segs.segs[size_t(k)];
    for (int k = std::max(i, 0); k < n && !next; ++k)
        if (segs.segs[size_t(k)].kind == FSEG_CHAR) next = &segs.segs[size_t(k)];
    // With a character on one side only, nothing counts as shared.
    if (i <= 0 || !before || !next) return 0;
    const char_styles b = styles_of(*before), a = styles_of(*next);
    auto share = [](bool on, bool in_prev, bool in_next, bool& p, bool& both_flag) {
        p = on && in_prev;
        both_flag = p && in_next;
    };
    share(ctx.bold_state == 1, b.bold, a.bold, prev.bold, both.bold);
    share(ctx.italic_state == 1, b.italic, a.italic, prev.italic, both.italic);
    share(ctx.superscript_state == 1, b.superscript, a.superscript, prev.superscript, both.superscript);
    share(ctx.subscript_state == 1, b.subscript, a.subscript, prev.subscript, both.subscript);
    return prev.any() ? 1 : 0;
}

int add_style_markers(const fcmini_edit_ctx& ctx, const fcmini_ctx& segs, std::string& text) {
    shared_styles prev, both;
    neighbour_styles(ctx, segs, prev, both);
    if (ctx.bold_state == 1 && !both.bold) wrap(text, "<bold-s />", "<bold-e />");
    if (ctx.italic_state == 1 && !both.italic) wrap(text, "<italic-s />", "<italic-e />");
    if (ctx.superscript_state == 1 && !both.superscript) wrap(text, "<superscript-s />", "<superscript-e />");
    if (ctx.subscript_state == 1 && !both.subscript) wrap(text, "<subscript-s />", "<subscript-e />");
    return 0;
}

int add_underline(const fcmini_edit_ctx& ctx, std::string& text, std::string_view before) {
    if (ctx.underline_state != 1) return 0;
    // A run that the text before the caret leaves open already underlines
    // the typed text.
    const std::string open = CollectOpenStyleTagsUtf8(before);
    // The marker is matched without its end because its frame attribute varies.
    if (holds(open, "<ul-s")) return 0;
    // A value outside 0 to 4 falls back to the first kind: 4 gives wavedash, 5 gives thin.
    const int kind = ctx.format_value >= 0 && ctx.format_value < 5 ? ctx.format_value : 0;
    wrap(text, "<ul-s frame=\"" + std::string(kUnderlineKinds[kind]) + "\" />", "<ul-e />");
    return 0;
}

// Taking out the last end marker before the caret and the first start marker of the typed text
// makes two neighbouring runs one, closed by the end marker the typed text carries.
int join_style_runs(std::string& text, std::string& before, const shared_styles& shared) {
    auto join = [&](bool on, std::string_view start, std::string_view end) {
        if (!on) return;
        const std::size_t e = find_last(before, end);
        if (e != npos) before.erase(e, end.size());
        const std::size_t s = find_at(text, start);
        if (s != npos) text.erase(s, start.size());
    };
    join(shared.bold, "<bold-s />", "<bold-e />");
    join(shared.italic, "<italic-s />", "<italic-e />");
    join(shared.superscript, "<superscript-s />", "<superscript-e />");
    join(shared.subscript, "<subscript-s />", "<subscript-e />");
    return 1;
}

// join is false for the later lines of a burst: they stand behind a paragraph split, and moving an
// end marker out of the text before the caret would stretch a run across it. Empty text is left
// alone so that no empty runs arise.
void style_typed_text(std::string& before, std::string& text, const fcmini_edit_ctx& ctx, const fcmini_ctx& segs,
                      bool join) {
    if (text.empty()) return;
    add_underline(ctx, text, before);
    shared_styles prev, both;
    neighbour_styles(ctx, segs, prev, both);
    // A run still open at the insertion point holds the text already; one
    // that the character before the caret ends continues through it.
    const std::size_t frame = find_last(before, "<frame");
    const std::string open = CollectOpenStyleTagsUtf8(frame == npos ? std::string_view(before)
                                                                   : std::string_view(before).substr(frame));
    auto style = [&](int32_t toggle, bool continues, std::string_view start, std::string_view end) {
        if (toggle != 1 || holds(open, start)) return;
        const std::size_t last_end = join && continues ? find_last(before, end) : npos;
        // The end marker moves from before the caret to behind the typed text, so the old run now
        // covers both and no start marker is needed. Without an end marker to move, the text gets
        // a pair of its own.
        if (last_end != npos) {
            before.erase(last_end, end.size());
            text += end;
        } else {
            wrap(text, start, end);
        }
    };
    style(ctx.bold_state, prev.bold, "<bold-s />", "<bold-e />");
    style(ctx.italic_state, prev.italic, "<italic-s />", "<italic-e />");
    style(ctx.superscript_state, prev.superscript, "<superscript-s />", "<superscript-e />");
    style(ctx.subscript_state, prev.subscript, "<subscript-s />", "<subscript-e />");
}

int wrap_typing_format(std::string& before, std::string& text, const fcmini_edit_ctx& ctx, const fcmini_ctx& segs,
                       std::string_view last_font_name, bool restore_after) {
    // Checked before anything is changed, so a refusal leaves both strings as they were.
    if (ctx.font_color.size() > kTypedColourLimit || ctx.font_color_after.size() > kTypedColourLimit) return -76;
    std::string prefix, suffix;
    // Must come before the styling: the choice of font reads the first byte of the text, which
    // would be that of a marker afterwards.
    font_tags_around(text, prefix, suffix, last_font_name, ctx, segs);
    style_typed_text(before, text, ctx, segs, true);
    text = prefix + text + (restore_after ? suffix : std::string());
    return 0;
}

// Fills only the fields of the context that are still unset, an empty name or colour or a size of
// 0, and these stay filled for the caller. Mode 1 puts the typing font's tag in front of the text
// and mode 2 the tag built from the caret's segment; any other mode leaves the text as it is.
void fill_typing_format(std::string& text, fcmini_edit_ctx& ctx, const fcmini_ctx& segs, int mode) {
    const int i = caret_segment(ctx, segs);
    const fseg* s = caret_seg(segs, i);
    if (i > 0 && s && s->kind == FSEG_CHAR) {
        if (ctx.jfont_name.empty()) ctx.jfont_name = seg_font_name(segs, seg_font_index(*s));
        if (ctx.font_size == 0.0f) ctx.font_size = float(seg_size(*s)) / 100.0f;
        if (ctx.font_color.empty()) ctx.font_color = colour_text(seg_colour(*s));
    }
    std::string tag;
    if (mode == 1) {
        tag = format_font_tag(typing_font(ctx, typed_text_is_japanese(text)), ctx.font_size, ctx.font_color);
    } else if (mode == 2) {
        BuildFontTagOfSegment(segs, i, tag);
    }
    text.insert(0, tag);
}
