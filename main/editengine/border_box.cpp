/*
 * Cuts a marked document into the text before, in and behind the range and joins the three again,
 * with new box tags around the range or with the old ones gone. update_kakomi is the outer step:
 * it marks the selection, has FindEnclosingBorderBox take out a box around it, and passes the text
 * to updKakomi. There the refusals come first, then the old tags go, then the style runs are
 * split, and the joining comes last. The cutting works on copies, so a refused range leaves the
 * output string as it was.
 */
#include "main/editengine/border_box.h"

#include <new>

#include "main/editengine/marked_text.h"
#include "main/editengine/marking.h"
#include "main/editengine/tag_values.h"
#include "main/editengine/wide_text.h"
#include "main/text/messages.h"

namespace {

constexpr int kBoxFailed = 238;

// True when a character stands outside the tags of the text from the
// position on.
bool text_follows(std::string_view text, std::size_t from) {
    // Blanks and line breaks count as text too; a tag that is never closed counts as no text.
    for (std::size_t at = from; at < text.size();) {
        if (text[at] != '<') return true;
        const std::size_t gt = find_at(text, ">", at);
        if (gt == npos) return false;
        at = gt + 1;
    }
    return false;
}

// The result is a view into the text, so a caller that edits the text next must copy it first, as
// splitTag does.
std::string_view tag_through_gt(std::string_view text, std::size_t at) {
    const std::size_t gt = find_at(text, ">", at);
    return gt == npos ? std::string_view() : text.substr(at, gt + 1 - at);
}

// Removes the first start tag that begins with the prefix (through its
// ">"), then the first end tag.
void remove_first_pair(std::string& range, std::string_view prefix, std::string_view close) {
    // Start and end are removed independently of each other. updKakomi has refused ranges with
    // half a pair before it calls this, which keeps the markup balanced.
    const std::size_t s = find_at(range, prefix);
    if (s != npos) {
        const std::size_t gt = find_at(range, ">", s);
        if (gt != npos) range.erase(s, gt + 1 - s);
    }
    const std::size_t e = find_at(range, close);
    if (e != npos) range.erase(e, close.size());
}

std::string kakomi_start_text(const fcmini_edit_ctx& ctx) {
    std::string start = "<kakomi frame=\"" + ctx.kakomi_frame + "\"";
    // One margin that is not zero writes all four: a right margin of 2.5 alone gives
    // "0.00,2.50,0.00,0.00".
    if (ctx.kakomi_margin_top != 0.0f || ctx.kakomi_margin_right != 0.0f || ctx.kakomi_margin_bottom != 0.0f ||
        ctx.kakomi_margin_left != 0.0f) {
        start += " margin=\"" + fixed_str(ctx.kakomi_margin_top, 2) + "," + fixed_str(ctx.kakomi_margin_right, 2) +
                 "," + fixed_str(ctx.kakomi_margin_bottom, 2) + "," + fixed_str(ctx.kakomi_margin_left, 2) + "\"";
    }
    start += ">";
    // updKakomi writes the matching end tag under the same test of jidori_width; the two
    // conditions must stay alike or the tags no longer pair up.
    if (ctx.jidori_width != 0.0f) start += "<jidori width=\"" + fixed_str(ctx.jidori_width, 1) + "em\">";
    return start;
}

}  // namespace

bool is_kakomi_frame_kind(std::string_view kind) {
    for (std::string_view k : {"thin", "double", "dotted", "dashed", "thick", "nothing", "none"})
        if (kind == k) return true;
    return false;
}

bool range_cuts_markup(std::string_view range, std::string_view open, std::string_view close) {
    int depth = 0;
    for (std::size_t at = find_at(range, "<"); at != npos; at = find_at(range, "<", at + 1)) {
        if (text_at(range, at, close)) {
            // An end tag followed by a start tag sums to 0 and yet cuts two pairs, so a depth of
            // -1 is reported at once and not left to the final test.
            if (--depth < 0) return true;
        } else if (text_at(range, at, open)) {
            // The character behind the name keeps a longer element name with the same beginning
            // from being counted.
            const char next = at + open.size() < range.size() ? range[at + open.size()] : '\0';
            if (next == ' ' || next == '>') ++depth;
        }
    }
    return depth != 0;
}

bool range_crosses_paragraph(std::string_view range) {
    // The p start is spelled with its blank or its bracket because a shorter prefix would also
    // match the pend mark.
    for (std::string_view end : {"</p>", "</para>", "</entry>", "<p ", "<p>", "<para"})
        if (holds(range, end)) return true;
    return false;
}

void flag_head_frame(std::string& head) {
    const std::size_t frame = find_last(head, "<frame ");
    if (frame == npos || holds(std::string_view(head).substr(frame), "update-flg=\"1\"")) return;
    const std::size_t gt = find_at(head, ">", frame);
    std::string tag(std::string_view(head).substr(frame, gt == npos ? npos : gt + 1 - frame));
    // The length before the edit is kept, since the replacement below must cover the old tag while
    // the new one may be longer.
    const std::size_t old = tag.size();
    std::string value;
    if (tag_value(tag, "update-flg", value)) {
        set_tag_value(tag, "update-flg", "1");
    } else {
        std::size_t at = find_at(tag, " space-before=\"");
        if (at == npos) at = find_at(tag, " space-after=\"");
        // 7 is the length of the frame tag's opening with its blank; at + 1 steps over the blank
        // before the attribute found. The inserted text ends in a blank of its own, so the
        // attributes stay apart either way.
        at = at == npos ? 7 : at + 1;
        tag.insert(at, "update-flg=\"1\" ");
    }
    head.replace(frame, old, tag);
}

std::string last_named_font(std::string_view text) {
    const std::size_t font = find_last(text, "<font name=\"");
    return font == npos ? std::string() : std::string(tag_through_gt(text, font));
}

// The first half settles a run that comes in from the head, the second a run that leaves through
// the range end. Once the first half has wrapped the whole range, the last start in it is closed
// and the second half does nothing. Both act when one run ends in the range and another starts
// there.
int splitTag(std::string& head, std::string& range, std::string& tail, std::string_view start_prefix,
             std::string_view end_mark, std::string& msg) {
    try {
        // A run open at the range start.
        const std::size_t s = find_last(head, start_prefix);
        if (s != npos && find_at(head, end_mark, s) == npos) {
            // Copied with its attributes, because the head is edited next and the run must be
            // reopened with the same start tag.
            const std::string mark(tag_through_gt(head, s));
            if (!mark.empty()) {
                // With text behind the start, the run is closed in the head; without any, closing
                // it would leave an empty run, so the start goes.
                if (text_follows(head, s + mark.size())) {
                    head += end_mark;
                } else {
                    head.erase(s, mark.size());
                }
                if (holds(range, end_mark)) {
                    range.insert(0, mark);
                } else {
                    range = mark + range + std::string(end_mark);
                    const std::size_t e = find_at(tail, end_mark);
                    // When just tags stand before the run's end in the tail, reopening would give
                    // an empty run, so the end marker goes. Otherwise the run continues: bold over
                    // three characters with the middle one as range becomes three bold runs.
                    if (e != npos && !text_follows(std::string_view(tail).substr(0, e), 0)) {
                        tail.erase(e, end_mark.size());
                    } else {
                        tail.insert(0, mark);
                    }
                }
            }
        }
        // A run open at the range end.
        const std::size_t r = find_last(range, start_prefix);
        if (r != npos && find_at(range, end_mark, r) == npos) {
            const std::string mark(tag_through_gt(range, r));
            if (!mark.empty()) {
                range += end_mark;
                const std::size_t e = find_at(tail, end_mark);
                if (e != npos && !text_follows(std::string_view(tail).substr(0, e), 0)) {
                    tail.erase(e, end_mark.size());
                } else {
                    tail.insert(0, mark);
                }
            }
        }
        return 0;
    } catch (const std::bad_alloc&) {
        msg = "Insufficient memory to process(splitTag)";
        return -1;
    }
}

int split_style_tags(std::string& head, std::string& range, std::string& tail, std::string& msg) {
    static constexpr std::string_view kPairs[][2] = {{"<ul-s ", "<ul-e />"},
                                                      {"<bold-s ", "<bold-e />"},
                                                      {"<italic-s ", "<italic-e />"},
                                                      {"<superscript-s ", "<superscript-e />"},
                                                      {"<subscript-s ", "<subscript-e />"}};
    // Each pass works on the strings the pass before has changed. Its marks go outside the earlier
    // ones at the range's start and end, so underline and bold that both span the range come out
    // nested, bold outside.
    for (const auto& pair : kPairs)
        if (splitTag(head, range, tail, pair[0], pair[1], msg) != 0) return -1;
    return 0;
}

int updKakomi(const fcmini_edit_ctx& ctx, std::string& marked, std::string& out, std::string& msg) {
    try {
        if (!is_kakomi_frame_kind(ctx.kakomi_frame)) {
            msg = message_text(kBoxFailed);
            return -1;
        }
        // A range that ends just before an enclosed character takes it in.
        const std::size_t e0 = find_at(marked, kMarkRepE);
        // The marker is moved in the caller's string; 6 is the length of the enc end tag.
        if (e0 != npos && text_at(marked, e0 + kMarkRepE.size(), "<enc")) {
            const std::size_t close = find_at(marked, "</enc>", e0);
            if (close != npos) move_marker(marked, e0, kMarkRepE, close + 6);
        }
        std::string copy = marked;
        // The old caret goes because a new one is written behind the box.
        remove_every(copy, kMarkCaret);
        const std::size_t s = find_at(copy, kMarkRepS);
        if (s == npos) {
            // Nothing marked: the document as it was, without the marks of
            // the restoring.
            out = marked;
            // The caret mark is not in this list and stays in the text.
            remove_each(out, {kMarkRepE, kMarkPend, kMarkIns});
            return 0;
        }
        const std::size_t e = find_at(copy, kMarkRepE, s);
        if (e == npos) return -1;
        std::string head = copy.substr(0, s);
        std::string range = copy.substr(s + kMarkRepS.size(), e - s - kMarkRepS.size());
        std::string tail = copy.substr(e + kMarkRepE.size());
        remove_every(range, kMarkPend);
        // These checks need the old tags still in place, so they stand before the removals.
        if (range_cuts_markup(range, "<kakomi", "</kakomi>") || range_cuts_markup(range, "<jidori", "</jidori>") ||
            range_crosses_paragraph(range)) {
            msg = message_text(kBoxFailed);
            return -1;
        }
        flag_head_frame(head);
        remove_first_pair(range, "<kakomi", "</kakomi>");
        remove_first_pair(range, "<jidori", "</jidori>");
        std::string start, end;
        // For "none" both tags stay empty and the runs are left whole, since no new element comes
        // between them.
        if (ctx.kakomi_frame != "none") {
            start = kakomi_start_text(ctx);
            end = ctx.jidori_width != 0.0f ? "</jidori></kakomi>" : "</kakomi>";
            if (split_style_tags(head, range, tail, msg) != 0) return -1;
            // The font goes in front of the style starts that the split may have put at the head
            // of the tail.
            tail.insert(0, last_named_font(range));
        }
        std::string result;
        result.reserve(head.size() + start.size() + range.size() + end.size() + kMarkCaret.size() + tail.size());
        result.append(head).append(start).append(range).append(end).append(kMarkCaret).append(tail);
        // The range lost its pend marks earlier; this takes those of the head and the tail.
        remove_every(result, kMarkPend);
        out = std::move(result);
        return 0;
    } catch (const std::bad_alloc&) {
        msg = "Insufficient memory to process(updKakomi)";
        return -1;
    }
}

int update_kakomi(const fcmini_edit_ctx& ctx, const edit_env& env, std::string_view internal, std::string& out,
                  std::string& msg) {
    std::string marked;
    if (mark_and_restore(&ctx, &env.segs, internal, marked, msg) != 0) return -1;
    // A box around the selection is taken out first and the range wrapped
    // again, as the border dialog changes a box.
    std::u16string stripped, box;
    // The stripped text still holds the range markers, so updKakomi finds its range in it. With
    // "none" this box is already gone here, and updKakomi adds no tags.
    if (FindEnclosingBorderBox(stripped, marked, box) == 1) marked = to_utf8(stripped);
    return updKakomi(ctx, marked, out, msg);
}

std::u16string FindTagFrom(int start, std::u16string_view text, std::u16string_view prefix) {
    if (start < 0 || start >= int(text.size())) return {};
    const int at = wfind(text, prefix, start);
    if (at < 0) return {};
    const int gt = wfind(text, u'>', at);
    if (gt < 0) return {};
    return std::u16string(text.substr(std::size_t(at), std::size_t(gt + 1 - at)));
}

int FindEnclosingBorderBox(std::u16string& out_doc, std::string_view marked, std::u16string& out_box) {
    // Written before the tests, so that each return of 0 leaves the whole document in out_doc.
    out_doc = to_wide(marked);
    const std::u16string_view doc = out_doc;
    if (wfind(doc, u"<kakomi ") < 0 || wfind(doc, u"</kakomi>") < 0) return 0;
    const int rs = wfind(doc, u"<rep-s />");
    const int re = wfind(doc, u"<rep-e />");
    if (rs < 0) return 0;  // neither marker, or only the end: no box
    const int s = ReverseFindBefore(doc, rs, u"<kakomi ");
    if (s < 0) return 0;
    const int x = wfind(doc, u"</kakomi>", s);
    if (x < 0) return 0;
    if (re >= 0) {
        // The nearest box start before the range end must be the one before the range start, and
        // that box must not close before the range ends. A range that reaches out of its box
        // therefore gives 0.
        if (ReverseFindBefore(doc, re, u"<kakomi ") != s || x < re) return 0;
    } else if (x < rs) {
        return 0;
    }
    // 9 is the length of the kakomi end tag.
    const int end = x + 9;
    std::u16string box(doc.substr(std::size_t(s), std::size_t(end - s)));
    // Taken before the tags are removed, so out_box shows the box with its own tags and the
    // markers inside it.
    out_box = box;
    std::u16string stripped = box;
    wreplace_all(stripped, FindTagFrom(0, stripped, u"<kakomi "), u"");
    wreplace_all(stripped, u"</kakomi>", u"");
    if (const std::u16string jidori = FindTagFrom(0, stripped, u"<jidori "); !jidori.empty()) {
        wreplace_all(stripped, jidori, u"");
        wreplace_all(stripped, u"</jidori>", u"");
    }
    // doc is a view into out_doc; the new text is built completely before the assignment replaces
    // what the view points to.
    out_doc = std::u16string(doc.substr(0, std::size_t(s))) + stripped + std::u16string(doc.substr(std::size_t(end)));
    return 1;
}
