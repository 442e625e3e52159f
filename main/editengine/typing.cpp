#include "main/editengine/typing.h"

#include <algorithm>
#include <new>
#include <vector>

#include "main/compose/caret_stops.h"
#include "main/document/records/doc_limits.h"
#include "main/editengine/edit_entry.h"
#include "main/editengine/marked_text.h"
#include "main/editengine/marking.h"
#include "main/editengine/marker_normalise.h"
#include "main/editengine/markup_split.h"
#include "main/editengine/markup_tags.h"
#include "main/editengine/range_extenders.h"
#include "main/editengine/style_context.h"
#include "main/editengine/typing_format.h"

namespace {

// Step 2: range ends moved out of an enclosed character, a range start out
// of a paragraph end, and a range start before an enclosed character's
// "<enc>" behind it.
// In a window (a frame's text standing for the whole document) false when
// the enclosed character's end lies outside it.
bool normalise_typing_markers(std::string& doc, bool window) {
    replace_every(doc, "<rep-e /><bold-e /></enc>", "<bold-e /></enc><rep-e />");
    replace_every(doc, "<rep-e /></enc>", "</enc><rep-e />");
    replace_every(doc, "<rep-s /></p>", "</p><rep-s />");
    const std::size_t p = find_at(doc, "<rep-s /><enc>");
    if (p != npos && p > 0) {
        const std::size_t close = find_at(doc, "</enc>", p);
        if (close == npos && window) return false;
        if (close != npos) move_marker(doc, p, kMarkRepS, close + 6);
    }
    return true;
}

// The split tags with an anchored figure or object of the reopened start tag
// emptied, so that the anchored part stays with the first half.
std::string split_keeping_anchors(std::string split) {
    for (std::string_view attr : {"anchored-fig=\"", "anchored-mobj=\""}) {
        const std::size_t at = find_last(split, attr);
        if (at == npos) continue;
        split.resize(at + attr.size());
        split += "\">";
    }
    return split;
}

// Step 13: the last font tag before the caret names the font of the text
// after it; a tag with nothing but a paragraph mark behind it goes (the typed
// text brings its own).
std::string take_font_context(std::string& before) {
    const std::size_t f = find_last(before, "<font");
    if (f == npos) return {};
    const std::size_t gt = find_at(before, ">", f);
    if (gt == npos) return {};
    const std::string_view tag = std::string_view(before).substr(f, gt + 1 - f);
    std::string name;
    const std::size_t n = tag.find(" name=\"");
    if (n != npos) {
        const std::size_t close = tag.find('"', n + 7);
        if (close != npos) name = std::string(tag.substr(n + 7, close - n - 7));
    }
    const std::string_view rest = std::string_view(before).substr(gt + 1);
    if (tag.ends_with("/>") && (rest.empty() || rest == kMarkPend)) before.erase(f, gt + 1 - f);
    return name;
}

// The break requests of the column-break and page-break commands on the
// split tags (a break between paragraphs) or on the frame end behind the
// caret (a break after the frame).
void apply_break_requests(std::string& split, std::string& after, const worksheet_view_state& view) {
    auto apply = [&](int32_t request, std::string_view brk) {
        if (request == BREAK_REQUEST_PARAGRAPH) {
            replace_every(split, "</p>", "</p>" + std::string(brk));
        } else if (request == BREAK_REQUEST_FRAME) {
            const std::size_t end = find_at(after, "</frame>");
            if (end != npos) after.insert(end + 8, brk);
        }
    };
    apply(view.page_break_request, "<pgbreak />");
    apply(view.column_break_request, "<cbreak />");
    replace_every(after, "</frame><pgbreak /><cbreak />", "</frame><pgbreak />");
    replace_every(after, "</frame><cbreak /><pgbreak />", "</frame><pgbreak />");
}

// The typed text of several lines (the view's burst of characters and
// Enter): each line styled on its own so that the runs stay inside their
// paragraphs, and every line end split as the Enter key splits: the runs
// open at the caret closed before the split tags and opened again behind
// them, then the typing font.
int format_lines(std::string& before, std::string& text, const std::string& split, bool in_para,
                 fcmini_edit_ctx& ctx, const fcmini_ctx& segs, std::string_view font_name) {
    const std::string open = style_context_at_caret(before).open_markers;
    const std::string close = close_trailing_styles(open);
    std::vector<std::string> lines;
    for (std::size_t from = 0;;) {
        const std::size_t lf = text.find('\n', from);
        lines.push_back(text.substr(from, lf == npos ? npos : lf - from));
        if (lf == npos) break;
        from = lf + 1;
    }
    std::string prefix, suffix;
    font_tags_around(lines.back(), prefix, suffix, font_name, ctx, segs);
    const std::string font =
        format_font_tag(typed_text_is_japanese(lines.back()) ? ctx.jfont_name : ctx.lfont_name, ctx.font_size,
                        ctx.font_color);
    std::string out;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        std::string line = lines[k];
        style_typed_text(before, line, ctx, segs, k == 0);
        if (k == 0) {
            if (!line.empty()) out += prefix;
        } else {
            out += close;
            out += k == 1 && lines[0].empty() && !in_para ? split_keeping_anchors(split) : split;
            out += open;
            // A burst that ends with Enter leaves the caret before the text
            // behind it, which keeps its own font (the suffix).
            if (!line.empty() || k + 1 < lines.size()) out += font;
        }
        out += line;
    }
    text = out + suffix;
    return 0;
}

std::string without_style_markers(std::string text) {
    for (std::string_view style : {"bold", "italic", "ul", "superscript", "subscript"}) {
        for (std::string_view side : {"-s", "-e"}) {
            const std::string open = "<" + std::string(style) + std::string(side);
            for (std::size_t at = find_at(text, open); at != npos; at = find_at(text, open, at)) {
                const std::size_t gt = find_at(text, ">", at);
                if (gt == npos) break;
                text.erase(at, gt + 1 - at);
            }
        }
    }
    return text;
}

// The answer of the typing body run over a window whose text cannot stand
// for the whole document's: a search it makes would reach beyond it.
constexpr int kTypingWindowFails = 2;

// Whether a marker stands before a table's markup, which the table placing
// reads up to the table's end.
bool marker_before_table(std::string_view doc, std::string_view marker) {
    const std::size_t m = find_at(doc, marker);
    return m != npos && (text_at(doc, m + marker.size(), "<tgroup ") || text_at(doc, m + marker.size(), "<table"));
}

// Whether the range end stands behind a border box's start tag whose end
// is not in the text.
bool range_end_in_open_box(std::string_view doc) {
    const std::size_t e = find_at(doc, kMarkRepE);
    if (e == npos) return false;
    const std::size_t lt = find_last_before(doc, e, "<");
    return lt != npos && text_at(doc, lt, "<kakomi ") && find_at(doc, "</kakomi>", e) == npos;
}

// caret_paragraph_unclosed over a window as over the whole document, -1
// when the window cannot tell: a paragraph start tag with attributes that
// only the text before the window could hold, or no paragraph end behind the
// caret in the window. (The text before the window holds every paragraph's
// end tag behind its start tag.)
int window_caret_paragraph_unclosed(std::string_view result) {
    const std::size_t c = find_at(result, kMarkCaret);
    if (c == npos) return 0;
    const std::size_t open = find_last_before(result, c, "<p ");
    const std::size_t close = find_last_before(result, c, "</p>");
    if (open == npos) return close != npos ? 0 : -1;
    if (close != npos && close > open) return 0;
    const std::size_t next_close = find_at(result, "</p>", c);
    if (next_close == npos) return -1;
    const std::size_t next_open = find_at(result, "<p ", c);
    return next_open != npos && next_open < next_close ? 1 : 0;
}

// What a window knows of the text before it.
struct typing_window {
    // Whether it holds a paragraph start tag with attributes: <p …>, <para …>.
    bool p_opens_before = false, para_opens_before = false;
};

// The typing body. Over a window (a frame's text standing for the whole
// document) every search that could reach beyond the frame is checked
// first: kTypingWindowFails when one would.
int typing_body(std::string& out, std::string& doc, fcmini_edit_ctx& ctx, const edit_env& env,
                const typing_window* frame_window) {
    const bool window = frame_window != nullptr;
    const fcmini_ctx& segs = env.segs;
    // Step 2 to 5: the markers made ready.
    if (!normalise_typing_markers(doc, window)) return kTypingWindowFails;
    if (ctx.box_unwrap) {
        unwrap_border_box(doc);
    } else if (ctx.text.empty()) {
        const std::size_t s = find_at(doc, kMarkRepS);
        if (s != npos && text_at(doc, s + kMarkRepS.size(), "<kakomi") &&
            ((box_rule_at(segs, segs.caret_rec.seg) && ctx.end_side == 2) ||
             (box_rule_at(segs, segs.anchor_rec.seg) && ctx.start_side == 1) || ctx.box_selected))
            remark_box_content(doc);
    }
    if (window && (marker_before_table(doc, kMarkRepS) || marker_before_table(doc, kMarkRepE) ||
                   range_end_in_open_box(doc)))
        return kTypingWindowFails;
    place_marker_at_table(doc, kMarkRepS);
    place_marker_at_table(doc, kMarkRepE);
    ExtendRepRangeOverKakomi(doc);

    const std::size_t s = find_at(doc, kMarkRepS);
    if (s == npos && window) return kTypingWindowFails;
    if (s == npos) {
        // Nothing was marked: the document as it was, without the marks of
        // the restoring that are no document markup.
        remove_each(doc, {kMarkPend, kMarkIns});
        out = std::move(doc);
        return 0;
    }
    // Step 8: the split, with every earlier caret gone.
    remove_every(doc, kMarkCaret);
    range_split split_doc;
    split_at_range(doc, split_doc);
    std::string& before = split_doc.before;
    std::string& selected = split_doc.range;
    std::string& after = split_doc.after;

    // Step 9: a range that takes in a paragraph end joins the next paragraph.
    if (selected.ends_with(kMarkPend) && (after.starts_with("</p><p ") || after.starts_with("</p><p>"))) {
        const std::size_t gt = after.find('>', 4);
        if (gt != npos) after.erase(0, gt + 1);
    }
    // Step 10: the markup of the replaced range that must survive. The style
    // runs the range closes are closed at the seam and those it opens opened
    // again behind it, and the text after it keeps its font.
    std::string kept;
    bool structure_kept = false;
    const style_seam_markers seam = style_seam(before, selected);
    if (!selected.empty()) {
        std::string structure;
        if (selected.front() == '<' && keep_structure_tags(selected, structure)) {
            if (structure.ends_with("</p>")) structure.resize(structure.size() - 4);
            kept = std::move(structure);
            structure_kept = true;
        } else {
            kept = collect_open_tags(selected);
            for (std::string_view box : {"<kakomi", "</kakomi>", "<jidori ", "</jidori>"})
                if (holds(kept, box)) kept.clear();
        }
        if (holds(selected, "<font name=")) PrefixFontTag(seam_context(before, selected), after, ctx);
    }

    std::string result;
    if (ctx.text.empty()) {
        // Step 11: the range goes.
        mark_last_frame_updated(before);
        result = structure_kept ? before + seam.closed + kept + seam.opened + std::string(kMarkCaret) + after
                                : before + kept + std::string(kMarkCaret) + after;
    } else {
        // Step 12 and 13: the text and its format.
        const bool enter = ctx.text == "\r" || ctx.text == "\n" || ctx.text == "\r\n";
        const bool in_para = ctx.start_in_para != 0;
        // The paragraph the caret stands in and the font in force there
        // are looked for back from the caret.
        if (window && find_last(before, "<font") == npos) return kTypingWindowFails;
        std::string split;
        if (window && find_last(before, in_para ? "<para " : "<p ") == npos) {
            // The last paragraph start tag with attributes stands before
            // the window, or nowhere; the window's own plain start tag
            // then gives the split tags a start tag without them.
            if (!holds(before, in_para ? "<para>" : "<p>")) return kTypingWindowFails;
            const bool opens = in_para ? frame_window->para_opens_before : frame_window->p_opens_before;
            split = !opens ? "\n" : in_para ? "</para><para >" : "</p><p >";
        } else {
            split = make_split_tags(before, in_para ? "para" : "p");
        }
        std::string text = ctx.text;
        remove_every(text, "\r");
        const std::string font_name = take_font_context(before);
        if (!enter) {
            if (text.find('\n') == npos) {
                // The restoring tag a previous keystroke wrote behind the
                // caret still stands there.
                if (wrap_typing_format(before, text, ctx, segs, font_name, !after.starts_with("<font ")) != 0)
                    return -1;
            } else if (format_lines(before, text, split, in_para, ctx, segs, font_name) != 0) {
                return -1;
            }
        }
        // Step 14: the caret's frame is flagged as changed.
        if (env.view.skip_update_flag) {
            env.view.skip_update_flag = 0;
        } else {
            mark_last_frame_updated(before);
        }
        // Step 15: the result.
        if (enter) {
            // The runs open at the caret close before the split; those open
            // behind the range open the new paragraph.
            const std::string open_before = style_context_at_caret(before).open_markers;
            const std::size_t frame = find_last(before, "<frame");
            std::string to_rest(frame == npos ? std::string_view(before) : std::string_view(before).substr(frame));
            to_rest += selected;
            const std::string open_after = style_context_at_caret(to_rest).open_markers;
            std::string brk = in_para ? split : split_keeping_anchors(split);
            apply_break_requests(brk, after, env.view);
            std::string font;
            fill_typing_format(font, ctx, segs, 2);
            result = before + close_trailing_styles(open_before) + brk + without_style_markers(kept) + open_after +
                     font + std::string(kMarkCaret) + after;
        } else {
            const std::size_t lt = find_last(before, "<");
            if (text.starts_with("<mobj ") && lt != npos && text_at(before, lt + 1, "cpos ")) {
                DropCposMarkersNearCaret(before, before, 1);
                DropCposMarkersNearCaret(after, after, 0);
            }
            result = before + text + seam.closed + seam.opened + std::string(kMarkCaret) + after;
        }
    }
    const int unclosed = window ? window_caret_paragraph_unclosed(result) : caret_paragraph_unclosed(result);
    if (unclosed < 0) return kTypingWindowFails;
    if (unclosed) {
        const std::size_t c = find_at(result, kMarkCaret);
        result.insert(c + kMarkCaret.size(), "</p>");
    }
    // Step 16: the marks of the edit go.
    remove_each(result, {kMarkPend, kMarkRepS, kMarkRepE});
    if (holds(result, "<enc>")) {
        remove_every(result, "<enc></enc>");
        remove_every(result, "<enc><bold-s /></enc>");
        remove_every(result, "<enc></enc>");
    }
    merge_style_runs(result, ctx);
    out = std::move(result);
    return 0;
}

// Whether the text holds a range marker.
bool holds_range_marker(std::string_view text) {
    return holds(text, kMarkPend) || holds(text, kMarkRepS) || holds(text, kMarkRepE);
}

// What the typing body leaves of a piece it does not type in, as its last
// steps leave the text outside the range: no caret, no marks of the
// restoring, no emptied enclosed character. Made once per piece.
const std::string& typed_clean_of(restored_frame_piece& piece) {
    if (!piece.typed_clean_made) {
        std::string t = piece.restored;
        remove_every(t, kMarkCaret);
        remove_each(t, {kMarkPend, kMarkRepS, kMarkRepE});
        if (holds(t, "<enc>")) {
            remove_every(t, "<enc></enc>");
            remove_every(t, "<enc><bold-s /></enc>");
            remove_every(t, "<enc></enc>");
        }
        piece.typed_clean = std::move(t);
        piece.typed_opens = (holds(piece.restored, "<p ") ? 1 : 0) | (holds(piece.restored, "<para ") ? 2 : 0);
        piece.typed_plain = !holds_range_marker(piece.typed_clean) && EscapesNothingBeforeATag(piece.typed_clean);
        piece.typed_clean_made = true;
    }
    return piece.typed_clean;
}

// Where the typed bytes stand in the text the window typing gives (the
// pieces before first, the typed bytes, the pieces behind last), and
// whether everything around them is plain (restored_frames.h).
typed_span typed_span_of(const std::vector<restored_frame_piece>& pieces, std::size_t first, std::size_t last,
                         std::string_view typed, std::size_t total) {
    typed_span span;
    for (std::size_t k = 0; k < first; ++k) span.front += pieces[k].typed_clean.size();
    span.back = total - span.front - typed.size();
    // Each part in the order of the text, and whether a tag follows it.
    const auto part = [&](std::size_t i) -> std::string_view {
        if (i < first) return pieces[i].typed_clean;
        if (i == first) return typed;
        return pieces[i - first + last].typed_clean;
    };
    const std::size_t parts = first + 1 + (pieces.size() - last - 1);
    for (std::size_t i = 0; i < parts; ++i) {
        if (i != first && !pieces[i < first ? i : i - first + last].typed_plain) return span;
        if (i + 1 < parts && !part(i + 1).starts_with('<')) return span;
    }
    if (holds_range_marker(typed)) return span;
    span.plain = true;
    span.front_pieces.reserve(first);
    for (std::size_t k = 0; k < first; ++k) span.front_pieces.emplace_back(pieces[k].id, pieces[k].typed_clean.size());
    span.back_pieces.reserve(pieces.size() - last - 1);
    for (std::size_t k = last + 1; k < pieces.size(); ++k)
        span.back_pieces.emplace_back(pieces[k].id, pieces[k].typed_clean.size());
    return span;
}

// Typing over the frames the context names alone, the others taken from
// the restored frames as the typing body leaves them: 0 with the whole
// document in out (the whole body's text, byte for byte), 1 when the frame
// cannot stand for the document (the caller types over the whole).
int type_in_window(std::string_view internal, std::string& out, fcmini_edit_ctx& ctx, const edit_env& env) {
    // Deleting, border boxes, objects, styles switched on, break requests:
    // these edits read or rewrite beyond the frame.
    if (ctx.text.empty() || ctx.box_unwrap || ctx.box_selected || ctx.text.find('<') != std::string::npos)
        return 1;
    if (ctx.bold_state == 1 || ctx.italic_state == 1 || ctx.superscript_state == 1 || ctx.subscript_state == 1 ||
        ctx.underline_state == 1)
        return 1;
    if (env.view.page_break_request != 0 || env.view.column_break_request != 0) return 1;
    restored_frames& cache = *env.restored;
    marked_pieces marked;
    std::string msg;
    if (mark_pieces(ctx, internal, cache, marked, msg) != 0 || marked.marked.empty()) return 1;
    std::vector<restored_frame_piece>& pieces = cache.pieces;
    const std::size_t first = marked.marked.front().first, last = marked.marked.back().first;
    // A range marker of the document's own outside the frames would be
    // found before the edit's.
    for (std::size_t k = 0; k < pieces.size(); ++k)
        if ((k < first || k > last) && pieces[k].holds_markers) return 1;
    std::string window;
    std::size_t size = 0;
    for (std::size_t k = first; k <= last; ++k) size += pieces[k].restored.size();
    for (const auto& m : marked.marked) size += m.second.size();
    window.reserve(size);
    for (std::size_t k = first, next = 0; k <= last; ++k) {
        if (next < marked.marked.size() && marked.marked[next].first == k)
            window += marked.marked[next++].second;
        else
            window += pieces[k].restored;
    }
    // The marker normalisation works on the frames from the first marker's
    // start tag to the last marker's frame end, which must be the window's.
    std::size_t s = npos, e = npos;
    if (find_marker_pair(window, kMarkRepS, kMarkRepE, s, e) == 0 || !window.starts_with("<frame ")) return 1;
    const std::size_t last_marker = s == npos ? e : e == npos ? s : std::max(s, e);
    if (find_at(window, "</frame>", last_marker) == npos) return 1;
    normalise_markers(&ctx, &env.segs, window);

    std::size_t total = 0;
    typing_window known;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        if (k >= first && k <= last) continue;
        total += typed_clean_of(pieces[k]).size();
        if (k < first) {
            known.p_opens_before = known.p_opens_before || (pieces[k].typed_opens & 1) != 0;
            known.para_opens_before = known.para_opens_before || (pieces[k].typed_opens & 2) != 0;
        }
    }
    std::string typed;
    if (typing_body(typed, window, ctx, env, &known) != 0) return 1;
    total += typed.size();
    if (total >= kDocumentCapacity) return 1;
    out.clear();
    out.reserve(total);
    for (std::size_t k = 0; k < first; ++k) out += pieces[k].typed_clean;
    out += typed;
    for (std::size_t k = last + 1; k < pieces.size(); ++k) out += pieces[k].typed_clean;
    cache.last_typed = typed_span_of(pieces, first, last, typed, out.size());
    return 0;
}

}  // namespace

int upd_xml(std::string& out, std::string& msg, std::string& doc, std::size_t, fcmini_edit_ctx& ctx,
            const edit_env& env) {
    (void)msg;
    return typing_body(out, doc, ctx, env, nullptr);
}

int fcmini_update_text(const std::filesystem::path& mid, std::string_view internal, std::string& out,
                       fcmini_edit_ctx& ctx, const std::filesystem::path& fin, std::string& msg, const edit_env& env) {
    if (ctx.text.size() > kTypedTextLimit) {
        msg = kInputTooLong;
        return 1;
    }
    // With the document's restored frames and no dumps asked for, the
    // keystroke types over its frame alone; what the frame cannot stand for
    // is typed over the whole document, from the context and view state as
    // they were.
    if (env.restored) env.restored->last_typed = {};
    if (env.restored && mid.empty() && fin.empty()) {
        fcmini_edit_ctx window_ctx = ctx;
        const int32_t skip_update = env.view.skip_update_flag;
        std::string typed;
        int r = 1;
        try {
            r = type_in_window(internal, typed, window_ctx, env);
        } catch (const std::bad_alloc&) {
            env.restored->clear();
            r = 1;
        }
        if (r == 0) {
            ++env.restored->typed_in_frame;
            out = std::move(typed);
            ctx = std::move(window_ctx);
            return 0;
        }
        ++env.restored->typed_whole;
        env.view.skip_update_flag = skip_update;
    }
    return run_edit_entry(mid, internal, out, ctx, fin, msg, env,
                          [](std::string& marked, std::string& text, std::size_t capacity, fcmini_edit_ctx& c,
                             const edit_env& e, std::string& m) { return upd_xml(text, m, marked, capacity, c, e); });
}
