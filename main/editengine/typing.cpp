#include "main/editengine/typing.h"

#include <vector>

#include "main/compose/caret_stops.h"
#include "main/editengine/edit_entry.h"
#include "main/editengine/marked_text.h"
#include "main/editengine/marker_normalise.h"
#include "main/editengine/markup_split.h"
#include "main/editengine/range_extenders.h"
#include "main/editengine/style_context.h"
#include "main/editengine/typing_format.h"

namespace {

// Step 2: range ends moved out of an enclosed character, a range start out
// of a paragraph end, and a range start before an enclosed character's
// "<enc>" behind it.
void normalise_typing_markers(std::string& doc) {
    replace_every(doc, "<rep-e /><bold-e /></enc>", "<bold-e /></enc><rep-e />");
    replace_every(doc, "<rep-e /></enc>", "</enc><rep-e />");
    replace_every(doc, "<rep-s /></p>", "</p><rep-s />");
    const std::size_t p = find_at(doc, "<rep-s /><enc>");
    if (p != npos && p > 0) {
        const std::size_t close = find_at(doc, "</enc>", p);
        if (close != npos) move_marker(doc, p, kMarkRepS, close + 6);
    }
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

}  // namespace

int upd_xml(std::string& out, std::string& msg, std::string& doc, std::size_t, fcmini_edit_ctx& ctx,
            const edit_env& env) {
    (void)msg;
    const fcmini_ctx& segs = env.segs;
    // Step 2 to 5: the markers made ready.
    normalise_typing_markers(doc);
    if (ctx.box_unwrap) {
        unwrap_border_box(doc);
    } else if (ctx.text.empty()) {
        const std::size_t s = find_at(doc, kMarkRepS);
        if (s != npos && text_at(doc, s + kMarkRepS.size(), "<kakomi") &&
            ((box_rule_at(segs, segs.caret_rec.seg) && ctx.end_side == 2) ||
             (box_rule_at(segs, segs.anchor_rec.seg) && ctx.start_side == 1) || ctx.box_selected))
            remark_box_content(doc);
    }
    place_marker_at_table(doc, kMarkRepS);
    place_marker_at_table(doc, kMarkRepE);
    ExtendRepRangeOverKakomi(doc);

    const std::size_t s = find_at(doc, kMarkRepS);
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
        const std::string split = make_split_tags(before, in_para ? "para" : "p");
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
    if (caret_paragraph_unclosed(result)) {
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

int fcmini_update_text(const std::filesystem::path& mid, std::string_view internal, std::string& out,
                       fcmini_edit_ctx& ctx, const std::filesystem::path& fin, std::string& msg, const edit_env& env) {
    if (ctx.text.size() > kTypedTextLimit) {
        msg = kInputTooLong;
        return 1;
    }
    return run_edit_entry(mid, internal, out, ctx, fin, msg, env,
                          [](std::string& marked, std::string& text, std::size_t capacity, fcmini_edit_ctx& c,
                             const edit_env& e, std::string& m) { return upd_xml(text, m, marked, capacity, c, e); });
}
