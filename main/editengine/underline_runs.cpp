/*
 * Finds, adds and removes underline markers by searching and rebuilding the markup strings in
 * place, without parsing a document tree. An edit enters through UpdateUnderline, which either
 * hands the range to the shared run functions of style_toggle.h or takes the Select All path. That
 * path strips the range and scans it tag by tag, with a small state that starts from the text
 * before the range and changes at each tag. The two functions that look at the end of a text work
 * apart from this and may shorten the string they are given.
 */
#include "main/editengine/underline_runs.h"

#include "main/editengine/marked_text.h"
#include "main/editengine/style_toggle.h"

namespace {

// The index is the kind code. The limits 4 and 5 in the two lookup functions below are written
// out, so they must change together with this list.
constexpr std::string_view kKindNames[] = {"thin", "double", "dotted", "dashed", "wavedash"};

// An empty start falls back to thin. GetUnderlineState relies on this and reads the real kind from
// the marker it gets back.
style_pair underline_pair(std::string_view start) {
    return make_style_pair(start.empty() ? std::string_view("<ul-s frame=\"thin\" />") : start, kUnderlineEnd);
}

// The kind name in a start marker's frame attribute, empty without one.
std::string_view marker_kind(std::string_view tag) {
    const std::size_t at = tag.find("frame=\"");
    if (at == std::string_view::npos) return {};
    // The 7 is the length of frame=" with its quote. In <ul-s frame="double" /> the attribute is
    // at 6 and the closing quote at 19, so 6 characters from 13 are taken.
    const std::size_t close = tag.find('"', at + 7);
    return close == std::string_view::npos ? std::string_view() : tag.substr(at + 7, close - at - 7);
}

// The state of the text before the range that the Select All wrapping
// starts from: inside a paragraph, inside a number or source run, in the
// icon font.
struct stretch_state {
    bool in_paragraph = false, in_run = false, icon = false;
};

// Compares only the last opener with the last closer and counts no nesting: <p>a</p><p>b has them
// at 8 and 4, so it ends open.
bool ends_open(std::string_view text, std::initializer_list<std::string_view> opens,
               std::initializer_list<std::string_view> closes) {
    std::size_t open = npos, close = npos;
    for (std::string_view o : opens) {
        const std::size_t at = find_last(text, o);
        if (at != npos && (open == npos || at > open)) open = at;
    }
    for (std::string_view c : closes) {
        const std::size_t at = find_last(text, c);
        if (at != npos && (close == npos || at > close)) close = at;
    }
    return open != npos && (close == npos || close < open);
}

bool icon_font(std::string_view tag) {
    return tag.find("name=\"Kelda icon\"") != std::string_view::npos;
}

stretch_state state_before(std::string_view before) {
    stretch_state st;
    // The blank or bracket after the name keeps tags such as <pgbreak /> from counting as a
    // paragraph start.
    st.in_paragraph = ends_open(before, {"<p ", "<p>", "<para ", "<para>"}, {"</p>", "</para>"});
    st.in_run = ends_open(before, {"<number-s ", "<source-s />"}, {"<number-e />", "<source-e />"});
    const std::size_t font = find_last(before, "<font ");
    // A font tag holds until the next one, so the last tag before the range decides.
    if (font != npos) st.icon = icon_font(before.substr(font, find_at(before, ">", font) - font));
    return st;
}

void update_state(stretch_state& st, std::string_view tag) {
    if (tag.starts_with("<p ") || tag.starts_with("<p>") || tag.starts_with("<para ") || tag.starts_with("<para>")) {
        st.in_paragraph = true;
    } else if (tag.starts_with("</p>") || tag.starts_with("</para>")) {
        st.in_paragraph = false;
    } else if (tag.starts_with("<number-s ") || tag.starts_with("<source-s />")) {
        st.in_run = true;
    } else if (tag.starts_with("<number-e />") || tag.starts_with("<source-e />")) {
        st.in_run = false;
    } else if (tag.starts_with("<font ")) {
        st.icon = icon_font(tag);
    }
}

// Every stretch of text in a paragraph wrapped in the pair; an enclosed
// character (its mark and its enc element) counts as text of the stretch.
std::string wrap_text_stretches(std::string_view text, std::string_view start, stretch_state st) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    std::string stretch;
    auto flush = [&] {
        if (stretch.empty()) return;
        if (st.in_paragraph && !st.in_run && !st.icon) {
            out.append(start).append(stretch).append(kUnderlineEnd);
        } else {
            out.append(stretch);
        }
        stretch.clear();
    };
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] != '<') {
            const std::size_t lt = find_at(text, "<", at);
            stretch.append(text.substr(at, lt == npos ? npos : lt - at));
            at = lt == npos ? text.size() : lt;
            continue;
        }
        // An enclosed character behind pending text is copied whole, so a<enc>b</enc>c stays one
        // stretch instead of being split at the tags.
        if (text_at(text, at, "<enc>") && !stretch.empty()) {
            const std::size_t close = find_at(text, "</enc>", at);
            if (close != npos) {
                stretch.append(text.substr(at, close + 6 - at));
                at = close + 6;
                continue;
            }
        }
        const std::size_t gt = find_at(text, ">", at);
        // A tag with no closing bracket takes the rest of the text, which also ends the loop.
        const std::string_view tag = text.substr(at, gt == npos ? npos : gt + 1 - at);
        // The flush must come before the state update, because the pending text belongs to the
        // state in force before this tag.
        flush();
        update_state(st, tag);
        out.append(tag);
        at += tag.size();
    }
    flush();
    return out;
}

}  // namespace

std::string underline_start_marker(int kind) {
    if (kind < 0 || kind > 4) return {};
    return "<ul-s frame=\"" + std::string(kKindNames[kind]) + "\" />";
}

int underline_kind_code(std::string_view name) {
    for (int k = 0; k < 5; ++k)
        if (name == kKindNames[k]) return k;
    return -1;
}

// A run of kind "none" gives -1 with open set to 1, so callers must test open and not the result
// alone.
int GetUnderlineState(int& open, std::string& kind_name, std::string& text, int& removed) {
    open = 0;
    removed = 0;
    kind_name.clear();
    const style_pair pair = underline_pair({});
    const std::string marker = open_style_marker(text, pair);
    if (marker.empty()) return -1;
    kind_name = std::string(marker_kind(marker));
    const int code = underline_kind_code(kind_name);
    if (code < 0 && kind_name != "none") return -1;
    open = 1;
    const std::size_t at = find_last(text, marker);
    const std::string_view rest = std::string_view(text).substr(at + marker.size());
    // True with nothing or exactly one tag behind the marker: <caret /> qualifies and stays in the
    // text, while a plain letter does not.
    const bool at_end = rest.empty() || (rest.front() == '<' && rest.find('>') == rest.size() - 1);
    if (at_end) {
        text.erase(at, marker.size());
        removed = 1;
    }
    return code;
}

int DropTrailingUnderlineStart(std::string& text) {
    const std::size_t at = find_last(text, "<ul-s frame=\"");
    if (at == npos || at == 0) return 0;
    const std::size_t gt = find_at(text, ">", at);
    // Stricter than GetUnderlineState: a tag behind the marker already keeps it.
    if (gt == npos || gt + 1 != text.size()) return 0;
    text.erase(at);
    return 1;
}

int UpdateUnderline(std::string& after, std::string_view start, std::string& range, std::string& result,
                    std::string& before, int state, int select_all) {
    if (select_all == 1) {
        UnderlineSelectAll(after, range, result, before, start, state);
        return 0;
    }
    const style_pair pair = underline_pair(start);
    // Any state other than 1 removes the underline.
    if (state == 1) {
        apply_style_run(before, range, after, pair, {}, result);
    } else {
        remove_style_run(before, range, after, pair, {}, result);
    }
    return 0;
}

void UnderlineSelectAll(std::string& after, std::string& range, std::string& result, std::string& before,
                        std::string_view start, int state) {
    const style_pair pair = underline_pair(start);
    // The cut runs are worked out from the range while it still has its markers, since the
    // stripped body no longer shows them.
    const run_edges edges = cut_run_edges(before, range, after, pair);
    std::string body = strip_style_markers(range, pair);
    if (state == 1) body = wrap_text_stretches(body, pair.start, state_before(before));
    assemble_toggle(before, edges.prefix + body, edges.reopen, after, {}, result);
}
