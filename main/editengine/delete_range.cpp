/*
 * Deletes the range between the rep-s and rep-e markers of a marked document and leaves one caret
 * marker where the text closes up. The body first settles the markers against enclosed characters,
 * border boxes and paragraph ends, then splits the text into before, range and tail. Ranges that
 * take in a table return early with a fixed arrangement; the rest are joined from the text before,
 * what must survive of the range, and the tail with its styles and font restored. The entry at the
 * end runs this body and then tidies the paragraph around the caret.
 */
#include "main/editengine/delete_range.h"

#include "main/compose/caret_stops.h"
#include "main/editengine/delete_formats.h"
#include "main/editengine/edit_entry.h"
#include "main/editengine/marked_text.h"
#include "main/editengine/marker_normalise.h"
#include "main/editengine/markup_cursor.h"
#include "main/editengine/markup_split.h"
#include "main/editengine/number_source_runs.h"
#include "main/editengine/range_balance.h"
#include "main/editengine/range_extenders.h"
#include "main/editengine/segment_fields.h"
#include "main/editengine/segment_lookups.h"
#include "main/editengine/style_context.h"
#include "main/editengine/tag_attributes.h"
#include "main/editengine/wide_text.h"

namespace df = delete_format;

namespace {

// A selection of a paragraph's end mark (its <pend /> between the markers)
// is the range of the paragraph end itself.
void take_paragraph_end(std::string& doc) {
    // Turns <rep-s /><pend /><rep-e /></p> into <rep-s /></p><rep-e />. The caller must do this
    // before it removes the pend marks, since the search depends on one; other selections are left
    // as they are.
    const std::string mark = std::string(kMarkRepS) + std::string(kMarkPend) + std::string(kMarkRepE) + "</p>";
    const std::size_t at = find_at(doc, mark);
    if (at == npos) return;
    doc.replace(at, mark.size(), std::string(kMarkRepS) + "</p>" + std::string(kMarkRepE));
}

}  // namespace

// With unwrap set and the view asking for it, the box is only unwrapped and that call's result is
// returned. Otherwise the markers are moved and the result is 0. The rule at the caret counts only
// for a range ending on side 2, the one at the anchor only for a start on side 1.
int settle_range_border_boxes(std::string& doc, const fcmini_edit_ctx& ctx, const fcmini_edit_ctx& view_ctx,
                              const fcmini_ctx& segs, bool unwrap) {
    if (unwrap && view_ctx.box_unwrap) return unwrap_border_box(doc);
    const bool at_caret_rule = box_rule_at(segs, segs.caret_rec.seg) && ctx.end_side == 2;
    const bool at_anchor_rule = box_rule_at(segs, segs.anchor_rec.seg) && ctx.start_side == 1;
    const std::size_t s = find_at(doc, kMarkRepS);
    if (s != npos && text_at(doc, s + kMarkRepS.size(), "<kakomi") &&
        (at_caret_rule || at_anchor_rule || view_ctx.box_selected)) {
        // A selected box keeps its frame and only its content is marked again; a range that merely
        // touches the box rule is widened over the whole box. box_selected has a say only when the
        // box tag directly follows the start marker.
        if (view_ctx.box_selected)
            remark_box_content(doc);
        else
            ExtendRepRangeOverKakomi(doc);
    } else if (at_caret_rule || at_anchor_rule) {
        ExtendRepRangeOverKakomi(doc);
    }
    return 0;
}

namespace {

// The runs of the range's own frame (those of a frame the range enters stay
// with that frame's structure).
std::string own_frame_runs(std::string_view range) {
    // Without a frame tag in the range, the cut at npos takes the whole range.
    const std::size_t frame = find_at(range, "<frame ");
    std::string runs;
    CopyRunBlock(range.substr(0, frame), runs);
    return runs;
}

// Step 7.4: a range that cut an enclosed character open leaves its start
// (from the font tag before it) in front of the text behind the caret.
void keep_opened_enclosure(std::string_view range, std::string& tail) {
    // Acts only when the tail has a closing enc with no opening one before it and the range holds
    // an opening one. For a range あ<font a="1" />○<enc>1 and a tail 2</enc>, the tail becomes
    // <font a="1" />○<enc>12</enc>. When no font tag precedes the last enc, or it is the very
    // start of the range, the whole range is put back.
    const std::size_t close = find_at(tail, "</enc>");
    if (close == npos || find_at(tail.substr(0, close), "<enc>") != npos || !holds(range, "<enc>")) return;
    const std::size_t last_enc = find_last(range, "<enc>");
    const std::size_t first_len = first_char(range).size();
    std::size_t font = find_last_before(range, last_enc, "<font");
    if (font == npos || font < first_len) font = 0;
    tail.insert(0, range.substr(font));
}

}  // namespace

// Works from the seam outwards, one pair a round. With before ending in <ul-s /><bold-s /> and the
// tail starting with <bold-e /><ul-e />, the bold pair goes first, which brings the ul pair to the
// seam for the next round. Each round that goes on has shortened before, so the loop ends; the
// result is 1 on every path.
int DropEmptyStyleRuns(std::string& before, std::string& tail, std::string_view range) {
    struct pair {
        std::string_view start, end, style;
    };
    constexpr pair kPairs[] = {{"<subscript-s", "<subscript-e />", "<subscript-"},
                               {"<superscript-s", "<superscript-e />", "<superscript-"},
                               {"<ul-s", "<ul-e />", "<ul-"},
                               {"<italic-s", "<italic-e />", "<italic-"},
                               {"<bold-s", "<bold-e />", "<bold-"}};
    for (;;) {
        if (!before.ends_with("/>")) return 1;
        const std::size_t lt = find_last(before, "<");
        if (lt == npos) return 1;
        const std::string_view last = std::string_view(before).substr(lt);
        bool dropped = false;
        for (const pair& p : kPairs) {
            if (!holds(last, p.start)) continue;
            // A range with markers of the style between them: the tail's end
            // marker closes a run the range opened, the pair is no empty run.
            if (tail.starts_with(p.end) && !holds(range, p.style)) {
                before.resize(lt);
                tail.erase(0, p.end.size());
                dropped = true;
            }
            // A tag matches one style at most, so no other pair needs a look once its start is
            // recognised, whether or not it was dropped.
            break;
        }
        if (!dropped) return 1;
    }
}

// Gives a caret that stands directly before the end of its frame a paragraph to stand in. The new
// paragraph copies indents and alignment from the last one with attributes before it: margin-left
// 2em and indent -2em are written as 2.0em and -2.0em. Zero or missing values are left out, and
// with no such paragraph a plain one is made.
void OpenParagraphAtFrameEnd(std::string& text) {
    const std::string mark = std::string(kMarkCaret) + "</frame>";
    const std::size_t at = find_at(text, mark);
    if (at == npos || at == 0) return;
    std::string paragraph = "<p";
    const std::size_t p = find_last_before(text, at, "<p ");
    const std::size_t gt = p == npos ? npos : find_at(text, ">", p);
    if (gt != npos && gt < at) {
        CAttribute attributes;
        attributes.SetTag(to_wide(std::string_view(text).substr(p, gt + 1 - p)));
        for (std::u16string_view name : {u"margin-left", u"indent2", u"indent"}) {
            float value = 0.0f;
            if (attributes.GetFloat(name, u"em", value) && value != 0.0f)
                paragraph += " " + to_utf8(name) + "=\"" + fixed_str(value, 1) + "em\"";
        }
        std::u16string align;
        if (attributes.Lookup(u"text-align", align)) paragraph += " text-align=\"" + to_utf8(align) + "\"";
    }
    paragraph += ">";
    paragraph += kMarkCaret;
    paragraph += "</p></frame>";
    text.replace(at, mark.size(), paragraph);
}

// Adds the closing tag directly before the frame's end, but only if the caret's paragraph is open
// and no paragraph starts or ends between the caret and that frame end. Otherwise the document is
// unchanged.
void CloseParagraphAtFrameEnd(std::string& doc) {
    const std::size_t c = find_at(doc, kMarkCaret);
    if (c == npos || !caret_paragraph_unclosed(doc)) return;
    const std::size_t frame_end = find_at(doc, "</frame>", c);
    if (frame_end == npos) return;
    const std::string_view between = std::string_view(doc).substr(c, frame_end - c);
    if (holds(between, "</p>") || holds(between, "<p ") || holds(between, "<p>")) return;
    doc.insert(frame_end, "</p>");
}

// Compares the last opening with the last closing tag: an opening behind the last closing, or with
// no closing at all, gives 1.
int EndsInsideOpenParagraph(std::string_view text) {
    const std::size_t open = find_last(text, "<p ");
    if (open == npos) return 0;
    const std::size_t close = find_last(text, "</p>");
    return close == npos || close < open ? 1 : 0;
}

// For a range that starts right behind a frame tag and covers a table before the first paragraph,
// that paragraph's opening tag is moved in front of the start marker. Thus frame, rep-s, table, p,
// あ, rep-e becomes frame, p, rep-s, table, あ, rep-e, and the paragraph tag is no longer deleted
// with the range. Returns 0 with out written, or -1 with out untouched when a condition fails.
int MoveParagraphStartBeforeRange(std::string_view marked, std::string& out) {
    const std::size_t s = find_at(marked, kMarkRepS);
    if (s == npos) return -1;
    const std::string_view before = marked.substr(0, s);
    const std::size_t lt = find_last(before, "<");
    const std::string_view last_tag = lt == npos ? std::string_view() : before.substr(lt);
    if (!last_tag.starts_with("<frame") || holds(last_tag, "type=\"ptheader\"") ||
        holds(last_tag, "type=\"zenkaito\""))
        return -1;
    const std::size_t p = find_at(marked, "<p ", s);
    const std::size_t gt = p == npos ? npos : find_at(marked, ">", p);
    if (gt == npos) return -1;
    // Starts at the marker itself, so rep-s travels with the table when the pieces are put
    // together in the new order.
    std::string range(marked.substr(s, p - s));
    if (!holds(range, "<table ")) return -1;
    const std::size_t frame_end = find_at(marked, "</frame>", gt);
    const std::string_view v = marked.substr(gt + 1, frame_end == npos ? npos : frame_end - gt - 1);
    std::u16string wide = to_wide(v), runs;
    // A paragraph that carries a number or source run of its own stays where it is. Past this
    // check, such runs can only be in the part before the paragraph, and they are removed from it
    // below.
    if (ExtractNumberOrSourceRun(runs, wide, 1) || ExtractNumberOrSourceRun(runs, wide, 0)) return -1;
    std::u16string q = to_wide(range);
    int position = 0;
    RemoveRun(q, 1, position);
    RemoveRun(q, 0, position);
    std::string result(before);
    result += marked.substr(p, gt + 1 - p);
    result += to_utf8(q);
    result += marked.substr(gt + 1);
    out = std::move(result);
    return 0;
}

// The segment is looked up from the positions in ctx, because the range markers are gone from the
// text by now. The later of the two range ends decides: only if it is a paragraph end are the font
// elements between the caret and the next closing p removed. An index of 0 or less ends the work
// at once.
void TrimFontRunsAtParagraphEnd(std::string& doc, const fcmini_edit_ctx& ctx, const fcmini_ctx& segs) {
    const int a = FindSegmentByCharId(segs, ctx.start_frame, ctx.start_moji, ctx.start_side == 1 ? 1 : 2);
    const int b = FindSegmentByCharId(segs, ctx.end_frame, ctx.end_moji, ctx.end_side == 1 ? 1 : 2);
    const int i = std::max(a, b);
    if (i <= 0) return;
    const int kind = GetSegmentObjectKind(segs, i);
    if (kind == 2 || kind == 3) return;
    const int frame = frame_at_or_before(segs, i);
    // A frame of type 0 directly behind a cell or nest segment is left alone, so paragraph ends in
    // there keep their font tags.
    if (frame > 0 && seg_frame_type(segs.segs[size_t(frame)]) == 0 &&
        (caret_kind_is(segs, frame - 1, FSEG_CELL) || caret_kind_is(segs, frame - 1, FSEG_NEST)))
        return;
    if (!seg_is_para_end(segs.segs[size_t(i)])) return;
    const std::size_t caret = find_at(doc, kMarkCaret);
    const std::size_t close = caret == npos ? npos : find_at(doc, "</p>", caret);
    if (close == npos) return;
    const std::size_t from = caret + kMarkCaret.size();
    const std::string_view between = std::string_view(doc).substr(from, close - from);
    if (!holds(between, "<font")) return;
    CMarkupCursor cursor;
    cursor.SetText(between);
    std::u16string tag, content;
    bool removed = false;
    // Each element found is removed before the next search, so the loop stops once no font is
    // left.
    while (cursor.FindElement("font", 1, tag, content)) {
        cursor.RemoveElement();
        removed = true;
    }
    if (removed) doc.replace(from, close - from, to_utf8(cursor.text));
}

// Uses doc up as it goes and writes the result to out. It returns -1 only when settling the border
// boxes fails; missing or reversed markers give 0 with nothing deleted. env.view_edit, if there is
// one, supplies the box flags, otherwise ctx does.
int DeleteMarkedRange(std::size_t, fcmini_edit_ctx& ctx, const edit_env& env, std::string& out,
                      std::string& doc, std::string& msg) {
    (void)msg;
    const fcmini_ctx& segs = env.segs;
    const fcmini_edit_ctx& view_ctx = env.view_edit ? *env.view_edit : ctx;
    const float findent = env.style ? env.style->mondai_findent : 0.0f;
    // Step 2: the marks of the restoring go; a range end inside an enclosed
    // character moves behind it.
    remove_every(doc, kMarkCaret);
    take_paragraph_end(doc);
    remove_every(doc, kMarkPend);
    replace_every(doc, "<rep-e /></enc>", "</enc><rep-e />");
    replace_every(doc, "<rep-e /><bold-e /></enc>", "<bold-e /></enc><rep-e />");
    // Step 3 and 4.
    const bool join_only = holds(doc, std::string(kMarkRepS) + "</p>" + std::string(kMarkRepE));
    if (settle_range_border_boxes(doc, ctx, view_ctx, segs, true) < 0) return -1;
    // A range end inside a border box or a jidori run splits it there (the
    // text on the other side keeps its box or run); one in an enclosed
    // character takes it whole.
    SplitInlineElementsAtRange(doc);
    // Kept for the reversed case below, which gives back the text as it was before the paragraph
    // start was moved.
    const std::string settled = doc;
    // Step 5.
    std::string moved;
    if (MoveParagraphStartBeforeRange(doc, moved) == 0) doc = std::move(moved);
    // Step 6: the markers.
    const std::size_t s = find_at(doc, kMarkRepS);
    const std::size_t e = find_at(doc, kMarkRepE);
    // With either marker missing there is no range: the one that may be left is removed, and the
    // text goes out without a caret marker.
    if (s == npos || e == npos) {
        remove_every(doc, kMarkRepS);
        remove_every(doc, kMarkRepE);
        out = std::move(doc);
        return 0;
    }
    // The text returned here still has both markers in it; the caller learns of the case from
    // markers_reversed.
    if (e < s) {
        out = settled;
        ctx.markers_reversed = 1;
        return 0;
    }
    delete_parts parts;
    parts.before = doc.substr(0, s);
    parts.range = doc.substr(s + kMarkRepS.size(), e - s - kMarkRepS.size());
    parts.tail = doc.substr(e + kMarkRepE.size());
    // The first test was made before the boxes were settled and the paragraph start moved, so it
    // is confirmed on the final range: it must still be nothing but the paragraph end.
    parts.join_only = join_only && parts.range == "</p>";
    // Without a style the first-line indent counts as 0, which gives -2.0, the same indent as the
    // fixed hanging paragraph.
    parts.hanging_indent = findent - 2.0f;
    // The three parts are copies, so the large text is released before the result is built.
    doc.clear();
    doc.shrink_to_fit();
    if (ctx.range_at_table == 1) {
        delete_next_to_table(parts, ctx, segs, out);
        return 0;
    }
    std::string& b = parts.before;
    std::string& r = parts.range;
    std::string& t = parts.tail;
    // Step 7.2 and 7.3: a table the range reaches into goes whole (the
    // marker normalisation may already have widened the range over it).
    if (r.starts_with("<table") && r.ends_with("</table>")) {
        // When the table was the last thing in its frame, the caret gets an empty paragraph to
        // stand in; elsewhere a bare caret marker is enough.
        out = t.starts_with("</frame>") ? df::caret_paragraph(b, t) : df::caret_between(b, t);
        return 0;
    }
    // The range ended between the table tag and its tgroup. The remainder of the table is skipped
    // too, up to and including its closing tag, whose 8 characters are the number added below.
    if (t.starts_with("<tgroup")) {
        const std::size_t table_end = find_at(t, "</table>");
        const std::string_view rest = table_end == npos ? std::string_view() : std::string_view(t).substr(table_end + 8);
        out = rest.starts_with("</frame>") ? df::caret_paragraph(b, rest) : df::caret_between(b, rest);
        return 0;
    }
    if (r.starts_with("<table")) {
        out = df::caret_opening(b, t);
        return 0;
    }
    // Step 7.4: the seam.
    DropEmptyStyleRuns(b, t, r);
    // Must follow the dropping of empty runs: that step looks for an end marker at the very start
    // of the tail, and the text put in here would hide it.
    keep_opened_enclosure(r, t);
    // A paragraph end taken alone joins the paragraph behind it.
    if (parts.join_only && t.starts_with("<p")) {
        // Before ends in <p>あ, the range is </p> and the tail is <p>い</p>: the tail loses its
        // opening tag and the result is <p>あ<caret />い</p>. The range is emptied as well, so that
        // its closing tag is not kept among the structure tags further down.
        const std::size_t gt = t.find('>');
        if (gt != npos) t.erase(0, gt + 1);
        r.clear();
    }
    // Step 9: the assembly.
    const std::size_t lt = find_last(b, "<");
    if (holds(r, "<cpos moji=") || (r.starts_with("<mobj ") && lt != npos && text_at(b, lt + 1, "cpos "))) {
        DropCposMarkersNearCaret(b, b, 1);
        DropCposMarkersNearCaret(t, t, 0);
    }
    std::string& head = b;
    mark_last_frame_updated(head);
    flag_frames_updated(r);
    // The runs the range closes are closed at the seam and those it opens
    // reopened behind it (not those of a table the caret stands at), and the
    // text behind takes the font in force at the range's end.
    const bool enc_closed = r.ends_with("</enc>") && holds(r, "<enc>");
    const style_seam_markers seam = style_seam(b, r);
    // For <bold-s />あ before the range, い<bold-e />う in it and え behind it, the closed part
    // supplies the bold end, so え stays plain. This part is added in every case; only the reopened
    // part is held back.
    std::string tail = seam.closed + (env.view.caret_at_table || enc_closed ? std::string() : seam.opened) + t;
    const std::size_t ps = find_at(r, "<p ");
    int cell = 0;
    const bool in_cell =
        IsInTableCell(segs, segs.anchor_rec.seg, cell) || IsInTableCell(segs, segs.caret_rec.seg, cell);
    // The font is put in front of the tail unless the range holds, past its first position, a
    // paragraph start with a closing tag behind it. In a table cell it is put there regardless.
    if (in_cell || ps == npos || ps == 0 || find_at(r, "</p>", ps) == npos) {
        // The tags open before the range come first and those opened inside it second, the order
        // in which they take effect. Without a named font among them the tail gets no font tag.
        std::string context = CollectOpenStyleTagsUtf8(b);
        if (!env.view.caret_at_table && !enc_closed) context += CollectOpenStyleTagsUtf8(r);
        if (holds(context, "<font name=")) PrefixFontTag(context, tail, ctx);
    }
    std::string structure;
    keep_structure_tags(r, structure);
    const std::string runs = own_frame_runs(r);
    remove_every(head, kMarkCaret);
    remove_every(tail, kMarkCaret);
    // The kept tags go between the caret and the tail. A closing p at their end would part the
    // tail's text from the caret's paragraph, so its 4 characters are cut off.
    if (structure.ends_with("</p>")) structure.resize(structure.size() - 4);
    out = df::join({head, runs, kMarkCaret, structure, tail});
    remove_each(out, {kMarkPend, kMarkRepE});
    return 0;
}

// The lambda is the deletion's share of the common entry: marked is the text with the markers, and
// text receives the result. A failure of the body stops it before any tidying, and the later steps
// need the caret marker the body has put in.
int fcmini_update_text_key(const std::filesystem::path& mid, std::string_view internal, std::string& out,
                           fcmini_edit_ctx& ctx, const std::filesystem::path& fin, std::string& msg,
                           const edit_env& env) {
    return run_edit_entry(mid, internal, out, ctx, fin, msg, env,
                          [](std::string& marked, std::string& text, std::size_t capacity, fcmini_edit_ctx& c,
                             const edit_env& e, std::string& m) {
                              if (DeleteMarkedRange(capacity, c, e, text, marked, m) < 0) return -1;
                              TrimFontRunsAtParagraphEnd(text, c, e.segs);
                              // A run, box or enclosed character the deletion
                              // emptied goes (the composer takes none).
                              DropEmptiedElements(text);
                              // Comes last because it judges by what stands between the caret and
                              // the end of the frame, which the steps before may still change.
                              CloseParagraphAtFrameEnd(text);
                              return 0;
                          });
}
