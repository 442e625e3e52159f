#include "main/editengine/range_balance.h"

#include <string_view>
#include <vector>

#include "main/editengine/edit_context.h"
#include "main/editengine/marked_text.h"

namespace {

// The start tag of an element name ("<name" with a blank or '>' behind it)
// at a position.
bool start_tag_at(std::string_view text, std::size_t at, std::string_view name) {
    if (!text_at(text, at, "<") || !text_at(text, at + 1, name)) return false;
    const std::size_t behind = at + 1 + name.size();
    return behind < text.size() && (text[behind] == ' ' || text[behind] == '>');
}

// The start of the element of that name the position lies inside (the last
// start tag before it whose end tag does not come before it), or npos.
std::size_t open_element(std::string_view text, std::size_t position, std::string_view name) {
    const std::string close = "</" + std::string(name) + ">";
    int depth = 0;
    // Walk back to the frame's start: an end tag before the position closes
    // the start tag before it.
    for (std::size_t at = find_last_before(text, position, "<"); at != npos && at < position;
         at = at == 0 ? npos : find_last_before(text, at, "<")) {
        if (start_tag_at(text, at, "frame")) return npos;
        if (text_at(text, at, close)) {
            ++depth;
        } else if (start_tag_at(text, at, name)) {
            if (depth == 0) return at;
            --depth;
        }
    }
    return npos;
}

std::string start_tag(std::string_view text, std::size_t at) {
    const std::size_t gt = find_at(text, ">", at);
    return gt == npos ? std::string() : std::string(text.substr(at, gt + 1 - at));
}

// The boxes and runs the position lies inside, the outermost first.
std::vector<std::size_t> open_runs(std::string_view text, std::size_t position) {
    std::vector<std::size_t> starts;
    for (std::string_view name : {"kakomi", "jidori"}) {
        const std::size_t at = open_element(text, position, name);
        if (at != npos) starts.push_back(at);
    }
    if (starts.size() == 2 && starts[1] < starts[0]) std::swap(starts[0], starts[1]);
    return starts;
}

// The end of the element that starts at a position (its matching end tag),
// or npos.
std::size_t element_end(std::string_view text, std::size_t start, std::string_view name) {
    const std::string close = "</" + std::string(name) + ">";
    int depth = 0;
    for (std::size_t at = find_at(text, "<", start + 1); at != npos; at = find_at(text, "<", at + 1)) {
        if (text_at(text, at, close)) {
            if (depth == 0) return at;
            --depth;
        } else if (start_tag_at(text, at, name)) {
            ++depth;
        }
    }
    return npos;
}

std::string_view run_name(std::string_view text, std::size_t start) {
    return text_at(text, start + 1, "kakomi") ? "kakomi" : "jidori";
}

// The end tags and the start tags again of the runs open at the position
// that the range does not hold whole nor lie in as a whole, around it: the
// text on either side keeps its runs. A run that holds both ends stays.
std::string closers_and_openers(std::string_view text, std::size_t position, std::size_t s, std::size_t e,
                                std::string& openers) {
    std::string closers;
    openers.clear();
    for (std::size_t start : open_runs(text, position)) {
        const std::string_view name = run_name(text, start);
        const std::size_t end = element_end(text, start, name);
        if (start < s && (end == npos || end > e)) continue;
        closers.insert(0, "</" + std::string(name) + ">");
        openers += start_tag(text, start);
    }
    return closers;
}

void split_runs(std::string& text) {
    const std::size_t s = find_at(text, kMarkRepS), e = find_at(text, kMarkRepE);
    if (s == npos || e == npos || e < s) return;
    std::string open_s, open_e;
    const std::string close_s = closers_and_openers(text, s, s, e, open_s);
    const std::string close_e = closers_and_openers(text, e, s, e, open_e);
    // The end first, so that the start's position holds.
    text.insert(e + kMarkRepE.size(), open_e);
    text.insert(e, close_e);
    text.insert(s + kMarkRepS.size(), open_s);
    text.insert(s, close_s);
}

// An enclosed character the marker stands in (inside its enc element, or
// between its glyph and the element) is taken whole: a range start moves in
// front of the glyph, a range end behind the element.
void take_enclosed_whole(std::string& text, std::string_view marker, bool start) {
    const std::size_t at = find_at(text, marker);
    if (at == npos) return;
    std::size_t enc = open_element(text, at, "enc");
    if (enc == npos && text_at(text, at + marker.size(), "<enc>")) enc = at + marker.size();
    if (enc == npos) return;
    if (start) {
        // The glyph is the character in front of the element (the marker may
        // stand between them); a tag there leaves the marker where it is.
        const std::size_t glyph_end = enc == at + marker.size() ? at : enc;
        if (glyph_end == 0 || text[glyph_end - 1] == '>') return;
        std::size_t glyph = glyph_end - 1;
        while (glyph > 0 && (static_cast<unsigned char>(text[glyph]) & 0xC0) == 0x80)
            --glyph;
        move_marker(text, at, marker, glyph);
    } else {
        const std::size_t close = find_at(text, "</enc>", enc);
        if (close != npos) move_marker(text, at, marker, close + 6);
    }
}

bool inside_table(std::string_view text, std::size_t position) {
    return open_element(text, position, "table") != npos;
}

}  // namespace

void SplitInlineElementsAtRange(std::string& marked) {
    const std::size_t s = find_at(marked, kMarkRepS), e = find_at(marked, kMarkRepE);
    if (s == npos || e == npos || e < s) return;
    take_enclosed_whole(marked, kMarkRepS, true);
    take_enclosed_whole(marked, kMarkRepE, false);
    split_runs(marked);
}

int RangeEndInTable(std::string_view marked) {
    const std::size_t s = find_at(marked, kMarkRepS), e = find_at(marked, kMarkRepE);
    return (s != npos && inside_table(marked, s)) || (e != npos && inside_table(marked, e)) ? 1 : 0;
}

int DropEmptiedElements(std::string& doc) {
    int removed = 0;
    for (bool again = true; again;) {
        again = false;
        for (std::string_view name : {"jidori", "kakomi", "enc"}) {
            const std::string open = "<" + std::string(name);
            const std::string close = "</" + std::string(name) + ">";
            for (std::size_t at = find_at(doc, open); at != npos; at = find_at(doc, open, at + 1)) {
                if (!start_tag_at(doc, at, name)) continue;
                const std::size_t gt = find_at(doc, ">", at);
                if (gt == npos) break;
                std::size_t inner = gt + 1;
                const bool caret = text_at(doc, inner, kMarkCaret);
                if (caret) inner += kMarkCaret.size();
                if (!text_at(doc, inner, close)) continue;
                doc.replace(at, inner + close.size() - at, caret ? std::string(kMarkCaret) : std::string());
                ++removed;
                again = true;
            }
        }
    }
    return removed;
}
