/*
 * Rewrites font names and sizes in the frames of a document. for_each_frame and for_each_font_tag
 * give copies to a callback and rebuild the string once, after the walk, and only if something
 * changed; positions seen during a walk therefore refer to the old text. The rewriters by font
 * class and by size are built on the tag walk, and the size rewriter treats enclosed characters
 * apart. ApplyPrintStyleFonts and ApplyStyleChangeRecord decide by mode or record number which
 * frame types go to which rewriter.
 */
#include "main/editengine/font_rewrite.h"

#include "main/compose/fonts.h"
#include "main/document/records/print_style.h"
#include "main/editengine/marked_text.h"
#include "main/editengine/tag_values.h"
#include "main/editengine/wide_text.h"

namespace {

// A font declaration: an empty font element with a name, its attributes in
// any order (the builder writes size first in number and source runs).
constexpr std::string_view kFontTag = "<font ";

bool one_of(std::string_view type, std::initializer_list<std::string_view> names) {
    for (std::string_view n : names)
        if (type == n) return true;
    return false;
}

std::string size_text(double points) {
    return points_text(points);
}

// The size of a declaration in points, 0 without one.
float size_of(std::string_view tag) {
    std::string value;
    return tag_value(tag, "size", value) ? points_of(value) : 0.0f;
}

bool declaration_at(std::string_view text, std::size_t at) {
    std::string name;
    return tag_value(tag_text_at(text, at), "name", name);
}

// The first declaration at or after the position, npos when none.
std::size_t next_declaration(std::string_view text, std::size_t from) {
    for (std::size_t at = find_at(text, kFontTag, from); at != npos; at = find_at(text, kFontTag, at + 1))
        if (declaration_at(text, at)) return at;
    return npos;
}

// The character six places on is the one behind "<frame". Requiring a space or ">" there keeps
// longer element names from passing as frames.
bool frame_tag_at(std::string_view doc, std::size_t at) {
    const std::size_t next = at + 6;
    return text_at(doc, at, "<frame") && next < doc.size() && (doc[next] == ' ' || doc[next] == '>');
}

}  // namespace

int IsJapaneseFontName(std::string_view name, const fcmini_ctx& segs) {
    return has_face(segs.jfont_list, name) ? 1 : 0;
}

// The Japanese list is asked first, so a face in both lists counts as Japanese. For 0, a face in
// neither list, RestyleFontTag leaves the name alone.
int ClassifyFontName(std::string_view name, const fcmini_ctx& segs) {
    if (has_face(segs.jfont_list, name)) return 1;
    return has_face(segs.lfont_list, name) ? 2 : 0;
}

bool HasNonAsciiChar(std::string_view text) {
    // The bytes are read as unsigned because a signed char could never reach 0x80. In UTF-8 each
    // byte of a character above U+007F is at least that large.
    for (unsigned char c : text)
        if (c >= 0x80) return true;
    return false;
}

bool is_problem_side_type(std::string_view type) {
    return one_of(type, {"mondai", "text"});
}

bool is_answer_side_type(std::string_view type) {
    return one_of(type, {"kaito", "kotae"});
}

// Wider than is_problem_side_type: a style change record also reaches headers and footers, while
// the print style stays with mondai and text.
bool is_problem_conversion_type(std::string_view type) {
    return one_of(type, {"mondai", "text", "b-qu-header", "b-qu-footer", "s-qu-header", "s-qu-footer"});
}

bool is_answer_conversion_type(std::string_view type) {
    return one_of(type, {"kotae", "kaito", "b-an-header", "b-an-footer", "s-an-header", "s-an-footer", "b-ko-header",
                         "b-ko-footer", "s-ko-header", "s-ko-footer"});
}

// The visitor gets copies of the start tag and the content, and its changes count only when it
// returns true. The content runs to the first "</frame>", or to the end of the document when none
// follows. A start tag without ">" ends the walk.
bool for_each_frame(std::string& doc, const frame_visitor& visit) {
    std::string out;
    bool changed = false;
    std::size_t copied = 0;
    for (std::size_t at = find_at(doc, "<frame"); at != npos; at = find_at(doc, "<frame", at + 1)) {
        if (!frame_tag_at(doc, at)) continue;
        const std::size_t gt = find_at(doc, ">", at);
        if (gt == npos) break;
        const std::size_t close = find_at(doc, "</frame>", gt);
        const std::size_t end = close == npos ? doc.size() : close;
        std::string start_tag = doc.substr(at, gt + 1 - at);
        std::string type;
        tag_value(start_tag, "type", type);
        std::string content = doc.substr(gt + 1, end - gt - 1);
        if (visit(start_tag, type, content)) {
            if (!changed) out.reserve(doc.size() + doc.size() / 8);
            changed = true;
            // copied marks how much of the old text has been dealt with. The untouched stretch
            // since then goes out first, followed by the new frame. copied then stands at
            // "</frame>", so the closing tag goes out with the next stretch.
            out.append(doc, copied, at - copied).append(start_tag).append(content);
            copied = end;
        }
        // The search goes on from the closing tag, so the visited content is not searched for
        // frames.
        at = end;
        if (close == npos) break;
    }
    if (!changed) return false;
    out.append(doc, copied, npos);
    doc = std::move(out);
    return true;
}

// With any_named a font tag qualifies by having a name, wherever the attribute stands; without it
// the tag must begin with "<font name=". The return value tells whether the text really changed,
// not whether a callback returned true.
bool for_each_font_tag(std::string& text, const std::function<bool(std::size_t at, std::string& tag)>& f,
                       bool any_named) {
    const std::string_view find = any_named ? kFontTag : std::string_view("<font name=");
    std::string out;
    bool changed = false;
    std::size_t copied = 0;
    for (std::size_t at = find_at(text, find); at != npos; at = find_at(text, find, at + 1)) {
        std::string tag(tag_text_at(text, at));
        std::string name;
        if (any_named && !tag_value(tag, "name", name)) continue;
        // The old length must be kept, because the callback may make the tag longer or shorter
        // while copied counts in the old text. A tag of 20 bytes at 100 moves copied to 120 even
        // if its replacement has 22.
        const std::size_t size = tag.size();
        const std::string old = tag;
        if (!f(at, tag) || tag == old) continue;
        changed = true;
        out.append(text, copied, at - copied).append(tag);
        copied = at + size;
    }
    if (!changed) return false;
    out.append(text, copied, npos);
    text = std::move(out);
    return true;
}

int ReplaceFontNamesByKind(std::string& content, std::string_view new_name, const fcmini_ctx& segs, int kind) {
    return for_each_font_tag(content, [&](std::size_t, std::string& tag) {
        std::string name;
        // A tag that already has the new name is left out, so 1 means that a name was replaced.
        if (!tag_value(tag, "name", name) || name == new_name) return false;
        const int japanese = IsJapaneseFontName(name, segs);
        const bool taken = japanese == kind || (kind == 1 ? HasNonAsciiChar(name) : !HasNonAsciiChar(name));
        if (!taken) return false;
        set_tag_value(tag, "name", new_name);
        return true;
    }, true) ? 1 : 0;
}

// Finds the last "<enc>" before the position and checks that its "</enc>" is not yet reached. With
// the tags at 10 and 30, position 20 is inside and 30 is not; without a closing tag all that
// follows counts as inside. limit is the last place where the opening tag may start.
int IsInsideEnclosedChar(std::string_view content, std::size_t position, std::size_t limit) {
    const std::size_t enc = find_last_before(content, std::min(position, limit + 1), "<enc>");
    if (enc == npos || enc > limit) return 0;
    const std::size_t close = find_at(content, "</enc>", enc);
    return position > enc && (close == npos || position < close) ? 1 : 0;
}

// Takes the first usable size: the requested one from 1 point up, then inner, then the nearest
// earlier declaration, then 10.5. With both arguments 0 and a declaration of 12 points before
// limit the result is 12.
float ResolveFontSize(std::string_view content, float requested, float inner, std::size_t limit) {
    if (requested >= 1.0f) return requested;
    if (inner > 0.0f) return inner;
    for (std::size_t at = find_last_before(content, limit, kFontTag); at != npos;
         at = find_last_before(content, at, kFontTag)) {
        // Declarations inside an enclosure are passed over, as they apply to the enclosed
        // character and not to the running text. One without a size gives 0 and the search goes
        // further back.
        if (!declaration_at(content, at) || IsInsideEnclosedChar(content, at, at)) continue;
        const float size = size_of(tag_text_at(content, at));
        if (size > 0.0f) return size;
    }
    return 10.5f;
}

// Sets the size in named font tags that already have one. For a size of 10, a tag leading to an
// enclosure gets 14, the declaration inside it gets 10, and an ordinary tag gets 10.
int ReplaceFontSizes(std::string& content, float size) {
    // The iteration reads the content as it was; the rewritten tags are put
    // back at its end.
    std::size_t inner_at = npos;
    // inner_at and inner_size carry the result for an enclosure to the later call that reaches its
    // inner declaration. Both calls count positions in the old text, so the comparison finds the
    // right tag.
    float inner_size = 0.0f;
    return for_each_font_tag(content, [&](std::size_t at, std::string& tag) {
        std::string old;
        if (!tag_value(tag, "size", old)) return false;
        if (at == inner_at) {
            set_tag_value(tag, "size", size_text(inner_size));
            return true;
        }
        // tag is still unaltered here, so its length matches the content; after set_tag_value this
        // sum could point to the wrong place.
        const std::size_t behind = at + tag.size();
        const std::size_t enc = find_at(content, "<enc", behind);
        const std::size_t next_font = find_at(content, "<font", behind);
        // The tag governs the enclosure only if no other font tag comes between them.
        if (enc != npos && (next_font == npos || enc < next_font)) {
            // The enclosure of an enclosed character, and the declaration of
            // its character inside the element.
            const std::size_t close = find_at(content, "</enc>", enc);
            const std::size_t inner = next_declaration(content, enc);
            // A declaration behind "</enc>" belongs to later text and must not be taken for the
            // inner one.
            const bool has_inner = inner != npos && (close == npos || inner < close);
            const float g =
                ResolveFontSize(content, size, has_inner ? size_of(tag_text_at(content, inner)) : 0.0f, enc);
            set_tag_value(tag, "size", size_text(g * kEnclosureScale));
            if (has_inner) {
                // g is remembered without the scale, which belongs to the enclosure alone.
                inner_at = inner;
                inner_size = g;
            }
            return true;
        }
        // With behind as the limit the tag can find itself: when the requested size is below 1, a
        // tag of 12 points outside an enclosure resolves to its own 12.
        set_tag_value(tag, "size", size_text(ResolveFontSize(content, size, 0.0f, behind)));
        return true;
    }, true) ? 1 : 0;
}

// Changes the name by the list its face is in, and the size only when size is above 0 and the tag
// already has one. Comparing with the old text makes the result false when the new values equal
// the old.
bool RestyleFontTag(const fcmini_ctx& segs, std::string& tag, std::string_view jname, std::string_view lname,
                    float size) {
    const std::string before = tag;
    std::string name;
    if (tag.starts_with(kFontTag) && tag_value(tag, "name", name)) {
        const int kind = ClassifyFontName(name, segs);
        if (kind == 1) set_tag_value(tag, "name", jname);
        if (kind == 2) set_tag_value(tag, "name", lname);
    }
    std::string old;
    if (size > 0.0f && tag_value(tag, "size", old)) set_tag_value(tag, "size", size_text(size));
    return tag != before;
}

namespace {

// The print style's values of one side, in UTF-8.
struct side_style {
    std::string jfont, lfont;
    float size = 0.0f;
};

side_style problem_side(const varno_style& style) {
    return {to_utf8(style.mondai_jfont), to_utf8(style.mondai_lfont), style.mondai_size};
}

side_style answer_side(const varno_style& style) {
    return {to_utf8(style.kaito_jfont), to_utf8(style.kaito_lfont), style.kaito_size};
}

// The three flags of one kind of frame: Japanese names, Latin names, sizes.
bool apply_flags(std::string& content, const fcmini_ctx& segs, const side_style& side, int32_t& jfont,
                 int32_t& lfont, int32_t& size) {
    bool changed = false;
    // The |= runs each flagged rewriter whatever the earlier ones returned, where || would skip
    // the rest. The flags are only read here; ApplyPrintStyleFonts clears them.
    if (jfont == 1) changed |= ReplaceFontNamesByKind(content, side.jfont, segs, 1) == 1;
    if (lfont == 1) changed |= ReplaceFontNamesByKind(content, side.lfont, segs, 0) == 1;
    if (size == 1) changed |= ReplaceFontSizes(content, side.size) == 1;
    return changed;
}

}  // namespace

// Modes 1 to 3 set the Japanese name, the Latin name and the size on the problem side, and 4 to 6
// do the same on the answer side. Mode 9 sets all three on both sides, and 10 to 12 set what the
// flags ask for in one group of frames. With another mode out is a plain copy of doc.
void ApplyPrintStyleFonts(fcmini_edit_ctx& ctx, std::string_view doc, std::string& out, const fcmini_ctx& segs,
                          const varno_style& style) {
    const side_style problem = problem_side(style);
    const side_style answer = answer_side(style);
    std::string text(doc);
    const int mode = ctx.docstyle_mode;
    for_each_frame(text, [&](std::string&, std::string_view type, std::string& content) {
        const bool p = is_problem_side_type(type), a = is_answer_side_type(type);
        switch (mode) {
            case 1:
                return p && ReplaceFontNamesByKind(content, problem.jfont, segs, 1) == 1;
            case 2:
                return p && ReplaceFontNamesByKind(content, problem.lfont, segs, 0) == 1;
            case 3:
                return p && ReplaceFontSizes(content, problem.size) == 1;
            case 4:
                return a && ReplaceFontNamesByKind(content, answer.jfont, segs, 1) == 1;
            case 5:
                return a && ReplaceFontNamesByKind(content, answer.lfont, segs, 0) == 1;
            case 6:
                return a && ReplaceFontSizes(content, answer.size) == 1;
            case 9: {
                if (!p && !a) return false;
                const side_style& side = p ? problem : answer;
                bool changed = ReplaceFontSizes(content, side.size) == 1;
                changed |= for_each_font_tag(
                    content,
                    [&](std::size_t, std::string& tag) {
                        // The size 0 keeps RestyleFontTag away from the sizes just written; a
                        // plain size here would undo the enlarged ones of the enclosures.
                        return RestyleFontTag(segs, tag, side.jfont, side.lfont, 0.0f);
                    },
                    true);
                return changed;
            }
            case 10:
                return p && apply_flags(content, segs, problem, ctx.apply_mondai_jfont, ctx.apply_mondai_lfont,
                                        ctx.apply_mondai_size);
            case 11:
                // kotae and kaito take the same answer values but have separate flags, so each can
                // be restyled without the other.
                return type == "kotae" && apply_flags(content, segs, answer, ctx.apply_kotae_jfont,
                                                      ctx.apply_kotae_lfont, ctx.apply_kotae_size);
            case 12:
                return type == "kaito" && apply_flags(content, segs, answer, ctx.apply_kaito_jfont,
                                                      ctx.apply_kaito_lfont, ctx.apply_kaito_size);
            default:
                return false;
        }
    });
    // Cleared only after the walk, because each matching frame reads the flags; clearing them in
    // the callback would leave the later frames unstyled.
    if (mode == 10) ctx.apply_mondai_jfont = ctx.apply_mondai_lfont = ctx.apply_mondai_size = 0;
    if (mode == 11) ctx.apply_kotae_jfont = ctx.apply_kotae_lfont = ctx.apply_kotae_size = 0;
    if (mode == 12) ctx.apply_kaito_jfont = ctx.apply_kaito_lfont = ctx.apply_kaito_size = 0;
    out = std::move(text);
}

// Records 0 to 3 belong to the problem side and later ones to the answer side, with k % 4 naming
// the field: Japanese name, Latin name, size, line spacing. Record 6 therefore sets the size in
// the answer frames, since 6 % 4 is 2.
void ApplyStyleChangeRecord(std::string& doc, const StyleChangeRecord* records, int k, const fcmini_ctx& segs) {
    // The range tests must stand before records[k], which they guard.
    if (k < 0 || k >= kStyleChangeRecords || records[k].enabled != 1) return;
    const StyleChangeRecord& r = records[k];
    const int field = k % 4;
    if (field == 3) return;  // line spacing: the paragraphs lose their own
    const std::string name = to_utf8(r.new_text);
    for_each_frame(doc, [&](std::string&, std::string_view type, std::string& content) {
        if (k < 4 ? !is_problem_conversion_type(type) : !is_answer_conversion_type(type)) return false;
        if (field == 0) return ReplaceFontNamesByKind(content, name, segs, 1) == 1;
        if (field == 1) return ReplaceFontNamesByKind(content, name, segs, 0) == 1;
        // A new_value below 1 is not written as a size; ResolveFontSize then takes one from the
        // content.
        return ReplaceFontSizes(content, r.new_value) == 1;
    });
}
