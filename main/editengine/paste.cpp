/*
 * Replaces the selection of a marked text with a pasted markup fragment and keeps paragraphs,
 * tables, frames and style runs well joined at both seams. The entry checks the fragment's size,
 * then hands a callback to the common edit entry; the callback widens the range over tables and
 * border boxes before it calls the rewrite. The rewrite shifts range markers out of awkward
 * places, splits the text into the parts before, inside and after the range, adapts the fragment
 * to its surroundings and joins the parts with the caret marker. The edit context carries the
 * fragment in, a message number out, and a flag from the range extension that selects one of the
 * assembly forms.
 */
#include "main/editengine/paste.h"

#include "main/compose/layout_access.h"
#include "main/editengine/delete_range.h"
#include "main/editengine/edit_entry.h"
#include "main/editengine/insert_common.h"
#include "main/editengine/marked_text.h"
#include "main/editengine/marker_normalise.h"
#include "main/editengine/markup_split.h"
#include "main/editengine/range_extenders.h"
#include "main/editengine/style_context.h"

namespace {

constexpr std::size_t kColourTextLimit = 11;
constexpr std::string_view kHangingPlain = "<p margin-left=\"2em\" indent2=\"-1em\" indent=\"-2.0em\">";
constexpr int kTextWrapMessage = 243;

bool attribute_value(std::string_view tag, std::string_view name, std::string& value) {
    // The leading blank keeps src from matching the tail of a longer attribute name. On failure
    // value is left as it was.
    const std::string pattern = " " + std::string(name) + "=\"";
    const std::size_t at = tag.find(pattern);
    if (at == npos) return false;
    const std::size_t close = tag.find('"', at + pattern.size());
    if (close == npos) return false;
    value.assign(tag.substr(at + pattern.size(), close - at - pattern.size()));
    return true;
}

// The first paragraph tag ("<p " or "</p>") at or after from, and the last.
std::size_t first_paragraph_tag(std::string_view text) {
    // A bare <p> is not found by these two searches, so the assembly first rewrites that form with
    // a blank.
    return FindFirstOfTwo(text, "<p ", "</p>");
}

std::size_t last_paragraph_tag(std::string_view text) {
    return FindLastStyleMarker(text, "<p ", "</p>");
}

// Removes the text-wrap settings of a fragment, each with the blank behind
// it; true when the fragment held one.
bool drop_text_wrap(std::string& fragment) {
    // The helper looks from position + 1 on, so a setting at the very front of the fragment needs
    // the two prefix tests. The test must run before the removal.
    const bool had = HasTextWrapSetting(fragment, 0, 1) == 1 || fragment.starts_with("float=") ||
                     fragment.starts_with("text-wrap=");
    // The forms with a blank go first so that no double blank stays behind; the second loop takes
    // those standing directly before the tag's end. <table float="left" text-wrap="true"> ends as
    // <table >.
    for (std::string_view setting : {"float=\"right\" ", "float=\"left\" ", "text-wrap=\"true\" "})
        remove_every(fragment, setting);
    for (std::string_view setting : {"float=\"right\"", "float=\"left\"", "text-wrap=\"true\""})
        remove_every(fragment, setting);
    return had;
}

// Step 12: a paragraph carries one text-wrap setting; the fragment loses its
// own when the insertion point's paragraph (or the table it follows) has one.
void settle_text_wrap(std::string_view head, std::string_view rest, std::string& fragment, fcmini_edit_ctx& ctx) {
    if (fragment.empty()) return;
    // The insertion point splits its paragraph, so both halves are searched: the head from the
    // last paragraph start, the rest up to its first paragraph end.
    const std::size_t k = find_last(head, "<p ");
    bool conflict = false;
    if (k != npos) {
        const std::size_t end = find_at(rest, "</p>");
        conflict = HasTextWrapSetting(head, k, 1) || (end != npos && HasTextWrapSetting(rest, end, 2));
    } else {
        const std::string_view before = head;
        const std::size_t lt = find_last(before, "<");
        // The comparison runs to the end of the head, so the table counts only when it stands
        // directly before the insertion point. Its start tag alone is searched for the setting.
        if (lt != npos && before.substr(lt) == "</table>") {
            const std::size_t table = find_last(before, "<table");
            const std::size_t gt = table == npos ? npos : before.find('>', table);
            if (gt != npos) conflict = holds(before.substr(table, gt - table), "text-wrap=\"true\"");
        }
    }
    if (!conflict) return;
    if (HasTextWrapSetting(fragment, 0, 1)) ctx.show_message = kTextWrapMessage;
    drop_text_wrap(fragment);
}

// Step 15: a table of the fragment stands between paragraphs.
bool settle_fragment_tables(std::string& frag, std::string_view head, std::string_view rest) {
    bool table = false;
    const std::size_t t = find_at(frag, "<table");
    if (t != npos) {
        // When the table opens the fragment, the head decides whether a paragraph is open;
        // otherwise the fragment's own text in front of the table does. A fragment
        // ab<table></table>cd becomes ab</p><table></table><p>cd.
        const bool open_before =
            t > 0 ? !std::string_view(frag).substr(0, t).ends_with("</p>") : EndsInsideOpenParagraph(head) == 1;
        if (open_before) {
            frag.insert(t, "</p>");
            table = true;
        }
    }
    // Searched after the insertion above, so the position already includes it.
    const std::size_t u = find_last(frag, "</table>");
    if (u != npos) {
        const std::string_view behind = std::string_view(frag).substr(u + 8);
        // A fragment that ends with its table is followed by the rest, so the rest is what must
        // open a paragraph. A true result makes the caller skip the seam handling.
        const std::string_view next = behind.empty() ? rest : behind;
        if (!next.starts_with("<p ") && !next.starts_with("<p>")) {
            frag.insert(u + 8, "<p>");
            table = true;
        }
    }
    return table;
}

}  // namespace

// Mode 1 searches behind the position, any other mode in front of it. The character at the
// position itself is in neither part.
int HasTextWrapSetting(std::string_view text, std::size_t position, int mode) {
    std::string_view part;
    if (mode == 1) {
        if (position + 1 > text.size()) return 0;
        part = text.substr(position + 1);
    } else {
        part = text.substr(0, std::min(position, text.size()));
    }
    for (std::string_view setting : {"float=\"left\"", "float=\"right\"", "text-wrap=\"true\""})
        if (holds(part, setting)) return 1;
    return 0;
}

// The whole tag goes, attributes included: with prefix "<p " and replacement "<p >", <p
// indent="1em">a becomes <p >a. The search goes on in the source text, so a replacement that
// itself starts with the prefix is not matched again. A tag without > ends the loop and is copied
// as it is.
std::string ReplaceStartTags(std::string_view text, std::string_view prefix, std::string_view replacement) {
    std::string out;
    std::size_t pos = 0;
    for (std::size_t at = find_at(text, prefix); at != npos; at = find_at(text, prefix, pos)) {
        const std::size_t gt = text.find('>', at);
        if (gt == npos) break;
        out.append(text.substr(pos, at - pos));
        out.append(replacement);
        pos = gt + 1;
    }
    out.append(text.substr(pos));
    return out;
}

// A caret directly before a paragraph start must have a closed paragraph in front of it. If the
// last paragraph opened before the caret has no end before it, the end is inserted in front of the
// caret, which then stands between the two paragraphs.
int CloseParagraphBeforeCaret(std::string& text) {
    const std::string mark = std::string(kMarkCaret) + "<p ";
    const std::size_t a = find_at(text, mark);
    if (a == npos) return 1;
    const std::size_t open = find_last_before(text, a, "<p ");
    const std::size_t close = open == npos ? npos : find_at(text, "</p>", open);
    if (open == npos || close == npos || close >= a) text.insert(a, "</p>");
    return 1;
}

// A figure stays when its src is a bare file name, a mobj or dobj when its id is a part id; a
// missing attribute counts as a failure.
void drop_unsafe_objects(std::string& fragment) {
    for (std::string_view name : {"<figure", "<mobj", "<dobj"}) {
        std::size_t pos = 0;
        for (std::size_t at = find_at(fragment, name, pos); at != npos; at = find_at(fragment, name, pos)) {
            const std::size_t after = at + name.size();
            // A longer tag name that merely begins with one of the three is skipped.
            if (after < fragment.size() && fragment[after] != ' ' && fragment[after] != '>' &&
                fragment[after] != '/') {
                pos = after;
                continue;
            }
            const std::size_t gt = find_at(fragment, ">", at);
            if (gt == npos) {
                // A tag that never ends takes the remainder of the fragment with it.
                fragment.erase(at);
                break;
            }
            const std::string_view tag = std::string_view(fragment).substr(at, gt + 1 - at);
            std::string value;
            const bool safe = name == "<figure" ? attribute_value(tag, "src", value) && is_bare_file_name(value)
                                                : attribute_value(tag, "id", value) && is_part_id(value);
            if (safe) {
                pos = gt + 1;
                continue;
            }
            // A self-closing tag goes alone, an element together with its content up to the
            // closing tag. If that closing tag is missing, just the start tag goes.
            std::size_t end = gt + 1;
            if (!tag.ends_with("/>")) {
                const std::string close = "</" + std::string(name.substr(1)) + ">";
                const std::size_t c = find_at(fragment, close, gt);
                if (c != npos) end = c + close.size();
            }
            fragment.erase(at, end - at);
            // The text behind the erased part has moved up to at, so the next search starts there.
            pos = at;
        }
    }
}

int upd_xml_paste(std::string& m, std::string& msg, std::string& out, std::size_t, fcmini_edit_ctx& ctx,
                  const edit_env& env) {
    msg.clear();
    if (ctx.caret_color.size() > kColourTextLimit) return -1;
    const fcmini_ctx& segs = env.segs;
    const bool in_cell = env.view.caret_in_table_cell == 1;
    // Done on the context's own text before any step reads it, since several steps below test or
    // copy it.
    drop_unsafe_objects(ctx.paste_text);
    // Step 3: a range end out of an enclosed character.
    replace_every(m, "<rep-e /></enc>", "</enc><rep-e />");
    replace_every(m, "<rep-e /><bold-e /></enc>", "<bold-e /></enc><rep-e />");
    // Step 4: a range start between a table's start tag and its body moves
    // behind the table.
    std::size_t i = find_at(m, kMarkRepS);
    if (i != npos && text_at(m, i + kMarkRepS.size(), "<tgroup")) {
        const std::size_t table_end = find_at(m, "</table>", i);
        if (table_end != npos) move_marker(m, i, kMarkRepS, table_end + 8);
    }
    // Step 5: formula position markers of the paragraph.
    i = find_at(m, kMarkRepS);
    const std::size_t k = i == npos ? npos : find_last_before(m, i, "<p ");
    if (k != npos && !in_cell && holds(std::string_view(m).substr(k, i - k), "<cpos ")) {
        const std::size_t mobj = find_at(m, "<mobj ", k);
        const std::size_t c = find_at(m, "<cpos ", k);
        // When the formula follows the range start and the position marker precedes it, the range
        // grows backwards to take in the marker.
        if (mobj != npos && mobj >= i && c != npos && c < i) move_marker(m, i, kMarkRepS, c);
        if (!ctx.paste_text.empty()) {
            // A fragment without paragraphs gets a hanging paragraph start in front; one that has
            // them gets an end behind it.
            if (!holds(ctx.paste_text, "<p "))
                ctx.paste_text.insert(0, kHangingPlain);
            else
                ctx.paste_text += "</p>";
        }
    }
    // Step 6: a range start inside the font run of an enclosed character.
    i = find_at(m, kMarkRepS);
    if (i != npos) {
        const std::size_t j = i + kMarkRepS.size();
        const std::size_t f = find_at(m, "<font ", j), e = find_at(m, "<enc>", j);
        // With no font tag between the range start and the next enclosed character, the range
        // start moves in front of the last font tag before it, so the tag falls into the range
        // with its character.
        if (e != npos && (f == npos || e < f)) {
            const std::size_t font = find_last_before(m, i, "<font ");
            if (font != npos) move_marker(m, i, kMarkRepS, font);
        }
    }
    // Step 7: the split.
    remove_every(m, kMarkCaret);
    range_split pieces;
    // Without a usable range nothing is pasted: the text goes out with its helper markers removed,
    // and the call still returns 0.
    if (!split_at_range(m, pieces)) {
        remove_each(m, {kMarkPend, kMarkIns});
        out = std::move(m);
        return 0;
    }
    std::string& head = pieces.before;
    std::string& sel = pieces.range;
    std::string& rest = pieces.after;
    // Steps 8 to 11. The style runs open at the insertion point are those
    // open both before and behind the selection; the runs the selection
    // closes are closed where it stood, and those it opens open the rest.
    const std::string style = seam_context(head, sel);
    const style_seam_markers seam = style_seam(head, sel);
    if (sel.ends_with(kMarkPend) && (rest.starts_with("</p><p ") || rest.starts_with("</p><p>"))) {
        // Offset 6 skips the end of the closing tag and finds that of the start tag: </p><p >cd
        // becomes cd, which joins the next paragraph to the one at the insertion point.
        const std::size_t gt = rest.find('>', 6);
        if (gt != npos) rest.erase(0, gt + 1);
    }
    std::string kept = collect_open_tags(sel);
    // The last frame start before the insertion point is the frame being changed; frames whose
    // start tags survive from the selection are flagged as well.
    const std::size_t frame = find_last(head, "<frame ");
    if (frame != npos) flag_frame_updated(head, frame);
    flag_frames_updated(kept);
    // Step 12.
    std::string fragment = ctx.paste_text;
    settle_text_wrap(head, rest, fragment, ctx);
    const std::string caret(kMarkCaret);
    std::string result;
    // An empty fragment turns the paste into a deletion of the selection, with the surviving tags
    // put back.
    if (fragment.empty()) {
        result = head + kept + caret + rest;
    } else {
        // Steps 14 to 16: the fragment made ready.
        remove_every(fragment, "\r");
        remove_every(fragment, "\n");
        if (holds(fragment, "<font")) {
            std::string tag;
            // A fragment with fonts of its own is followed by the caret's font tag, which then
            // stands in front of the text behind the insertion point.
            if (GetCaretFontTag(segs, tag)) fragment += tag;
        }
        remove_every(fragment, kMarkCaret);
        const bool table = settle_fragment_tables(fragment, head, rest);
        const std::string split = make_split_tags(head, "p");
        // The first four characters are the </p> of the split pair; what remains is a start tag
        // modelled on the paragraph at the insertion point.
        const std::string newp = split.size() > 4 ? split.substr(4) : std::string("<p >");
        if (table) {
            // The fragment already closes and reopens paragraphs around its table, so nothing is
            // added at the seams.
            result = head + fragment + kept + caret + rest;
        } else {
            head += seam.closed;
            rest.insert(0, seam.opened);
            // Step 18: the two sides.
            const std::size_t last_frame = find_last(head, "<frame");
            const std::size_t last_close = find_last(head, "</p>");
            if (!in_cell && last_frame != npos && last_close != npos && last_close > last_frame) {
                const std::string_view behind = std::string_view(head).substr(last_close + 4);
                if (!holds(behind, "<p ") && !holds(behind, "<p>")) head += newp;
            }
            std::string before;
            // Fills before, which each assembly form below puts directly in front of the fragment,
            // and may change the rest.
            CarryStyleRunsAcrossInsertion(style, ctx, segs, before, rest);
            if (!in_cell) {
                // If the rest has no paragraph end, or reaches a frame end or a table first, the
                // paragraph is closed at the insertion point.
                const std::size_t pp = find_at(rest, "</p");
                const std::size_t fr = pp == npos ? npos : find_at(std::string_view(rest).substr(0, pp + 1), "</frame");
                const std::size_t tb = pp == npos ? npos : find_at(std::string_view(rest).substr(0, pp + 1), "<table");
                const std::string_view lead = pp == npos ? std::string_view() : std::string_view(rest).substr(0, pp);
                if (pp == npos || fr != npos || tb != npos || (holds(lead, "<p ") && holds(lead, "<p>")))
                    rest.insert(0, "</p>");
            }
            remove_every(head, kMarkCaret);
            remove_every(rest, kMarkCaret);
            // Step 19: the assembly.
            if (holds(fragment, "<p ") || holds(fragment, "</p>") || holds(fragment, "<p>")) {
                // The searches below look for "<p " and would miss the bare form; the tag
                // replacement depends on this as well.
                replace_every(head, "<p>", "<p >");
                replace_every(rest, "<p>", "<p >");
                replace_every(fragment, "<p>", "<p >");
                const std::size_t hl = last_paragraph_tag(head);
                const std::size_t rl = last_paragraph_tag(rest);
                // The caret's paragraph closed in front of the fragment, behind
                // the style markers and font that close its runs.
                bool closed = false, close_head = false;
                // With paragraph tags on one side only, closed records that the fragment has to
                // bring complete paragraphs itself.
                if (hl != npos && rl == npos) {
                    if (!text_at(head, hl, "</p>")) close_head = true;
                    closed = true;
                } else if (rl != npos && hl == npos) {
                    if (text_at(rest, rl, "</p>") && !rest.starts_with("<p ")) rest.insert(0, newp);
                    closed = true;
                }
                // The pasted paragraphs lose their own attributes and take those of the paragraph
                // at the insertion point.
                fragment = ReplaceStartTags(fragment, "<p ", newp);
                const std::size_t fp = first_paragraph_tag(fragment);
                // A fragment whose first paragraph tag is an end begins in the middle of a
                // paragraph and needs a start in front.
                if (fp != npos && text_at(fragment, fp, "</p>") && closed) fragment.insert(0, newp);
                const std::size_t lp = last_paragraph_tag(fragment);
                if (lp != npos && text_at(fragment, lp, "</p>")) {
                    fragment.resize(lp + 4);
                } else if (lp != npos && (closed || lp == 0)) {
                    fragment += "</p>";
                }
                // An open paragraph in the head has to end before the fragment when the fragment
                // opens one first, or holds ends without a start.
                const std::size_t first_open = find_at(fragment, "<p "), first_close = find_at(fragment, "</p>");
                if (hl != npos && text_at(head, hl, "<p ") &&
                    ((first_open != npos && (first_close == npos || first_open < first_close)) ||
                     (first_open == npos && first_close != npos)))
                    close_head = true;
                const std::size_t last = last_paragraph_tag(fragment);
                // Looked up again because the rest may have gained a start tag above.
                const std::size_t rl_now = last_paragraph_tag(rest);
                if (last != npos && text_at(fragment, last, "</p>") && rl_now != npos && text_at(rest, rl_now, "</p>") &&
                    !rest.starts_with("<p "))
                    rest.insert(0, newp);
                // With head <p >ab, fragment <p >x</p>, rest cd</p> and a plain new start tag, the
                // result is <p >ab</p><p >x</p>, the caret, then <p >cd</p>.
                result = head + before + (close_head ? "</p>" : "") + fragment + caret + rest;
                CloseParagraphBeforeCaret(result);
            } else if (ctx.paste_end_moved_over_table == 1) {
                // The range end was moved over a table by the callback in the entry below; the
                // paragraph ends in front of the caret unless the rest begins with that end.
                result = head + before + fragment + (rest.starts_with("</p>") ? "" : "</p>") + caret + rest;
            } else if (in_cell) {
                // Cells use para instead of p. If the last pasted para is closed, a new centred
                // one is opened to hold the caret and the rest; otherwise the caret stays in the
                // pasted one.
                const std::size_t lo = find_last(fragment, "<para "), lc = find_last(fragment, "</para>");
                const bool ends_closed = lo != npos && lc != npos && lo < lc;
                fragment = ReplaceStartTags(fragment, "<para ", "<para margin-left=\"0.0em\" text-align=\"left\">");
                result = head + before + fragment +
                         (ends_closed ? "<para margin-left=\"0.0em\" text-align=\"center\">" : "") + caret + rest;
            } else if (head.ends_with("</table>")) {
                // Directly behind a table no paragraph is open, so plain text gets a hanging one.
                result = head + before + std::string(kHangingPlain) + fragment + caret + rest;
            } else {
                result = head + before + fragment + caret + rest;
            }
        }
    }
    // Step 20.
    remove_each(result, {kMarkRepS, kMarkRepE, kMarkPend});
    out = std::move(result);
    return 0;
}

int fcmini_update_text_paste(const std::filesystem::path& mid, std::string_view internal, std::string& out,
                             fcmini_edit_ctx& ctx, const std::filesystem::path& fin, std::string& msg,
                             const edit_env& env) {
    // An oversized fragment is refused before the edit entry runs, with the message set and 1
    // returned.
    if (ctx.paste_text.size() > kPasteTextLimit) {
        msg = kInputTooLong;
        return 1;
    }
    return run_edit_entry(mid, internal, out, ctx, fin, msg, env,
                          [](std::string& marked, std::string& text, std::size_t capacity, fcmini_edit_ctx& c,
                             const edit_env& e, std::string& m) {
                              // The range end over a whole table, then over a
                              // border box.
                              if (ExtendRepRangeOverTable(marked, &e.segs) == 0) c.paste_end_moved_over_table = 1;
                              ExtendRepRangeOverKakomi(marked);
                              // A range that starts before a border box behind
                              // a font tag starts in front of the font tag.
                              const std::string box = "/>" + std::string(kMarkRepS) + "<kakomi ";
                              const std::size_t at = find_at(marked, box);
                              if (at != npos && at > 0) {
                                  const std::size_t lt = find_last_before(marked, at, "<");
                                  if (lt != npos && text_at(marked, lt, "<font ")) {
                                      // The marker is cut out from behind the font tag and put in
                                      // front of it. The replacement lies behind lt, so lt is
                                      // still valid for the insertion.
                                      marked.replace(at, box.size(), "/><kakomi ");
                                      marked.insert(lt, kMarkRepS);
                                  }
                              }
                              return upd_xml_paste(marked, m, text, capacity, c, e);
                          });
}
