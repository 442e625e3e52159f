/*
 * Builds the document text with a picture in it, choosing between inline placement, a paragraph
 * beside a table and a paragraph split around the picture. The entry checks the file name and
 * sizes, then run_insert_entry marks the document and calls upd_xml_image, which splits it and
 * joins head, figure, caret and rest. The view's answers and range_at_table decide the placement,
 * and markers_reversed reports a selection that reaches into another frame.
 */
#include "main/editengine/insert_image.h"

#include "main/compose/layout_access.h"
#include "main/editengine/edit_entry.h"
#include "main/editengine/insert_common.h"
#include "main/editengine/insert_ranges.h"
#include "main/editengine/marked_text.h"
#include "main/editengine/markup_split.h"
#include "main/editengine/style_context.h"
#include "main/editengine/view_answers.h"

namespace {

bool safe_src(std::string_view src) {
    return is_bare_file_name(src) && src.find_first_of("\"<>&") == std::string_view::npos;
}

// A size as the command writes it: digits with one decimal point.
bool size_text(std::string_view text) {
    bool digit = false, point = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    // At least one digit is required, so an empty text and "." fail, while "12.5" passes; a sign
    // or a second point has failed above.
    return digit;
}

// Index 0 counts as no table, as does an index at or beyond seg_count, so the array is not read
// for either.
bool segment_is_table(const fcmini_ctx& segs, int i) {
    return i > 0 && i < segs.seg_count && segs.segs[std::size_t(i)].kind == FSEG_TABLE;
}

int upd_xml_image(std::string& m, std::string& out, fcmini_edit_ctx& ctx, std::string& msg, const edit_env& env) {
    msg.clear();
    if (!env.answers) return -1;
    const edit_view_answers& a = *env.answers;
    insert_split parts;
    bool start_moved = false;
    if (!prepare_insert(m, parts, start_moved, out)) return 0;
    // In display state 3 the frame is not flagged as changed, and the ordinary split below leaves
    // out the font element.
    const bool preview = env.view.display_state == 3;
    std::string head = parts.head;
    if (!preview) flag_insertion_frame(head);
    ctx.markers_reversed = holds(parts.sel, "<frame") ? 1 : 0;
    // Runs the selection opened and left open keep their start marker.
    if (parts.had_end) head += CollectOpenStyleTagsUtf8(parts.sel);
    const std::string font = last_font_element(head);
    const std::string start = paragraph_start_of(head);
    const std::string figure = make_figure_element(ctx.text, ctx.image_width, ctx.image_height);
    const std::string caret(kMarkCaret);
    std::string result;
    if (ctx.range_at_table == 1) {
        // No paragraph tags are added here, so the figure stays inside whatever element head
        // leaves open.
        result = head + figure + caret + font + parts.rest;
    } else if (segment_is_table(env.segs, a.first_index) || start_moved) {
        std::string piece = start + figure + "</p>";
        // A selection that starts at the table gets the paragraph start once more, so the caret
        // and the text behind it stand in an open paragraph.
        if (a.has_selection == 1 && segment_is_table(env.segs, a.first_index)) piece += start;
        result = head + piece + caret + font + parts.rest;
    } else {
        // The runs open at the insertion point close with the paragraph in
        // front of the picture's and open again behind the picture.
        const std::string open = style_context_at_caret(head).open_markers;
        const bool ends_at_table = a.has_selection == 1 && segment_is_table(env.segs, a.last_index);
        const std::string piece = ends_at_table ? "</p>" + start + "</p>" + figure : "</p>" + start + figure;
        // With "ab" in head and "cd" in rest, "ab" ends its paragraph and the figure opens the
        // next one, followed by the caret and "cd". The runs are closed before the paragraph end
        // and reopened after the caret so that they nest properly.
        result = head + close_trailing_styles(open) + piece + caret + open + (preview ? std::string() : font) +
                 parts.rest;
    }
    remove_every(result, kMarkPend);
    out = std::move(result);
    return 0;
}

}  // namespace

// The values go in unescaped and "pt" is appended, so they must be checked beforehand, as the
// entry below does; "12.5" becomes "12.5pt".
std::string make_figure_element(std::string_view src, std::string_view width, std::string_view height) {
    std::string e = "<figure src=\"";
    e += src;
    e += "\" width=\"";
    e += width;
    e += "pt\" height=\"";
    e += height;
    e += "pt\" />";
    return e;
}

int fcmini_update_text_image(fcmini_edit_ctx& ctx, std::string_view internal, std::string& out, std::string& msg,
                             const edit_env& env) {
    if (!safe_src(ctx.text) || !size_text(ctx.image_width) || !size_text(ctx.image_height)) {
        msg = kImageRefused;
        return 1;
    }
    return run_insert_entry({}, internal, out, ctx, {}, msg, env,
                            [](std::string& marked, std::string& text, std::size_t, fcmini_edit_ctx& c,
                               const edit_env& e, std::string& m) { return upd_xml_image(marked, text, c, m, e); });
}
