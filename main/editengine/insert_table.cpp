/*
 * Builds a table element as text and splices it into the marked worksheet markup. Control enters
 * through fcmini_update_text_table, whose callback for run_insert_entry first lets edit_kakomiXml
 * settle the range end and then hands the text to upd_xml_table, which splits it and joins the
 * pieces around the result of make_table_template. The edit context carries the wanted columns and
 * rows in and markers_reversed out; the view's answers supply the alignment and the selection.
 */
#include "main/editengine/insert_table.h"

#include <algorithm>
#include <cstdio>

#include "main/compose/caret_stops.h"
#include "main/editengine/edit_entry.h"
#include "main/editengine/insert_common.h"
#include "main/editengine/insert_ranges.h"
#include "main/editengine/marked_text.h"
#include "main/editengine/markup_split.h"
#include "main/editengine/segment_fields.h"
#include "main/editengine/style_context.h"
#include "main/editengine/view_answers.h"

namespace {

constexpr std::string_view kKakomiNoMemory = "Insufficient meory to process(edit_kakomiXml)";

std::string_view table_align(int32_t text_align) {
    switch (text_align) {
        case 2:
            return "center";
        case 3:
            return "right";
        case 4:
            return "justify";
        default:
            return "left";
    }
}

// The frame type of the block that holds the selection end.
int32_t end_frame_type(const fcmini_edit_ctx& ctx, const fcmini_ctx& segs) {
    const int32_t frame = ctx.end_frame > 0 ? ctx.end_frame : ctx.start_frame;
    const int i = owner_frame_segment(segs, frame);
    // A frame that is not found counts as type 0, which header_or_text_frame rejects.
    return i < 0 ? 0 : seg_frame_type(segs.segs[std::size_t(i)]);
}

// Type 14 lies between the ranges and does not count. A matching type keeps upd_xml_table from the
// shorter join at a table box.
bool header_or_text_frame(int32_t type) {
    return (type >= 6 && type <= 13) || (type >= 15 && type <= 19);
}

int upd_xml_table(std::string& m, std::string& out, fcmini_edit_ctx& ctx, std::string& msg, float column_width,
                  std::string_view cell_font, const edit_env& env) {
    msg.clear();
    if (!env.answers) return -1;
    const int32_t frame_type = end_frame_type(ctx, env.segs);
    insert_split parts;
    // A text that cannot be split is no error: it comes back without the two marks and without a
    // table, and the result is 0.
    if (!split_for_insert(m, parts)) {
        remove_each(m, {kMarkPend, kMarkIns});
        out = std::move(m);
        return 0;
    }
    std::string head = parts.head;
    flag_insertion_frame(head);
    // parts.sel enters none of the joins below, which is how the table takes the place of the
    // selection.
    ctx.markers_reversed = holds(parts.sel, "<frame") ? 1 : 0;
    const std::string table = make_table_template(ctx.table_columns, ctx.table_rows, column_width, cell_font,
                                                  env.answers->current_text_align);
    const std::string style = CollectOpenStyleTagsUtf8(head);
    const std::string font = env.view.display_state == 3 ? std::string() : last_font_element(head);
    const std::string start = paragraph_start_of(parts.head);
    const edit_view_answers& a = *env.answers;
    const bool at_table_box = a.has_selection == 1 && a.first_index > 0 && a.first_index < env.segs.seg_count &&
                              env.segs.segs[std::size_t(a.first_index)].kind == FSEG_TABLE;
    std::string result;
    // Tested first, so it wins over the frame type: no paragraph is closed or opened here. The
    // second join opens one behind the table but closes none in front.
    if (ctx.range_at_table == 1)
        result = head + table + style + font + parts.rest;
    else if (!header_or_text_frame(frame_type) && at_table_box)
        result = head + table + start + style + font + parts.rest;
    else
        // The runs open at the insertion point close with the paragraph in
        // front of the table and open again behind it (style).
        result = head + close_trailing_styles(style) + "</p>" + table + start + style + font + parts.rest;
    remove_every(result, kMarkPend);
    out = std::move(result);
    return 0;
}

}  // namespace

std::string make_table_template(int columns, int rows, float column_width, std::string_view cell_font,
                                int32_t text_align) {
    // Zero and negative counts become 1, and 99 by 99 becomes 30 by 20.
    columns = std::clamp(columns, 1, kTableColumnLimit);
    rows = std::clamp(rows, 1, kTableRowLimit);
    std::string font;
    for (char c : cell_font)
        if (c != '"' && c != '<' && c != '>' && c != '&') font += c;
    std::string t = "<table colsep=\"1\" rowsep=\"1\" align=\"" + std::string(table_align(text_align)) +
                    "\"><tgroup colsep=\"1\" rowsep=\"1\" cols=\"" + std::to_string(columns) + "\">";
    char width[64];
    // 150 is written as 150.00000; the largest float needs 45 characters, so the buffer holds it.
    std::snprintf(width, sizeof width, "%.5f", double(column_width));
    for (int i = 1; i <= columns; ++i) {
        const std::string n = std::to_string(i);
        t += "<colspec colname=\"" + n + "\" colnum=\"" + n + "\" colwidth=\"" + width + "pt\"/>";
    }
    t += "<tbody valign=\"top\">";
    std::string row = "<row>";
    for (int i = 1; i <= columns; ++i)
        row += "<entry colname=\"" + std::to_string(i) +
               "\" align=\"center\" valign=\"top\" colsep-l=\"1\" rowsep-t=\"1\" colsep=\"1\" rowsep=\"1\" "
               "padding=\"0.0mm,0.5mm,0.0mm,0.5mm\"><para margin-left=\"0.0em\" text-align=\"left\"><font name=\"" +
               font + "\" size=\"10.5pt\" /><fscale x=\"100\" y=\"100\"/></para></entry>";
    row += "</row>";
    // The 40 spare bytes cover the three end tags (25) and the caret mark.
    t.reserve(t.size() + row.size() * std::size_t(rows) + 40);
    for (int r = 0; r < rows; ++r)
        t += row;
    t += "</tbody></tgroup></table>";
    // The caret comes with the template, so upd_xml_table writes none of its own.
    t += kMarkCaret;
    return t;
}

int fcmini_update_text_table(std::string_view cell_font, fcmini_edit_ctx& ctx, std::string& out,
                             std::string_view internal, std::string& msg, float column_width, const edit_env& env) {
    return run_insert_entry({}, internal, out, ctx, {}, msg, env,
                            [&](std::string& marked, std::string& text, std::size_t, fcmini_edit_ctx& c,
                                const edit_env& e, std::string& m) {
                                std::string adjusted;
                                // This has to run before the split in upd_xml_table: a range end
                                // inside a box the range starts before is moved behind the box,
                                // which would otherwise be cut in two.
                                if (edit_kakomiXml(marked, adjusted) != 0) {
                                    m = kKakomiNoMemory;
                                    return -1;
                                }
                                marked = std::move(adjusted);
                                return upd_xml_table(marked, text, c, m, column_width, cell_font, e);
                            });
}
