/*
 * Finds out which style runs (bold, italic, underline, superscript, subscript) and which font are
 * in force at a place in the markup, and repairs the pieces around a cut or an insertion so that
 * the runs stay paired. It searches the text for markers instead of parsing it: the last marker of
 * a kind decides whether that kind is open. The collected tags serve as the context for carrying
 * runs over and for the seam functions, which compare the state before and behind a range. A
 * separate group of functions builds a font tag from the composed segment at the caret.
 */
#include "main/editengine/style_context.h"

#include <algorithm>

#include "main/compose/caret_stops.h"
#include "main/compose/fonts.h"
#include "main/compose/selection_order.h"
#include "main/editengine/marked_text.h"
#include "main/editengine/segment_fields.h"
#include "main/editengine/segment_lookups.h"
#include "main/editengine/wide_text.h"

namespace {

// Both prefixes end in a space, so a marker written as <bold-s/> is not found;
// NormaliseStyleMarkers brings such markers into the spaced form.
struct context_pair {
    std::string_view start_prefix, end_prefix;
};

// The order in which a style context lists its open runs.
constexpr context_pair kContextOrder[] = {{"<subscript-s ", "<subscript-e "},
                                        {"<superscript-s ", "<superscript-e "},
                                        {"<ul-s ", "<ul-e "},
                                        {"<italic-s ", "<italic-e "},
                                        {"<bold-s ", "<bold-e "}};

constexpr std::string_view kUnderlineStarts[] = {"<ul-s frame=\"thin\" />", "<ul-s frame=\"double\" />",
                                                 "<ul-s frame=\"dotted\" />", "<ul-s frame=\"dashed\" />",
                                                 "<ul-s frame=\"wavedash\" />"};

// Cuts a marker down to its name: <ul-s frame="thin" /> becomes <ul-s, which then matches an
// underline of any kind.
std::string_view first_word(std::string_view marker) {
    return marker.substr(0, marker.find(' '));
}

}  // namespace

std::size_t FindFirstOfTwo(std::string_view text, std::string_view a, std::string_view b) {
    const std::size_t x = find_at(text, a);
    const std::size_t y = find_at(text, b, 0);
    // npos is the largest value of its type, so the smaller one is the hit if there is just one,
    // and npos if there is none.
    return std::min(x, y);
}

std::size_t FindLastStyleMarker(std::string_view text, std::string_view start_prefix,
                                std::string_view end_prefix) {
    const std::size_t s = find_last(text, start_prefix);
    const std::size_t e = find_last(text, end_prefix);
    // A missing marker has to be sorted out before the comparison, because npos would win as the
    // larger value.
    if (s == npos) return e;
    if (e == npos) return s;
    return std::max(s, e);
}

std::string GetLastStyleMarkerTag(std::string_view text, std::string_view start_prefix,
                                  std::string_view end_prefix) {
    const std::size_t at = FindLastStyleMarker(text, start_prefix, end_prefix);
    if (at == npos) return {};
    const std::size_t gt = text.find('>', at);
    // The result may be an end marker, so callers that want an open run test its beginning. A
    // marker without '>' is returned up to the end of the text.
    return std::string(text.substr(at, gt == npos ? npos : gt + 1 - at));
}

int NormaliseStyleMarkers(std::string& text, std::size_t from, std::size_t to) {
    static constexpr std::string_view kRunNames[] = {"<bold-", "<italic-", "<ul-", "<superscript-", "<subscript-"};
    int rewritten = 0;
    to = std::min(to, text.size());
    for (std::size_t at = text.find('<', from); at != npos && at < to; at = text.find('<', at + 1)) {
        const std::string_view rest = std::string_view(text).substr(at);
        const auto run = std::find_if(std::begin(kRunNames), std::end(kRunNames),
                                      [&](std::string_view name) { return rest.starts_with(name); });
        if (run == std::end(kRunNames) || rest.size() < run->size() + 3) continue;
        const char side = rest[run->size()];
        const char next = rest[run->size() + 1];
        // Lets through only a complete s or e name, followed by a slash or by attributes.
        if ((side != 's' && side != 'e') || (next != '/' && next != ' ')) continue;
        const std::size_t gt = rest.find('>');
        // Skips tags that are not self-closing or already have the space, and also cut-off tags,
        // where a new '<' comes before the '>' that was found.
        if (gt == npos || gt < 2 || rest[gt - 1] != '/' || rest[gt - 2] == ' ' || rest.find('<', 1) < gt) continue;
        // In <bold-s/> the '>' is at 8, so the space goes in at 7 and gives <bold-s />. The
        // insertion may move the buffer, so rest must not be used after it.
        text.insert(at + gt - 1, 1, ' ');
        // Keeps the end of the range on the same character after the text has grown by one.
        ++to;
        ++rewritten;
    }
    return rewritten;
}

std::string CollectOpenStyleTagsUtf8(std::string_view text) {
    // The context begins with the piece after the last frame start, table
    // end or table cell start; the latter two only count behind the former.
    std::size_t cut = find_last(text, "<frame");
    const std::string_view behind = cut == npos ? text : text.substr(cut);
    const std::size_t offset = cut == npos ? 0 : cut;
    for (std::string_view stop : {std::string_view("</table"), std::string_view("<entry")}) {
        // The position is relative to the frame start, hence the offset. The cut only moves
        // forward, so the later of table end and cell start wins.
        const std::size_t at = find_last(behind, stop);
        if (at != npos && (cut == npos || offset + at > cut)) cut = offset + at;
    }
    std::string_view context = text;
    if (cut != npos) {
        // Starts at the next tag, so the tag at the cut is left out itself. If no tag follows, the
        // context is empty and no run counts as open.
        const std::size_t next = text.find('<', cut + 1);
        context = next == npos ? std::string_view() : text.substr(next);
    }
    std::string out;
    for (const context_pair& p : kContextOrder) {
        const std::string tag = GetLastStyleMarkerTag(context, p.start_prefix, p.end_prefix);
        // Only a start marker as the last of its kind means an open run: <bold-s />a<italic-s
        // />b<bold-e /> yields just <italic-s />.
        if (tag.starts_with(p.start_prefix)) out += tag;
    }
    // A font has no end marker, so the same prefix is passed twice and the last font tag is found.
    const std::string font = GetLastStyleMarkerTag(context, "<font name=", "<font name=");
    if (font.starts_with("<font name=")) out += font;
    return out;
}

std::u16string CollectOpenStyleTags(std::u16string_view text) {
    return to_wide(CollectOpenStyleTagsUtf8(to_utf8(text)));
}

// Repairs one kind of run in both pieces. A tail without markers of the kind is wrapped whole if
// the context holds the start tag; otherwise its first and last markers decide what is added. The
// start tag is looked for anywhere in the context, so the context should list only runs that are
// still open, as CollectOpenStyleTags does.
void CarryStyleRun(std::string_view context, std::string& before, std::string& tail, std::string_view start,
                   std::string_view end) {
    std::string_view b = before;
    std::string_view paragraph_tail;
    const std::size_t p = find_at(b, "</p");
    if (p != npos && p > 0) {
        paragraph_tail = b.substr(p);
        b = b.substr(0, p);
    }
    const std::string_view s_tok = first_word(start), e_tok = first_word(end);
    const std::size_t w = FindFirstOfTwo(tail, s_tok, e_tok);
    std::string new_before, new_tail;
    if (w == npos) {
        if (holds(context, start)) {
            new_tail.reserve(tail.size() + start.size() + end.size());
            new_tail.append(start).append(tail).append(end);
        }
    } else {
        const std::size_t v = FindLastStyleMarker(tail, s_tok, e_tok);
        // The tail ends inside a run, so it gets an end marker, and the run is opened in front of
        // the other piece.
        if (text_at(tail, v, s_tok)) {
            new_tail.reserve(tail.size() + end.size() + start.size());
            new_tail.append(tail).append(end);
            const std::size_t bs = find_at(b, s_tok), be = find_at(b, e_tok);
            const bool underline_open = start.starts_with("<ul-s") && bs != npos && (be == npos || bs < be);
            new_before.append(start);
            // Without an end marker of its own the piece gets an empty pair in front. If it has
            // one, that marker closes the new start, unless the piece opens its own underline
            // first, to which the end then belongs.
            if (!holds(b, end) || underline_open) new_before.append(end);
            new_before.append(b);
        }
        // The tail begins inside a run. Both cases can apply: tail x<bold-e />y<bold-s />z gets a
        // start in front and an end behind, and a piece N becomes <bold-e /><bold-s /><bold-e />N.
        if (text_at(tail, w, e_tok)) {
            std::string so_far = new_before.empty() ? std::string(b) : std::move(new_before);
            new_before.assign(end).append(so_far);
            if (new_tail.empty()) {
                new_tail.reserve(tail.size() + start.size());
                new_tail.append(start).append(tail);
            } else {
                new_tail.insert(0, start);
            }
        }
    }
    // The views b and paragraph_tail point into before, so it may not be changed earlier; the new
    // text is complete before it is assigned.
    if (!new_before.empty()) before = new_before + std::string(paragraph_tail);
    if (!new_tail.empty()) tail = std::move(new_tail);
}

// Each call works on the result of the one before, so later kinds lie outside: with bold and
// italic open, x becomes <italic-s /><bold-s />x<bold-e /><italic-e />.
void CarryStyleRuns(std::string_view context, std::string& before, std::string& tail, bool other_underline) {
    CarryStyleRun(context, before, tail, "<bold-s />", "<bold-e />");
    CarryStyleRun(context, before, tail, "<italic-s />", "<italic-e />");
    const std::size_t ul = find_last(context, "<ul-s");
    // Underline is skipped when the context has no start for it, even if the tail holds underline
    // markers; the other four kinds are handled in any case.
    if (ul != npos) {
        // An underline that is none of the listed kinds is carried as a plain one if
        // other_underline is set, and not at all otherwise.
        std::string_view start = other_underline ? "<ul-s />" : "";
        for (std::string_view kind : kUnderlineStarts)
            if (text_at(context, ul, kind)) {
                start = kind;
                break;
            }
        if (!start.empty()) CarryStyleRun(context, before, tail, start, "<ul-e />");
    }
    CarryStyleRun(context, before, tail, "<superscript-s />", "<superscript-e />");
    CarryStyleRun(context, before, tail, "<subscript-s />", "<subscript-e />");
}

void CarryStyleRunsAcrossInsertion(std::string_view context, const fcmini_edit_ctx& ectx, const fcmini_ctx& segs,
                                   std::string& before, std::string& tail) {
    remove_every(before, kMarkCaret);
    remove_every(tail, kMarkCaret);
    CarryStyleRuns(context, before, tail, true);
    int cell = 0;
    const bool in_cell =
        IsInTableCell(segs, segs.anchor_rec.seg, cell) || IsInTableCell(segs, segs.caret_rec.seg, cell);
    const std::size_t ps = find_at(before, "<p ");
    // The paragraph counts only with something in front of it: in <bold-e /><p indent="1">a</p> it
    // starts at 10 and counts, while at 0 it does not, and the font tag is added.
    const bool whole_paragraph = ps != npos && ps > 0 && find_at(before, "</p>", ps) != npos;
    if (in_cell || !whole_paragraph) {
        PrefixFontTag(context, before, ectx);
        PrefixFontTag(context, tail, ectx);
    }
}

void PrefixFontTag(std::string_view context, std::string& text, const fcmini_edit_ctx& ectx) {
    std::string tag;
    const std::size_t f = find_last(context, "<font name=");
    const std::size_t close = f == npos ? npos : find_at(context, "/>", f);
    // A font tag that is never closed is treated as no font, and the font at the caret is used.
    if (close != npos) {
        const std::string_view body = context.substr(f, close - f);
        tag.assign(body);
        // The body still ends in the space that stood before "/>", which separates the added
        // colour from the attribute before it.
        tag += holds(body, "color") ? "/>" : "color=\"0,0,0\" />";
    } else if (!ectx.caret_font_name.empty()) {
        tag = "<font name=\"" + ectx.caret_font_name + "\" size=\"" + fixed_str(ectx.caret_font_size, 1) +
              "pt\" />";
    }
    // Without a font in force or at the caret there is nothing to carry: a
    // tag without a name would set no font.
    remove_every(text, kMarkCaret);
    text.insert(0, tag);
}

int GetCaretFontTag(const fcmini_ctx& segs, std::string& out) {
    const caret_pos& a = segs.anchor_rec;
    const caret_pos& c = segs.caret_rec;
    const bool selection = !(a.seg <= 0 && a.side <= 0) && !caret_same_place(a, c);
    int index = selection_position(c.seg, c.side);
    // Takes the later end of a selection, so the font is the same whichever way it was dragged.
    if (selection) index = std::max(index, selection_position(a.seg, a.side));
    const fcmini_ctx& ctx = segs;
    if (index <= 0 || !caret_kind_is(ctx, index, FSEG_CHAR)) return 0;
    return BuildFontTagOfSegment(segs, index, out);
}

int BuildFontTagOfSegment(const fcmini_ctx& segs, int index, std::string& out) {
    const fseg* s = caret_seg(segs, index);
    // Refusal leaves out untouched; a paragraph end has no font tag of its own although it is a
    // character segment.
    if (index <= 0 || !s || s->kind != FSEG_CHAR || seg_is_para_end(*s)) return 0;
    std::string name, colour;
    int japanese = 0;
    // The results of both calls can be ignored, because their conditions have just been checked
    // here.
    GetSegmentFontName(index, segs, name, japanese);
    GetSegmentColorText(index, segs, colour);
    // The segment size is in hundredths of a point: 1050 gives "10.5pt".
    out = format_font_tag(name, float(seg_size(*s)) / 100.0f, colour);
    return 1;
}

int GetSegmentColorText(int index, const fcmini_ctx& segs, std::string& out) {
    out.clear();
    const fseg* s = caret_seg(segs, index);
    if (index <= 0 || !s || s->kind != FSEG_CHAR) return 0;
    const int32_t c = seg_colour(*s);
    // The lowest byte is printed first, so 0x0000FF gives "255,0,0".
    out = std::to_string(c & 0xFF) + "," + std::to_string((c >> 8) & 0xFF) + "," + std::to_string((c >> 16) & 0xFF);
    return 1;
}

int GetSegmentFontName(int index, const fcmini_ctx& segs, std::string& name, int& japanese) {
    name.clear();
    const fseg* s = caret_seg(segs, index);
    if (index <= 0 || !s || s->kind != FSEG_CHAR) return 0;
    name = seg_font_name(segs, seg_font_index(*s));
    // Set only on success, while name is cleared in any case; the caller has to give japanese a
    // starting value.
    japanese = is_jfont_char(uint32_t(seg_char(*s)), 0, 0, 0, 0) == 1 ? 1 : 0;
    return 1;
}

std::string format_font_tag(std::string_view name, float size, std::string_view colour) {
    // The name has to be the first attribute, since the searches in this code look for "<font
    // name=".
    std::string tag = "<font name=\"";
    tag += name;
    tag += "\" size=\"";
    tag += fixed_str(size, 1);
    tag += "pt\" color=\"";
    tag += colour;
    tag += "\" />";
    return tag;
}

namespace {

// The runs open behind `before` and behind `before` and the range: the
// frame the range starts in is all that counts for either.
struct context_runs {
    std::string before, after;
};

context_runs open_runs_around(std::string_view before, std::string_view range) {
    const std::size_t frame = find_last(before, "<frame");
    // Cutting at the last frame changes neither result, as the collecting function starts there or
    // later anyway; it only shortens the copy.
    std::string joined(frame == npos ? before : before.substr(frame));
    context_runs o;
    o.before = CollectOpenStyleTagsUtf8(joined);
    joined += range;
    o.after = CollectOpenStyleTagsUtf8(joined);
    return o;
}

}  // namespace

style_seam_markers style_seam(std::string_view before, std::string_view range) {
    const context_runs o = open_runs_around(before, range);
    style_seam_markers seam;
    for (const context_pair& p : kContextOrder) {
        const std::string was = GetLastStyleMarkerTag(o.before, p.start_prefix, p.end_prefix);
        const std::string now = GetLastStyleMarkerTag(o.after, p.start_prefix, p.end_prefix);
        // The run was open before the range and is closed inside it, so without the range its end
        // marker would be missing. Runs open on both sides or on neither add nothing.
        if (!was.empty() && now.empty()) {
            std::string end(p.end_prefix);
            end += "/>";
            // Inserting in front reverses the order, so the ends mirror the starts: italic and
            // bold give <bold-e /><italic-e />.
            seam.closed.insert(0, end);
        } else if (was.empty() && !now.empty()) {
            seam.opened += now;
        }
    }
    return seam;
}

std::string seam_context(std::string_view before, std::string_view range) {
    const context_runs o = open_runs_around(before, range);
    std::string context;
    for (const context_pair& p : kContextOrder) {
        const std::string was = GetLastStyleMarkerTag(o.before, p.start_prefix, p.end_prefix);
        const std::string now = GetLastStyleMarkerTag(o.after, p.start_prefix, p.end_prefix);
        // Keeps just the runs open on both sides, which style_seam leaves out, with the tag in
        // force before the range.
        if (!was.empty() && !now.empty()) context += was;
    }
    std::string font = GetLastStyleMarkerTag(o.after, "<font name=", "<font name=");
    // The font behind the range can be missing although there was one before it, when the range
    // begins a new frame or cell; the earlier font is then used.
    if (font.empty()) font = GetLastStyleMarkerTag(o.before, "<font name=", "<font name=");
    return context + font;
}
