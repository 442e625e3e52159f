/*
 * Cuts, scans and patches marked documents by searching for literal tags, without building a tree.
 * Some functions read a text and return the tags to carry over when a range is replaced or a
 * paragraph is split; others edit the document in place around a marker. Tags are found through
 * next_tag, which walks a text tag by tag, or by direct searches for their opening characters. No
 * state is shared between calls.
 */
#include "main/editengine/markup_split.h"

#include <algorithm>
#include <vector>

#include "main/editengine/marked_text.h"
#include "main/editengine/style_context.h"

namespace {

enum tag_kind { TAG_START, TAG_END, TAG_EMPTY };

struct tag_view {
    std::size_t begin = 0, end = 0;  // the "<" and behind the ">"
    std::string_view name;
    tag_kind kind = TAG_START;
};

// The next tag at or after pos; false when none is complete.
bool next_tag(std::string_view s, std::size_t& pos, tag_view& t) {
    const std::size_t lt = s.find('<', pos);
    if (lt == npos) return false;
    // The first closing bracket ends the tag, even one inside a quoted attribute value.
    const std::size_t gt = s.find('>', lt);
    if (gt == npos) return false;
    t.begin = lt;
    t.end = gt + 1;
    std::size_t n = lt + 1;
    t.kind = TAG_START;
    if (n < gt && s[n] == '/') {
        t.kind = TAG_END;
        ++n;
    } else if (gt > lt + 1 && s[gt - 1] == '/') {
        t.kind = TAG_EMPTY;
    }
    // A blank, slash or tab ends the name: a bold-s marker yields "bold-s", and an end tag of p
    // yields "p" because its slash was skipped above.
    std::size_t e = n;
    while (e < gt && s[e] != ' ' && s[e] != '/' && s[e] != '\t')
        ++e;
    t.name = s.substr(n, e - n);
    pos = gt + 1;
    return true;
}

bool never_kept(std::string_view name) {
    for (std::string_view n : {"mobj", "figure", "table", "tgroup", "colspec", "tbody", "row", "entry", "font",
                               "fscale", "para"})
        if (n == name) return true;
    return false;
}

std::string_view tag_at(std::string_view s, std::size_t at) {
    const std::size_t gt = s.find('>', at);
    return gt == npos ? s.substr(at) : s.substr(at, gt + 1 - at);
}

std::size_t skip_line_break(std::string_view s, std::size_t at) {
    // The pair is tested first; the lone CR test would match it too and leave the LF behind.
    if (text_at(s, at, "\r\n")) return at + 2;
    if (text_at(s, at, "\n") || text_at(s, at, "\r")) return at + 1;
    return at;
}

// The runs that open a paragraph: the number run, the source run and the
// paragraph break behind it, as one stretch from at; npos when none opens
// there.
std::size_t leading_runs_end(std::string_view s, std::size_t at) {
    std::size_t p = at;
    if (text_at(s, p, "<number-s ")) {
        const std::size_t e = find_at(s, "<number-e />", p);
        if (e == npos) return npos;
        p = e + 12;
    }
    if (text_at(s, p, "<source-s />")) {
        const std::size_t e = find_at(s, "<source-e />", p);
        if (e == npos) return p == at ? npos : p;
        p = e + 12;
        constexpr std::string_view kBreak = "</p><p margin-left=\"1em\" src=\"1\">";
        if (text_at(s, p, kBreak)) p += kBreak.size();
    }
    return p == at ? npos : p;
}

// A problem number written as fonts: a font tag, the text up to the third
// tag behind it (stopping before a paragraph end) and a tab standing there.
std::size_t font_number_end(std::string_view s, std::size_t at) {
    if (!text_at(s, at, "<font size")) return npos;
    std::size_t p = s.find('>', at);
    if (p == npos) return npos;
    ++p;
    // Two tags are passed here and the third is examined below. If the third is a tab, the result
    // lies 7 bytes on, behind it; otherwise the result is the start of that third tag.
    for (int tags = 0; tags < 2; ++tags) {
        const std::size_t lt = s.find('<', p);
        if (lt == npos || text_at(s, lt, "</p>")) return lt == npos ? s.size() : lt;
        const std::size_t gt = s.find('>', lt);
        if (gt == npos) return lt;
        p = gt + 1;
    }
    const std::size_t lt = s.find('<', p);
    if (lt == npos) return s.size();
    return text_at(s, lt, "<tab />") ? lt + 7 : lt;
}

}  // namespace

// Both spellings are searched because the bracket and letter alone would also match para or
// pbreak. The npos tests must come before max, since npos is the largest value and would win.
std::size_t last_paragraph_start(std::string_view text, std::size_t before) {
    const std::size_t a = find_last_before(text, before, "<p ");
    const std::size_t b = find_last_before(text, before, "<p>");
    if (a == npos) return b;
    if (b == npos) return a;
    return std::max(a, b);
}

bool split_at_range(std::string& doc, range_split& out) {
    const std::size_t s = find_at(doc, kMarkRepS);
    if (s == npos) return false;
    const std::size_t e = find_at(doc, kMarkRepE, s);
    const std::size_t behind = s + kMarkRepS.size();
    out.before.assign(doc, 0, s);
    if (e != npos) {
        out.range.assign(doc, behind, e - behind);
        out.after.assign(doc, e + kMarkRepE.size());
    } else {
        out.range.clear();
        out.after.assign(doc, behind);
    }
    doc.clear();
    doc.shrink_to_fit();
    return true;
}

// Walks the tags once with two stacks of indexes into tags: start tags still open, and end tags
// that match no open start tag. For an end p, a start p and another end p, the first two cancel
// and a single end p is returned. An element that opens and closes inside the fragment keeps both
// its tags.
std::string collect_open_tags(std::string_view fragment) {
    struct kept {
        std::string_view text, name;
        bool dropped = false;
    };
    std::vector<kept> tags;
    std::vector<std::size_t> open, unmatched_ends;
    std::size_t pos = 0;
    tag_view t;
    while (next_tag(fragment, pos, t)) {
        if (never_kept(t.name)) continue;
        const std::string_view text = fragment.substr(t.begin, t.end - t.begin);
        switch (t.kind) {
            case TAG_EMPTY:
                tags.push_back({text, t.name});
                break;
            case TAG_END:
                if (!open.empty() && tags[open.back()].name == t.name) {
                    open.pop_back();
                } else {
                    unmatched_ends.push_back(tags.size());
                }
                tags.push_back({text, t.name});
                break;
            case TAG_START:
                // open must be empty, because a start tag inside an element of the fragment is
                // nested and reopens nothing. The stack undoes the ends in reverse: after the ends
                // of bold and p, the starts of p and bold cancel both.
                if (open.empty() && !unmatched_ends.empty() && tags[unmatched_ends.back()].name == t.name) {
                    // Closed and reopened: the nesting is back where it was.
                    tags[unmatched_ends.back()].dropped = true;
                    unmatched_ends.pop_back();
                    break;
                }
                open.push_back(tags.size());
                tags.push_back({text, t.name});
                break;
        }
    }
    std::string out;
    for (const kept& k : tags)
        if (!k.dropped) out += k.text;
    return out;
}

std::string make_split_tags(std::string_view text, std::string_view name) {
    const std::string open = "<" + std::string(name) + " ";
    const std::size_t at = find_last(text, open);
    if (at == npos) return "\n";
    std::string tags = "</" + std::string(name) + ">";
    // A plain start tag behind the last one with attributes is the nearer one, so those attributes
    // must not be copied. The blank in the new tag keeps it visible to searches for the name
    // followed by a blank.
    if (holds(text.substr(at), "<" + std::string(name) + ">"))
        tags += open + ">";
    else
        tags += tag_at(text, at);
    return tags;
}

int keep_structure_tags(std::string_view range, std::string& out) {
    // range must not view out, which is emptied before the scan starts.
    out.clear();
    bool found = false;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t pe = find_at(range, "</p>", pos);
        const std::size_t fe = find_at(range, "</frame>", pos);
        const std::size_t fs = find_at(range, "<frame ", pos);
        // npos is the largest value, so a missing tag cannot win the minimum over one that was
        // found; next is npos only when all three are missing.
        const std::size_t next = std::min({pe, fe, fs});
        if (next == npos) break;
        if (next == pe) {
            // For a range that ends one paragraph and then holds a whole second one, only the
            // first end tag is kept: out holds no paragraph start when the second end comes.
            if (out.empty() || holds(out, "<p")) out += "</p>";
            found = true;
            pos = pe + 4;
        } else if (next == fe) {
            out += "</frame>";
            found = true;
            pos = skip_line_break(range, fe + 8);
            for (std::string_view brk : {"<pbreak", "<ptbreak", "<pgbreak", "<cbreak"}) {
                if (!text_at(range, pos, brk)) continue;
                const std::string_view tag = tag_at(range, pos);
                out += tag;
                pos = skip_line_break(range, pos + tag.size());
                break;
            }
            if (text_at(range, pos, "<frame type=\"zenkaito\"")) {
                const std::size_t close = find_at(range, "</frame>", pos);
                const std::size_t end = close == npos ? range.size() : std::min(range.size(), close + 9);
                out += range.substr(pos, end - pos);
                pos = end;
            }
        } else {
            // A frame the range enters keeps its start tag, its first
            // paragraph's start tag and the number and source runs or the
            // number mark that open it.
            const std::string_view start = tag_at(range, fs);
            out += start;
            // A line break between the frame and its paragraph would make the test for a paragraph
            // start fail.
            pos = skip_line_break(range, fs + start.size());
            if (text_at(range, pos, "<p")) {
                const std::string_view p = tag_at(range, pos);
                out += p;
                pos += p.size();
                std::size_t end = leading_runs_end(range, pos);
                if (end == npos) end = font_number_end(range, pos);
                if (end != npos) {
                    out += range.substr(pos, end - pos);
                    pos = end;
                }
            }
        }
    }
    // Entering a frame does not set found, so a range with just a frame start and a paragraph
    // start returns 0 while out holds both tags.
    return found ? 1 : 0;
}

int caret_paragraph_unclosed(std::string_view text) {
    const std::size_t c = find_at(text, kMarkCaret);
    if (c == npos) return 0;
    const std::size_t open = find_last_before(text, c, "<p ");
    const std::size_t close = find_last_before(text, c, "</p>");
    if (open == npos || (close != npos && close > open)) return 0;
    const std::size_t next_close = find_at(text, "</p>", c);
    const std::size_t next_open = find_at(text, "<p ", c);
    // When a new start tag comes before the next end tag, that end belongs to the later paragraph
    // and the result is 1; when the end tag comes first, it is 0.
    return next_close == npos || (next_open != npos && next_open < next_close) ? 1 : 0;
}

void place_marker_at_table(std::string& doc, std::string_view marker) {
    const std::size_t m = find_at(doc, marker);
    if (m == npos) return;
    const std::size_t behind = m + marker.size();
    const std::size_t frame_end = find_at(doc, "</frame>", behind);
    if (text_at(doc, behind, "<tgroup ")) {
        const std::size_t p = find_at(doc, "<p", behind);
        if (p != npos && p < frame_end) {
            const std::size_t gt = find_at(doc, ">", p);
            if (gt != npos) move_marker(doc, m, marker, gt + 1);
            return;
        }
        const std::size_t table_end = find_at(doc, "</table>", behind);
        if (table_end == npos) return;
        const std::string paragraph =
            "<p indent=\"-2.0em\" indent2=\"-1em\" margin-left=\"2em\">" + std::string(marker) + "</p>";
        // The insertion comes first: it lies behind m and leaves m valid, while erasing the marker
        // first would shift table_end.
        doc.insert(table_end + 8, paragraph);
        doc.erase(m, marker.size());
        return;
    }
    if (!text_at(doc, behind, "<table")) return;
    const std::size_t frame = find_last_before(doc, m, "<frame ");
    // Keeps the paragraph tags found by the backward searches to the marker's own frame; one that
    // lies before it is not used.
    const std::size_t from = frame == npos ? 0 : frame;
    const std::size_t close = find_last_before(doc, m, "</p>");
    const std::size_t open = last_paragraph_start(doc, m);
    const bool closed = close != npos && close >= from;
    // A table that stands inside a paragraph already has one around it.
    if (open != npos && open >= from && (!closed || open > close)) return;
    if (closed) {
        // The end of the paragraph before the table.
        std::size_t target = close;
        // The marker goes in front of kMarkPend too when that stands there. The size test keeps
        // the unsigned subtraction from wrapping.
        if (target >= kMarkPend.size() && text_at(doc, target - kMarkPend.size(), kMarkPend))
            target -= kMarkPend.size();
        move_marker(doc, m, marker, target);
        return;
    }
    const std::size_t gt = frame == npos ? npos : find_at(doc, ">", frame);
    // Only the frame's start tag is searched. Testing gt first also keeps substr from getting npos
    // as its start, which would throw.
    const bool title = gt != npos && holds(std::string_view(doc).substr(frame, gt - frame), "type=\"ptheader\"");
    const std::string paragraph =
        std::string(title ? "<p text-align=\"right\">" : "<p>") + std::string(marker) + "</p>";
    doc.erase(m, marker.size());
    doc.insert(m, paragraph);
}

// Known start markers push their end markers and the list is then read backwards: bold-s, italic-s
// gives italic-e, bold-e. Other names add nothing.
std::string close_trailing_styles(std::string_view open_markers) {
    std::vector<std::string_view> ends;
    std::size_t pos = 0;
    tag_view t;
    while (next_tag(open_markers, pos, t)) {
        if (!t.name.ends_with("-s")) continue;
        const std::string_view style = t.name.substr(0, t.name.size() - 2);
        if (style == "bold") ends.push_back("<bold-e />");
        if (style == "italic") ends.push_back("<italic-e />");
        if (style == "ul") ends.push_back("<ul-e />");
        if (style == "superscript") ends.push_back("<superscript-e />");
        if (style == "subscript") ends.push_back("<subscript-e />");
    }
    std::string out;
    for (auto it = ends.rbegin(); it != ends.rend(); ++it)
        out += *it;
    return out;
}

caret_style_context style_context_at_caret(std::string_view before) {
    const std::size_t frame = find_last(before, "<frame");
    const std::string_view last_frame = frame == npos ? before : before.substr(frame);
    const std::size_t p = last_paragraph_start(last_frame, npos);
    const std::string_view paragraph = p == npos ? last_frame : last_frame.substr(p);
    caret_style_context c;
    const std::string context = CollectOpenStyleTagsUtf8(paragraph);
    const std::size_t font = find_at(context, "<font name=");
    // Everything from the first font element on goes to font_tag. Without one, font is npos and
    // this substr takes the whole context, while the next would throw, hence the test.
    c.open_markers = context.substr(0, font);
    if (font != npos) c.font_tag = context.substr(font);
    return c;
}

int merge_style_runs(std::string& doc, const fcmini_edit_ctx& ctx) {
    // One of these styles being on is enough for all four pairs to be merged. The result is then 1
    // even when the document holds no such pair.
    if (ctx.bold_state != 1 && ctx.italic_state != 1 && ctx.superscript_state != 1 && ctx.subscript_state != 1)
        return 0;
    remove_every(doc, "<bold-e /><bold-s />");
    remove_every(doc, "<italic-e /><italic-s />");
    remove_every(doc, "<superscript-e /><superscript-s />");
    remove_every(doc, "<subscript-e /><subscript-s />");
    return 1;
}

int unwrap_border_box(std::string& doc) {
    const std::size_t s = find_at(doc, kMarkRepS);
    if (s == npos) return -1;
    const std::size_t box = find_last_before(doc, s, "<kakomi ");
    const std::size_t gt = box == npos ? npos : find_at(doc, ">", box);
    if (gt == npos) return -1;
    const std::size_t box_end = find_at(doc, "</kakomi>", gt);
    if (box_end != npos) {
        // A jidori run inside the box loses its tags too.
        const std::size_t run = find_at(doc, "<jidori ", gt);
        if (run != npos && run < box_end) {
            const std::size_t run_gt = find_at(doc, ">", run);
            const std::size_t run_end = find_at(doc, "</jidori>", run);
            // Erasing goes from the back to the front, so the positions still needed, run_end, run
            // and box, stay valid.
            doc.erase(box_end, 9);
            if (run_end != npos && run_end < box_end) doc.erase(run_end, 9);
            if (run_gt != npos) doc.erase(run, run_gt + 1 - run);
        } else {
            doc.erase(box_end, 9);
        }
    }
    doc.erase(box, gt + 1 - box);
    return 0;
}

// If the range holds the box's start tag and "x", and "yz" stands between rep-e and the box's end
// tag, the new range holds "yz" alone. Both box tags are left out together. The document stays
// unchanged when either marker or the end tag behind them is not found.
void remark_box_content(std::string& doc) {
    const std::size_t s = find_at(doc, kMarkRepS);
    const std::size_t e = s == npos ? npos : find_at(doc, kMarkRepE, s);
    if (e == npos) return;
    const std::size_t behind = e + kMarkRepE.size();
    const std::size_t box_end = find_at(doc, "</kakomi>", behind);
    if (box_end == npos) return;
    std::string out;
    out.reserve(doc.size());
    out.append(doc, 0, s + kMarkRepS.size());
    out.append(doc, behind, box_end - behind);
    out.append(kMarkRepE);
    out.append(doc, box_end + 9, npos);
    doc = std::move(out);
}
