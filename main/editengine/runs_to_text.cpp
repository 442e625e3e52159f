/*
 * Rewrites run markers and font tags in the paragraphs inside frames, on UTF-16 text that is
 * converted back to UTF-8 only when something changed. edit_frame_paragraphs hands out each
 * paragraph's content and edit_font_tags each empty font tag within it; their callbacks return
 * true to have an edit taken over. Dissolving runs and freezing font tags are both built on these
 * two walks.
 */
#include "main/editengine/runs_to_text.h"

#include <functional>

#include "main/editengine/wide_text.h"

namespace {

// Keeps "<p" from matching "<para". A name at the very end of the text does not count.
bool ends_name(std::u16string_view text, std::size_t at) {
    return at < text.size() && (text[at] == u' ' || text[at] == u'>' || text[at] == u'/');
}

// The next "<name" followed by a blank, ">" or "/" at or after from.
std::size_t find_element(std::u16string_view text, std::u16string_view open, std::size_t from) {
    for (std::size_t at = text.find(open, from); at != std::u16string_view::npos; at = text.find(open, at + 1))
        if (ends_name(text, at + open.size())) return at;
    return std::u16string_view::npos;
}

// Calls edit on the content of every "p" element inside every "frame"
// element, in document order, and rebuilds the text from the pieces in one
// pass. True when anything changed.
bool edit_frame_paragraphs(std::u16string& text, const std::function<bool(std::u16string&)>& edit) {
    std::u16string out;
    // Everything in text before this index is already in out. Unedited stretches are not copied
    // until the next edit or the end.
    std::size_t copied = 0;
    bool changed = false;
    std::u16string content;
    for (std::size_t f = find_element(text, u"<frame", 0); f != std::u16string_view::npos;) {
        const std::size_t f_gt = text.find(u'>', f);
        // A frame without its end stops the whole walk, but edits made before it are still kept by
        // the final append.
        if (f_gt == std::u16string_view::npos) break;
        const std::size_t f_end = text.find(u"</frame>", f_gt + 1);
        if (f_end == std::u16string_view::npos) break;
        std::size_t p = find_element(text, u"<p", f_gt + 1);
        while (p != std::u16string_view::npos && p < f_end) {
            const std::size_t p_gt = text.find(u'>', p);
            // A malformed paragraph ends the work in this frame only; the walk goes on with the
            // next one.
            if (p_gt == std::u16string_view::npos || p_gt > f_end) break;
            // An empty "<p/>" has no "</p>" of its own, and the search below would take the next
            // paragraph's close for it.
            if (text[p_gt - 1] == u'/') {  // an empty paragraph
                p = find_element(text, u"<p", p_gt + 1);
                continue;
            }
            const std::size_t p_end = text.find(u"</p>", p_gt + 1);
            if (p_end == std::u16string_view::npos || p_end > f_end) break;
            content.assign(text, p_gt + 1, p_end - p_gt - 1);
            if (edit(content)) {
                if (!changed) out.reserve(text.size());
                out.append(text, copied, p_gt + 1 - copied);
                out.append(content);
                // Stops at "</p>", not behind it, so the close tag is copied with the next
                // stretch.
                copied = p_end;
                changed = true;
            }
            p = find_element(text, u"<p", p_end + 4);
        }
        f = find_element(text, u"<frame", f_end + 8);
    }
    if (changed) {
        out.append(text, copied, std::u16string_view::npos);
        text = std::move(out);
    }
    return changed;
}

// The empty font elements of a text: calls visit with the start index and
// the tag (through "/>") and replaces the tag when visit returns true.
bool edit_font_tags(std::u16string& text, const std::function<bool(std::size_t at, std::u16string& tag)>& visit) {
    bool changed = false;
    std::u16string tag;
    for (std::size_t at = text.find(u"<font ", 0); at != std::u16string_view::npos;) {
        const std::size_t gt = text.find(u'>', at);
        if (gt == std::u16string_view::npos) break;
        if (text[gt - 1] != u'/') {
            at = text.find(u"<font ", gt + 1);
            continue;
        }
        tag.assign(text, at, gt + 1 - at);
        if (visit(at, tag)) {
            text.replace(at, gt + 1 - at, tag);
            changed = true;
            // The new tag may differ in length, so the search goes on behind it, and a replaced
            // tag is not visited twice. The index given to visit therefore counts in the text as
            // edited so far.
            at = text.find(u"<font ", at + tag.size());
        } else {
            at = text.find(u"<font ", gt + 1);
        }
    }
    return changed;
}

// The attribute name="..." (from the word through its closing quote) of a
// tag: its start and its length, or std::u16string_view::npos.
std::size_t attribute_at(std::u16string_view tag, std::u16string_view key, std::size_t& length) {
    const std::size_t at = tag.find(key);
    if (at == std::u16string_view::npos) return std::u16string_view::npos;
    // The key ends with the opening quote, so this finds the closing one.
    const std::size_t close = tag.find(u'"', at + key.size());
    if (close == std::u16string_view::npos) return std::u16string_view::npos;
    length = close + 1 - at;
    return at;
}

}  // namespace

// In `<font size="9pt" name="A" />` the name starts at 17. Nine characters go from 16 on, the
// blank included, and `name="A" ` goes in at 6, which gives `<font name="A" size="9pt" />`. Tags
// that do not begin with the size are left alone.
int MoveFontNameBeforeSize(std::u16string& run) {
    edit_font_tags(run, [](std::size_t, std::u16string& tag) {
        if (tag.rfind(u"<font size=", 0) != 0) return false;
        std::size_t length = 0;
        const std::size_t name = attribute_at(tag, u"name=\"", length);
        if (name == std::u16string_view::npos) return false;
        const std::u16string attribute = tag.substr(name, length);
        // The attribute and the blank before it go; it comes back, with a
        // blank after it, where the size attribute begins.
        const std::size_t from = name > 0 && tag[name - 1] == u' ' ? name - 1 : name;
        tag.erase(from, length + (name - from));
        const std::size_t size = tag.find(u"size=");
        tag.insert(size, attribute + u" ");
        return true;
    });
    return 1;
}

int DissolveRunMarkers(std::u16string& out, std::u16string_view text, int mode) {
    const std::u16string_view start = mode == 1 ? kNumberStart : kSourceStart;
    const std::u16string_view end = mode == 1 ? kNumberEnd : kSourceEnd;
    out.assign(text);
    edit_frame_paragraphs(out, [&](std::u16string& x) {
        const std::size_t m = x.find(start);
        // A paragraph without a start marker is left whole, stray end markers included.
        if (m == std::u16string_view::npos) return false;
        std::size_t t = x.find(end, m);
        if (t == std::u16string_view::npos) t = x.size();
        // The run begins with its start marker and stops in front of the end marker, so font tags
        // outside it keep their order.
        std::u16string run = x.substr(m, t - m);
        MoveFontNameBeforeSize(run);
        std::u16string rewritten = x.substr(0, m);
        rewritten += run;
        rewritten.append(x, t, std::u16string_view::npos);
        // The start marker through its ">" goes; so does every end marker.
        const std::size_t gt = rewritten.find(u'>', m);
        rewritten.erase(m, gt == std::u16string_view::npos ? std::u16string_view::npos : gt + 1 - m);
        wreplace_all(rewritten, end, u"");
        x = std::move(rewritten);
        return true;
    });
    return 1;
}

int RewriteNumberOrSourceRuns(std::string& text, int mode) {
    bool ok = true;
    const std::u16string wide = to_wide(text, &ok);
    // Returns 1 here too, so the result does not tell whether the text was converted.
    if (!ok) return 1;
    std::u16string out;
    DissolveRunMarkers(out, wide, mode);
    if (out != wide) text = to_utf8(out);
    return 1;
}

int SwapFontNameAndSize(std::u16string& tag) {
    const std::size_t n = tag.find(u"name=\"");
    const std::size_t z = tag.find(u"size=\"");
    // A name that already comes first is refused, so a second call does not swap the attributes
    // back.
    if (n == std::u16string_view::npos || z == std::u16string_view::npos || z >= n) return 0;
    // Each closing quote must have a blank behind it; `name="X"/>` is not swapped.
    const std::size_t q = tag.find(u"\" ", n);
    const std::size_t r = tag.find(u"\" ", z);
    if (q == std::u16string_view::npos || r == std::u16string_view::npos) return 0;
    const std::u16string a = tag.substr(n, q + 1 - n);
    const std::u16string b = tag.substr(z, r + 1 - z);
    // The cut at the name lets each replacement see its own half only. On the whole tag, the first
    // would make a second name attribute and the next would turn both into sizes. For `<font
    // size="12pt" name="X" />` the halves become `<font name="X" ` and `size="12pt" />`.
    std::u16string before = tag.substr(0, n), rest = tag.substr(n);
    wreplace_all(before, b, a);
    wreplace_all(rest, a, b);
    tag = before + rest;
    return 1;
}

void FreezeFontTagsOutsideRuns(std::string& document, const run_flags& flags) {
    if (flags.numbers_as_text != 1 && flags.sources_as_text != 1) return;
    bool ok = true;
    std::u16string wide = to_wide(document, &ok);
    if (!ok) return;
    const bool changed = edit_frame_paragraphs(wide, [&](std::u16string& x) {
        int h = -1, g = -1;
        const bool span = FindLiveRunSpan(flags, x, 0, h, g);
        // The paragraph counts as changed only when a tag in it was swapped.
        return edit_font_tags(x, [&](std::size_t at, std::u16string& tag) {
            if (tag.rfind(u"<font color=\"0,0,0\"", 0) == 0) return false;
            const int start = static_cast<int>(at);
            // Both indexes count in the paragraph's content. A swap of two attributes that occur
            // once each keeps the length, so h and g stay right for the tags behind it.
            if (span && h < start && start < g) return false;
            return SwapFontNameAndSize(tag) == 1;
        });
    });
    if (changed) document = to_utf8(wide);
}
