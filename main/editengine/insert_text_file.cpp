#include "main/editengine/insert_text_file.h"

#include "main/editengine/edit_entry.h"
#include "main/editengine/insert_common.h"
#include "main/editengine/insert_ranges.h"
#include "main/editengine/marked_text.h"
#include "main/editengine/markup_split.h"
#include "main/editengine/typing_format.h"
#include "main/editengine/view_answers.h"

namespace {

// The tags that break a line into a new paragraph of the kind the caret
// stands in, and the start tag of that paragraph (step 9).
struct line_tags {
    std::string split, start;
};

line_tags paragraph_breaks(std::string_view flagged_head, std::string_view head, bool in_cell) {
    line_tags t;
    t.split = make_split_tags(flagged_head, in_cell ? "para" : "p");
    const std::string start = make_split_tags(head, "p");
    t.start = start.size() > 4 ? start.substr(4) : std::string("<p >");
    if (in_cell && t.split == "\n") {
        // No para start tag before the caret in its cell: a p break there
        // would cut through the cell, so the lines run on.
        t.split.clear();
    } else if (t.split == "\n") {
        t.split = "</p><p >";
        t.start = "<p >";
    } else if (in_cell) {
        // A cell whose text stands in no para element of its own has no
        // paragraph to break: its lines run on.
        const std::size_t open = find_last(flagged_head, "<para ");
        if (open == npos || holds(std::string_view(flagged_head).substr(open), "</para>")) t.split.clear();
    }
    return t;
}

}  // namespace

int upd_xml_text_file(std::string& m, fcmini_edit_ctx& ctx, std::string& out, std::string& msg,
                      const edit_env& env) {
    msg.clear();
    insert_split parts;
    bool start_moved = false;
    if (!prepare_insert(m, parts, start_moved, out)) return 0;
    std::string kept = collect_open_tags(parts.sel);
    remove_every(kept, "<enc></enc>");
    std::string head = parts.head;
    flag_insertion_frame(head);
    ctx.markers_reversed = holds(parts.sel, "<frame") ? 1 : 0;
    const std::string caret(kMarkCaret);
    std::string& rest = parts.rest;
    std::string result;
    if (ctx.paste_text.empty()) {
        result = head + kept + caret + rest;
    } else {
        const bool in_cell = env.view.caret_in_table_cell == 1;
        line_tags tags = paragraph_breaks(head, parts.head, in_cell);
        // Every line end closes the runs open at the insertion point with its
        // paragraph and opens them again in the next one.
        const std::string open = style_context_at_caret(head).open_markers;
        if (!tags.split.empty()) tags.split = close_trailing_styles(open) + tags.split + open;
        std::string text = ctx.paste_text;
        remove_every(text, "\r");
        std::string lead;
        if (text.starts_with('\n')) {
            text.erase(0, 1);
            lead = tags.split;
        }
        bool new_paragraphs = false;
        const int refuses = env.answers ? env.answers->caret_frame_check : 1;
        if (env.view.caret_at_table == 1 && refuses == 0) {
            replace_every(text, "\n", close_trailing_styles(open) + "</p><p>" + open);
            new_paragraphs = true;
        } else {
            replace_every(text, "\n", tags.split);
        }
        const std::string whole = head + lead + tags.start + text + "</p>" + kept + caret;
        if (ctx.range_at_table == 1 || new_paragraphs || start_moved) {
            result = whole + rest;
        } else {
            fill_typing_format(rest, ctx, env.segs, 1);
            const bool at_table_box = env.answers && env.answers->has_selection == 1 &&
                                      env.answers->first_index > 0 &&
                                      env.answers->first_index < env.segs.seg_count &&
                                      env.segs.segs[std::size_t(env.answers->first_index)].kind == FSEG_TABLE;
            result = at_table_box ? whole + rest : head + lead + text + kept + caret + rest;
        }
    }
    remove_every(result, kMarkPend);
    out = std::move(result);
    return 0;
}

int fcmini_update_text_file(fcmini_edit_ctx& ctx, std::string_view internal, std::string& out, std::string& msg,
                            const edit_env& env) {
    if (ctx.paste_text.size() > kPasteTextLimit) {
        msg = kInputTooLong;
        return 1;
    }
    return run_insert_entry({}, internal, out, ctx, {}, msg, env,
                            [](std::string& marked, std::string& text, std::size_t, fcmini_edit_ctx& c,
                               const edit_env& e, std::string& m) { return upd_xml_text_file(marked, c, text, m, e); });
}
