/*
 * Puts a style on a range of marked text or takes it off, working on three strings: the text
 * before, the range and the text after. Both ways first find which run is open at each end of the
 * range, because later steps cut markers out of those strings. The range then loses its own
 * markers, the two seams are settled by adding, dropping or moving markers, and assemble_toggle
 * joins the pieces round one caret. The entry points hand over the result only once it is
 * complete.
 */
#include "main/editengine/style_toggle.h"

#include <new>

#include "main/editengine/edit_context.h"
#include "main/editengine/marked_text.h"
#include "main/editengine/paragraph_runs.h"
#include "main/editengine/style_context.h"

namespace {

// The name is only a prefix, so a blank or a slash must follow: <ul-s matches the bare marker and
// one with a frame kind, but not a longer tag name that begins alike.
bool start_marker_at(std::string_view text, std::size_t at, const style_pair& pair) {
    if (!text_at(text, at, pair.name)) return false;
    const std::size_t next = at + pair.name.size();
    return next < text.size() && (text[next] == ' ' || text[next] == '/');
}

// The last start marker of the pair in the text, npos when none.
std::size_t last_start_marker(std::string_view text, const style_pair& pair) {
    for (std::size_t at = find_last(text, pair.name); at != npos; at = find_last_before(text, at, pair.name))
        if (start_marker_at(text, at, pair)) return at;
    return npos;
}

std::size_t first_start_marker(std::string_view text, const style_pair& pair, std::size_t from = 0) {
    for (std::size_t at = find_at(text, pair.name, from); at != npos; at = find_at(text, pair.name, at + 1))
        if (start_marker_at(text, at, pair)) return at;
    return npos;
}

std::string_view marker_tag_at(std::string_view text, std::size_t at) {
    const std::size_t gt = find_at(text, ">", at);
    return gt == npos ? text.substr(at) : text.substr(at, gt + 1 - at);
}

// The run open at the end of the range: the range's own last marker decides,
// else the run open at its start goes on.
std::string open_behind(std::string_view range, const style_pair& pair, const std::string& open_at_start) {
    // When the end marker comes last the run is closed, even if it was open at the start;
    // open_at_start counts only for a range without markers of the pair.
    const std::size_t s = last_start_marker(range, pair);
    const std::size_t e = find_last(range, pair.end);
    if (s != npos && (e == npos || e < s)) return std::string(marker_tag_at(range, s));
    if (e != npos) return {};
    return open_at_start;
}

bool has_paragraph_end(std::string_view text) {
    return holds(text, "</p>") || holds(text, "</para>");
}

// The first paragraph end of a text, npos when none.
std::size_t first_paragraph_end(std::string_view text) {
    return FindFirstOfTwo(text, "</p>", "</para>");
}

// Empty runs of the pair that the paragraph wrapping left (a start marker
// with nothing but tags before the next end marker) go.
void drop_empty_runs(std::string& body, const style_pair& pair) {
    for (std::size_t s = find_at(body, pair.start); s != npos;) {
        const std::size_t e = find_at(body, pair.end, s + pair.start.size());
        if (e == npos) break;
        if (tags_only(std::string_view(body).substr(s + pair.start.size(), e - s - pair.start.size()))) {
            // The end marker goes first, since erasing it leaves the offset s valid.
            body.erase(e, pair.end.size());
            body.erase(s, pair.start.size());
            s = find_at(body, pair.start, s);
        } else {
            s = find_at(body, pair.start, s + 1);
        }
    }
}

}  // namespace

void assemble_toggle(std::string_view before, std::string_view body, std::string_view reopen,
                     std::string_view after, const caret_rule& caret, std::string& result) {
    result.clear();
    result.reserve(before.size() + body.size() + reopen.size() + after.size() + kMarkCaret.size());
    result.append(before).append(body);
    if (caret.behind_tab) {
        const std::size_t tab = find_at(after, "<tab />");
        const std::size_t end = first_paragraph_end(after);
        // The text up to the tab belongs to the reopened run, so here the reopen marker precedes
        // it: with a, tab, b behind the range, the caret lands between tab and b. The 7 is the
        // length of the tab tag.
        if (tab != npos && (end == npos || tab < end)) {
            result.append(reopen).append(after.substr(0, tab + 7)).append(kMarkCaret).append(after.substr(tab + 7));
            return;
        }
    }
    result.append(kMarkCaret).append(reopen).append(after);
}

// The name is the start marker up to its first blank, so all underline kinds share one name while
// their start texts differ; apply_style_run compares those texts to tell the kinds apart.
style_pair make_style_pair(std::string_view start, std::string_view end) {
    style_pair pair{std::string(start), std::string(end), {}};
    const std::size_t blank = start.find(' ');
    pair.name = std::string(start.substr(0, blank));
    return pair;
}

// A blank between two tags already counts as text and gives false, as does a tag without its
// closing bracket.
bool tags_only(std::string_view part) {
    for (std::size_t at = 0; at < part.size();) {
        if (part[at] != '<') return false;
        const std::size_t gt = part.find('>', at);
        if (gt == npos) return false;
        at = gt + 1;
    }
    return true;
}

// Comparing the last start with the last end is enough because runs of one pair do not nest.
// Callers also use the length of the returned marker to erase it.
std::string open_style_marker(std::string_view text, const style_pair& pair) {
    const std::size_t s = last_start_marker(text, pair);
    if (s == npos) return {};
    const std::size_t e = find_last(text, pair.end);
    if (e != npos && e > s) return {};
    return std::string(marker_tag_at(text, s));
}

std::string strip_style_markers(std::string_view text, const style_pair& pair) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t s = first_start_marker(text, pair, at);
        const std::size_t e = find_at(text, pair.end, at);
        // npos is the largest value, so min yields it only when both searches fail.
        const std::size_t next = std::min(s, e);
        if (next == npos) {
            out.append(text.substr(at));
            break;
        }
        out.append(text.substr(at, next - at));
        at = next == e ? e + pair.end.size() : next + marker_tag_at(text, next).size();
    }
    return out;
}

void apply_style_run(std::string& before, std::string_view range, std::string& after, const style_pair& pair,
                     const caret_rule& caret, std::string& result) {
    // Both states are taken now, since before may lose a marker below. open1 keeps the old kind
    // even when open0 is cleared, so a thin underline begun right at a range without markers still
    // goes on behind it.
    std::string open0 = open_style_marker(before, pair);
    const std::string open1 = open_behind(range, pair, open0);
    if (!open0.empty() && open0 != pair.start) {
        // A run of another kind that opens right at the range holds nothing.
        const std::size_t at = last_start_marker(before, pair);
        if (tags_only(std::string_view(before).substr(at + open0.size()))) {
            before.erase(at, open0.size());
            open0.clear();
        }
    }
    const std::string text = strip_style_markers(range, pair);
    std::string body = has_paragraph_end(text) ? SplitRunByParagraphs(pair.end, text, pair.start)
                                               : pair.start + text + pair.end;
    // For an empty range the body is just the marker pair, which this step would erase.
    if (!text.empty()) drop_empty_runs(body, pair);

    // The front: a run of the pair goes on, one of another kind is closed,
    // and a run that ends right at the range start is joined.
    if (!open0.empty()) {
        // With a bold run over abcdef and cd as the range, the body loses its start marker here
        // and its end marker at the back, so one run still covers all six letters.
        if (open0 == pair.start && body.starts_with(pair.start)) {
            body.erase(0, pair.start.size());
        } else {
            body.insert(0, pair.end);
        }
    } else if (body.starts_with(pair.start) && before.ends_with(pair.end)) {
        // Searched again because the cut above may have shortened before. Only a neighbour of
        // exactly the same kind is joined; a thin run next to a plain underline keeps its own end
        // marker.
        const std::size_t s = last_start_marker(before, pair);
        if (s != npos && marker_tag_at(before, s) == pair.start) {
            before.resize(before.size() - pair.end.size());
            body.erase(0, pair.start.size());
        }
    }

    // The back: a run open behind the range goes on in the same kind, is
    // reopened in its own kind behind the caret, or ends where only tags
    // stood before its end marker.
    std::string reopen;
    if (!open1.empty()) {
        if (open1 == pair.start && body.ends_with(pair.end)) {
            body.resize(body.size() - pair.end.size());
        } else {
            const std::size_t e = find_at(after, pair.end);
            if (e != npos && tags_only(std::string_view(after).substr(0, e))) {
                after.erase(e, pair.end.size());
            } else {
                reopen = open1;
            }
        }
    } else if (body.ends_with(pair.end) && after.starts_with("</enc>")) {
        // A range that ends at the end of an enclosed character closes its
        // run behind the element.
        body.insert(body.size() - pair.end.size(), "</enc>");
        // Six is the length of the closing enc tag, which now stands in the body and must not
        // appear twice.
        after.erase(0, 6);
    } else if (body.ends_with(pair.end) && after.starts_with(pair.start)) {
        // The body's end marker and the start marker behind it cancel out, so two touching runs of
        // one kind become one.
        body.resize(body.size() - pair.end.size());
        after.erase(0, pair.start.size());
    }
    assemble_toggle(before, body, reopen, after, caret, result);
}

// Must see the range with its markers still in. With S and E as the markers, before aSb, range c
// and after dE give prefix E and reopen S, hence aSbEc, the caret, then SdE. With before aS and
// after E both markers are cut and only ac remains.
run_edges cut_run_edges(std::string& before, std::string_view range, std::string& after, const style_pair& pair) {
    const std::string open0 = open_style_marker(before, pair);
    const std::string open1 = open_behind(range, pair, open0);
    run_edges edges;
    if (!open0.empty()) {
        const std::size_t at = last_start_marker(before, pair);
        if (tags_only(std::string_view(before).substr(at + open0.size()))) {
            before.erase(at, open0.size());
        } else {
            edges.prefix = pair.end;
        }
    }
    if (!open1.empty()) {
        const std::size_t e = find_at(after, pair.end);
        if (e != npos && tags_only(std::string_view(after).substr(0, e))) {
            after.erase(e, pair.end.size());
        } else {
            edges.reopen = open1;
        }
    }
    return edges;
}

void remove_style_run(std::string& before, std::string_view range, std::string& after, const style_pair& pair,
                      const caret_rule& caret, std::string& result) {
    const run_edges edges = cut_run_edges(before, range, after, pair);
    assemble_toggle(before, edges.prefix + strip_style_markers(range, pair), edges.reopen, after, caret, result);
}

int upd_TextStyle(std::string_view start, std::string& after, std::string& result, std::string& before,
                  std::string& range, std::string_view end, std::string& msg, int apply, int select_all,
                  const caret_rule& caret) {
    // The caret rule is not passed on, so Select All puts the caret directly behind the range's
    // new text.
    if (select_all == 1) return style_tag_filter_selectAll(result, before, range, after, start, end, msg, apply);
    try {
        const style_pair pair = make_style_pair(start, end);
        // The rewrite goes into a local string, so when memory runs out result still holds its
        // former text, although before and after may already have been edited.
        std::string out;
        if (apply == 1) {
            apply_style_run(before, range, after, pair, caret, out);
        } else {
            remove_style_run(before, range, after, pair, caret, out);
        }
        result = std::move(out);
        return 0;
    } catch (const std::bad_alloc&) {
        msg = "Insufficient memory to process(upd_TextStyle)";
        return -1;
    }
}

int style_tag_filter_selectAll(std::string& result, std::string& before, std::string& range, std::string& after,
                               std::string_view start, std::string_view end, std::string& msg, int apply) {
    try {
        const style_pair pair = make_style_pair(start, end);
        std::string out;
        if (apply == 1) {
            apply_style_run(before, range, after, pair, {}, out);
        } else {
            remove_style_run(before, range, after, pair, {}, out);
        }
        result = std::move(out);
        return 0;
    } catch (const std::bad_alloc&) {
        msg = "Insufficient memory to process(style_tag_filter_selectAll)";
        return -1;
    }
}
