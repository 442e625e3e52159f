/*
 * Turns the marked range of a document into the text fragment that a copy keeps in the edit
 * context, and for a cut also deletes the range. Both entries first adjust the markers so that the
 * ends do not cut through inline elements, then call CopyMarkedRange. That function rewrites the
 * marked document, splits it at the markers and picks one form for the fragment: a whole table,
 * several frames, table cells, paragraphs or plain text. The cut passes the same rewritten
 * document on to the deletion, so copying has to come first. The last two functions find the tags
 * at the end of a text and close an enc element left open in a fragment.
 */
#include "main/editengine/copy_cut.h"

#include <new>

#include "main/compose/caret_stops.h"
#include "main/compose/frame_types.h"
#include "main/editengine/delete_range.h"
#include "main/editengine/edit_entry.h"
#include "main/editengine/marked_text.h"
#include "main/editengine/marker_normalise.h"
#include "main/editengine/marking.h"
#include "main/editengine/number_source_runs.h"
#include "main/editengine/range_balance.h"
#include "main/editengine/range_extenders.h"
#include "main/editengine/segment_fields.h"
#include "main/editengine/segment_lookups.h"
#include "main/editengine/style_context.h"
#include "main/editengine/wide_text.h"

namespace {

// The frame type of the block that holds the caret: the first segment of
// the caret segment's frame in the document's block index (0 when the index
// does not hold it).
int32_t caret_block_type(const edit_env& env) {
    // Without a caret segment the type is 0, which callers treat like a block the index does not
    // hold.
    const fseg* caret = caret_seg(env.segs, env.segs.caret_rec.seg);
    if (!caret) return 0;
    return seg_frame_type(lookup_block_segment(env.block_segment, seg_frame_id(*caret)));
}

std::string table_through_end(std::string_view from_table, std::string_view tail) {
    // The end tag is appended here and not copied, so the result ends with it even when the tail
    // has none.
    const std::size_t end = find_at(tail, "</table>");
    std::string table(from_table);
    table += tail.substr(0, end);
    table += "</table>";
    return table;
}

// A range over several frames as one run of text: each later frame trimmed
// (or taken as it is when it cannot be), the runs stripped, the frame tags
// and line breaks gone.
int flatten_frames(std::string_view range, const run_flags& runs, std::string& fragment) {
    // The range starts inside its first frame, so the text up to that frame's end has no start tag
    // to trim and is taken over as it is.
    const std::size_t first_end = find_at(range, "</frame>");
    std::string joined(range.substr(0, first_end));
    if (first_end != npos) {
        joined += "</frame>";
        std::size_t pos = first_end + 8;
        for (;;) {
            const std::size_t start = find_at(range, "<frame", pos);
            if (start == npos) {
                joined += range.substr(pos);
                break;
            }
            // Text between two frames is kept here; its line breaks go at the end with the others.
            joined += range.substr(pos, start - pos);
            const std::size_t end = find_at(range, "</frame>", start);
            const std::string_view piece = range.substr(start, end == npos ? npos : end - start);
            std::string trimmed;
            // A frame that cannot be trimmed is copied as it is: the cut
            // deletes the whole range.
            joined += TrimCopiedFrameStart(piece, trimmed) == 0 ? trimmed : std::string(piece);
            if (end == npos) break;
            joined += "</frame>";
            pos = end + 8;
        }
    }
    // The second pass drops the frame start tags, which the first still needed for the trimming,
    // and strips the runs of each piece between them. Paragraph tags stay. If the second frame
    // opens its paragraph with a line break tag, that tag goes, and the two paragraphs follow each
    // other directly.
    std::string out;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t start = find_at(joined, "<frame", pos);
        std::string piece = joined.substr(pos, start == npos ? npos : start - pos);
        out += StripRunsUnlessKept(piece, runs);
        if (start == npos) break;
        const std::size_t gt = find_at(joined, ">", start);
        if (gt == npos) break;
        pos = gt + 1;
    }
    remove_every(out, "</frame>");
    // The pair goes before the single line feed; the other way round a lone carriage return would
    // be left behind.
    remove_every(out, "\r\n");
    remove_every(out, "\n");
    // The fragment is assigned after this test, so one that is too long leaves the earlier
    // fragment in place and makes the copy or cut fail.
    if (out.size() > kCrossFrameFragmentLimit) return -1;
    fragment = std::move(out);
    return 0;
}

// The range's paragraphs of one kind of start tag run together: the text
// before the first, then each's content without its start tag.
std::string without_start_tags(std::string_view range, std::string_view open) {
    // When the range has no such tag, first is npos: the whole range is taken and the loop does
    // not run.
    const std::size_t first = find_at(range, open);
    std::string out(range.substr(0, first));
    for (std::size_t at = first; at != npos;) {
        const std::size_t gt = find_at(range, ">", at);
        if (gt == npos) break;
        const std::size_t next = find_at(range, open, gt + 1);
        out += range.substr(gt + 1, next == npos ? npos : next - gt - 1);
        at = next;
    }
    return out;
}

// A range within table cells: the cells' contents run together.
std::string flatten_cells(std::string range) {
    // The string is taken by value because it is edited here. Once the row change is gone, the end
    // of one cell stands directly before the start of the next.
    remove_every(range, "</row><row>");
    const std::size_t first = find_at(range, "<entry");
    std::string out = range.substr(0, first);
    for (std::size_t at = first; at != npos;) {
        std::size_t gt = find_at(range, ">", at);
        if (gt == npos) break;
        const std::size_t next = find_at(range, "<entry", gt + 1);
        if (text_at(range, gt + 1, "<para")) {
            const std::size_t para_gt = find_at(range, ">", gt + 1);
            // A paragraph start directly behind the cell start is skipped together with it,
            // provided it closes before the next cell. Two cells holding あ and い in one paragraph
            // each come out as あい.
            if (para_gt != npos && para_gt < next) gt = para_gt;
        }
        out += std::string_view(range).substr(gt + 1, next == npos ? npos : next - gt - 1);
        at = next;
    }
    remove_every(out, "</para>");
    remove_every(out, "</entry>");
    return out;
}

std::string flatten_paras(std::string_view range) {
    std::string out = without_start_tags(range, "<para");
    remove_every(out, "</para>");
    remove_every(out, "</entry>");
    return out;
}

}  // namespace

std::string& StripRunsUnlessKept(std::string& text, const run_flags& runs) {
    // Returns before the conversion to UTF-16 when the text holds neither kind of run.
    if (!holds(text, "<number-s ") && !holds(text, "<source-s />")) return text;
    std::u16string wide = to_wide(text);
    int position = 0;
    // A flag of 1 means these marks were made ordinary text, and the run stays. The second
    // argument selects the kind: 1 for numbers, 0 for sources.
    if (runs.numbers_as_text != 1) RemoveRun(wide, 1, position);
    if (runs.sources_as_text != 1) RemoveRun(wide, 0, position);
    text = to_utf8(wide);
    return text;
}

// Keeps the frame and paragraph start tags and removes what stands between them and the real text:
// an empty first paragraph, a number mark and a line break. out is written only on success;
// flatten_frames uses the untrimmed frame when this returns -1.
int TrimCopiedFrameStart(std::string_view frame, std::string& out) {
    const std::size_t start = find_at(frame, "<frame ");
    const std::size_t gt = start == npos ? npos : find_at(frame, ">", start);
    if (gt == npos) return -1;
    std::string text(frame);
    const std::size_t behind = gt + 1;
    // The spelling with the line break comes first because it contains the shortest one. The first
    // spelling found in the text ends the loop, and it is erased only directly behind the frame
    // tag.
    for (std::string_view empty : {"\r\n<p></p>", "<p><pend /></p>", "<p></p>"}) {
        if (!holds(text, empty)) continue;
        if (text_at(text, behind, empty)) text.erase(behind, empty.size());
        break;
    }
    // A paragraph start with attributes is preferred; the bare one is tried when there is none.
    std::size_t p = find_at(text, "<p ", behind);
    if (p == npos) p = find_at(text, "<p>", behind);
    const std::size_t p_gt = p == npos ? npos : find_at(text, ">", p);
    if (p_gt == npos) return -1;
    std::string rest = text.substr(p_gt + 1);
    if (rest.starts_with("<font size")) {
        // The number mark written as fonts: the font tag and the two tags
        // behind it, up to the third that ends with " />".
        std::size_t at = 0;
        for (int tags = 0; tags < 3; ++tags) {
            const std::size_t lt = rest.find('<', at);
            const std::size_t close = lt == npos ? npos : rest.find('>', lt);
            if (close == npos) return -1;
            at = close + 1;
        }
        // After three tags the text up to the next tag is the number itself and goes as well. With
        // three font tags, "1." and a line break tag before "abc", the erase stops at the line
        // break, the next step removes that, and "abc" is left.
        const std::size_t next = rest.find('<', at);
        rest.erase(0, next == npos ? rest.size() : next);
    }
    if (rest.starts_with("<br />")) rest.erase(0, 6);
    out = text.substr(0, p_gt + 1) + rest;
    return 0;
}

int MoveRangeEndBehindTable(std::string& marked, const fcmini_ctx& segs) {
    if (!selection_ends_in_table(segs)) return 1;
    const std::size_t e = find_at(marked, kMarkRepE);
    // Nothing to do when there is no end marker or when it already stands directly behind a table.
    if (e == npos || holds(marked, "</table>" + std::string(kMarkRepE))) return 1;
    const std::size_t table_end = find_last_before(marked, e, "</table>");
    // The marker goes to the nearest table end before it; 8 is the length of that end tag.
    if (table_end != npos) move_marker(marked, e, kMarkRepE, table_end + 8);
    return 1;
}

// Gives the fragment a font declaration for its first character when the range does not bring one.
// Returns 1 when a tag was inserted and 0 when the document stays as it is, which CopyMarkedRange
// accepts without a test.
int InsertFontTagAtRangeStart(const fcmini_ctx& segs, const fcmini_edit_ctx& ctx, std::string& marked) {
    const int i = FindSegmentByCharId(segs, ctx.start_frame, ctx.start_moji, ctx.start_side == 1 ? 1 : 2);
    const fseg* s = caret_seg(segs, i);
    if (i <= 0 || !s || s->kind != FSEG_CHAR || seg_is_para_end(*s)) return 0;
    const std::size_t at = find_at(marked, kMarkRepS);
    if (at == npos) return 0;
    const char16_t code = char16_t(seg_char(*s));
    // The character is searched for in markup, where these three are written as entities.
    std::string c = code == u'<' ? "&lt;" : code == u'>' ? "&gt;" : code == u'&' ? "&amp;" : to_utf8(std::u16string(1, code));
    const std::size_t behind = at + kMarkRepS.size();
    const std::size_t found = find_at(marked, c, behind);
    const std::size_t font = find_at(marked, "<font", behind);
    // A font tag between the marker and the character already sets its font, so a second one is
    // not added.
    if (found == npos || (font != npos && font < found)) return 0;
    std::string tag;
    if (!BuildFontTagOfSegment(segs, i, tag) || tag.size() > 511) return 0;
    marked.insert(behind, tag);
    return 1;
}

void CloseStyleRunsForFragment(const fcmini_edit_ctx& ctx, std::string& tail, std::string_view context,
                               std::string& range) {
    // The caret marks go first, so that they are not in the strings the style runs are carried
    // through.
    remove_every(tail, kMarkCaret);
    remove_every(range, kMarkCaret);
    CarryStyleRuns(context, tail, range, false);
    PrefixFontTag(context, tail, ctx);
    PrefixFontTag(context, range, ctx);
}

int CopyMarkedRange(fcmini_edit_ctx& ctx, const edit_env& env, std::string& doc, std::string& msg) {
    (void)msg;
    const fcmini_ctx& segs = env.segs;
    // The settling of the boxes gets the view's own edit context where there is one, otherwise the
    // one passed in.
    const fcmini_edit_ctx& view_ctx = env.view_edit ? *env.view_edit : ctx;
    const run_flags& runs = env.view.runs;
    const int32_t block_type = caret_block_type(env);
    // Steps 3 to 5 rewrite the marked document.
    InsertFontTagAtRangeStart(segs, ctx, doc);
    settle_range_border_boxes(doc, ctx, view_ctx, segs, false);
    std::string moved;
    // doc takes the moved text only when the call reports 0. The marker positions are looked up
    // below, after the last of these rewrites, and the view b depends on doc staying unchanged
    // from there on.
    if (MoveParagraphStartBeforeRange(doc, moved) == 0) doc = std::move(moved);
    const std::size_t s = find_at(doc, kMarkRepS);
    if (s == npos) return 0;
    const std::string_view b = std::string_view(doc).substr(0, s);
    std::string context = CollectOpenStyleTagsUtf8(b);
    const std::size_t e = find_at(doc, kMarkRepE, s);
    const std::size_t behind = s + kMarkRepS.size();
    if (e == npos) {
        // A table selected as a whole.
        if (!text_at(doc, behind, "<table")) {
            // A start marker with no end marker behind it and no table after it copies nothing;
            // the flag tells the caller, while the return value is still 0.
            ctx.markers_reversed = 1;
            return 0;
        }
        std::string table = table_through_end({}, std::string_view(doc).substr(behind));
        remove_every(table, kMarkCaret);
        ctx.copied_fragment = std::move(table);
        return 0;
    }
    std::string r = doc.substr(behind, e - behind);
    std::string t = doc.substr(e + kMarkRepE.size());
    if (ctx.range_at_table == 1) {
        const std::size_t table = find_at(r, "<table");
        // The range ends right behind the table's start tag, so the rest of the table is fetched
        // from the tail up to its end tag.
        if (table != npos && t.starts_with("<tgroup")) {
            ctx.copied_fragment = context + table_through_end(r, t);
        } else {
            ctx.copied_fragment = env.view.display_state == 3 ? r : StripRunsUnlessKept(r, runs);
        }
        return 0;
    }
    // The runs go while they are maintained (a worksheet whose numbers or
    // sources were made text keeps them as text).
    StripRunsUnlessKept(r, runs);
    // Styles left open inside the range are put before those that were open in front of it.
    context.insert(0, CollectOpenStyleTagsUtf8(r));
    if (t.starts_with("<tgroup")) {
        // The range reaches into a table's start tag: the table goes whole,
        // with the paragraph start before it.
        const std::size_t table = find_at(r, "<table");
        const std::string_view p = std::string_view(r).substr(0, table);
        const std::size_t lt = find_last(p, "<");
        const std::string_view last = lt == npos ? std::string_view() : p.substr(lt);
        const std::string whole =
            table_through_end(table == npos ? std::string_view() : std::string_view(r).substr(table), t);
        // The text before the table is kept when its last tag is a paragraph start: a paragraph
        // tag and a table start in the range then give the paragraph tag followed by the whole
        // table. Otherwise the fragment begins at the table.
        ctx.copied_fragment = last.starts_with("<p>") || last.starts_with("<p >") ? std::string(p) + whole : whole;
        return 0;
    }
    // Edits the tail as well, so the test for a table start at the head of the tail has to come
    // before it.
    CloseStyleRunsForFragment(ctx, t, context, r);
    // The first matching form wins: several frames, then cells without a table start, then
    // paragraphs. In display state 3 the cell and paragraph forms are skipped and their tags stay
    // in the fragment.
    if (holds(r, "<frame")) return flatten_frames(r, runs, ctx.copied_fragment);
    if (env.view.display_state != 3) {
        if (holds(r, "<entry") && !holds(r, "<table")) {
            ctx.copied_fragment = flatten_cells(r);
            return 0;
        }
        if (holds(r, "<para")) {
            ctx.copied_fragment = flatten_paras(r);
            return 0;
        }
    }
    const std::string_view first_tag = std::string_view(context).substr(0, find_at(context, "/>"));
    if (block_type == FRAME_PTHEADER && holds(first_tag, "ul-s") && !holds(first_tag, "frame")) {
        // first_tag stops before the closing "/>" and so still ends in the blank behind its name.
        // An underline without a kind gets frame="thin" this way, and its end is added behind the
        // range.
        std::string fragment = std::string(first_tag) + "frame=\"thin\" />" + r + "<ul-e />";
        ctx.copied_fragment = StripRunsUnlessKept(fragment, runs);
        return 0;
    }
    ctx.copied_fragment = StripRunsUnlessKept(r, runs);
    return 0;
}

int fcmini_update_text_copy(std::string_view internal, fcmini_edit_ctx& ctx, std::string& out, std::string& msg,
                            const edit_env& env) {
    (void)out;
    try {
        std::string marked;
        // The result of the copy is 0 or 1; a negative value from the marking and an error of
        // CopyMarkedRange both become 1. The fragment goes back through ctx, and out is not
        // written.
        if (mark_and_restore(&ctx, &env.segs, internal, marked, msg) < 0) return 1;
        ExtendRepRangeOverJidori(marked);
        MoveRangeEndBehindTable(marked, env.segs);
        // The fragment holds whole boxes and runs: those an end cuts into
        // are split there.
        SplitInlineElementsAtRange(marked);
        return CopyMarkedRange(ctx, env, marked, msg) == 0 ? 0 : 1;
    } catch (const std::bad_alloc&) {
        msg = kEntryNoMemory;
        return 1;
    }
}

int fcmini_update_text_cut_range(const std::filesystem::path& mid, std::string_view internal, std::string& out,
                                 fcmini_edit_ctx& ctx, const std::filesystem::path& fin, std::string& msg,
                                 const edit_env& env) {
    return run_edit_entry(mid, internal, out, ctx, fin, msg, env,
                          [](std::string& marked, std::string& text, std::size_t capacity, fcmini_edit_ctx& c,
                             const edit_env& e, std::string& m) {
                              ExtendRepRangeOverJidori(marked);
                              SplitInlineElementsAtRange(marked);
                              // A failed copy, such as a fragment over the size limit, ends the
                              // cut before anything is deleted.
                              if (CopyMarkedRange(c, e, marked, m) != 0) return -1;
                              if (DeleteMarkedRange(capacity, c, e, text, marked, m) < 0) return -1;
                              // Both repairs work on the text the deletion has produced, so they
                              // have to follow it.
                              DropEmptiedElements(text);
                              CloseParagraphAtFrameEnd(text);
                              return 0;
                          });
}

// Gives the start of the unbroken run of tags that ends the text. In "<b>ab</b></p>" text stands
// before position 5, the next tag follows without a gap, and the text ends there, so the result is
// 5. It is -1 when characters follow the last tag or when no text stands between two tags.
std::ptrdiff_t FindTrailingTagsStart(std::u16string_view text) {
    std::ptrdiff_t r = -1;
    std::size_t gt = text.find(u'>');
    if (gt == std::u16string_view::npos) return -1;
    for (;;) {
        const std::size_t lt = text.find(u'<', gt + 1);
        if (lt == std::u16string_view::npos) return gt + 1 == text.size() ? r : -1;
        // Text between two tags: the run of tags starts again here.
        if (lt != gt + 1) r = std::ptrdiff_t(lt);
        gt = text.find(u'>', lt + 1);
        if (gt == std::u16string_view::npos) return r;
    }
}

std::string CloseOpenEnc(std::string_view fragment) {
    bool ok = true;
    const std::u16string t = to_wide(fragment, &ok);
    // A fragment that cannot be converted comes back unchanged.
    if (!ok) return std::string(fragment);
    const std::size_t open = t.rfind(u"<enc>"), close = t.rfind(u"</enc>");
    if (open == std::u16string::npos) return std::string(fragment);
    // With both tags present, only the order of the last ones counts: a start behind the last end
    // is still open and is closed at the very end.
    if (close != std::u16string::npos) return open > close ? std::string(fragment) + "</enc>" : std::string(fragment);
    // The end tag belongs before the tags that close outer elements, so an enc inside a paragraph
    // is closed before the paragraph end. The position counts UTF-16 units, which is why the wide
    // text is cut and each part converted back.
    const std::ptrdiff_t at = FindTrailingTagsStart(t);
    if (at < 0) return std::string(fragment) + "</enc>";
    return to_utf8(std::u16string_view(t).substr(0, std::size_t(at))) + "</enc>" +
           to_utf8(std::u16string_view(t).substr(std::size_t(at)));
}
