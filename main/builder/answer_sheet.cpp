#include "main/builder/answer_sheet.h"

#include <algorithm>
#include <cmath>

#include "main/builder/builder_env.h"
#include "main/builder/document_text.h"
#include "main/builder/headings.h"
#include "main/builder/number_marks.h"
#include "main/document/print_headers.h"
#include "main/builder/problem_parts.h"
#include "main/builder/worksheet_doc.h"
#include "main/commands/core/undo_recorder.h"
#include "main/document/print_table.h"
#include "main/editengine/wide_text.h"
#include "platform/text/encoding.h"

namespace {

constexpr std::string_view kTitleFrame =
    "<frame space-before=\"5pt\" space-after=\"20pt\" multicol=\"true\" type=\"ptheader\" edit-flg=\"1\" "
    "show=\"1\">\r\n<p><font name=\"Kelda Roman\" size=\"10.50pt\"/></p>\r\n</frame>\r\n";
constexpr std::string_view kGridFrameStart =
    "<frame mondai-id=\"90000001\" space-before=\"0pt\" type=\"mondai\" edit-flg=\"1\" show=\"1\">\r\n";
constexpr std::string_view kCaretParagraph = "<p text-align=\"justify\"><caret /></p>\r\n";
constexpr std::string_view kEmptyParagraph = "<p text-align=\"justify\"></p>\r\n";

// The pieces of the grid's cells.
constexpr std::string_view kEntryStart = "\" align=\"center\"";
constexpr std::string_view kTopCell =
    " valign=\"top\" colsep-l=\"1\" rowsep-t=\"1\" colsep=\"1\" rowsep=\"1\" "
    "padding=\"0.0mm,0.5mm,0.0mm,0.5mm\"";
constexpr std::string_view kMiddleCell =
    " valign=\"middle\" colsep-l=\"1\" rowsep-t=\"1\" colsep=\"1\" rowsep=\"1\" "
    "padding=\"0.0mm,0.5mm,0.0mm,0.5mm\"";
constexpr std::string_view kParagraphLeft = "<para margin-left=\"0.0em\" text-align=\"left\">";
constexpr std::string_view kParagraphCentre = "<para margin-left=\"0.0em\" text-align=\"center\">";
constexpr std::string_view kParagraphEnd =
    "<font name=\"ＭＳ 明朝\" size=\"10.5pt\" /><fscale x=\"100\" y=\"100\"/></para>";

// Cell frames: the four sides top, right, bottom, left and three slots unused.
constexpr std::string_view kFrameFull = "thin,thin,thin,thin,none,none,none";
constexpr std::string_view kFrameNone = "none,none,none,none,none,none,none";
constexpr std::string_view kFrameTop = "thin,none,none,none,none,none,none";
constexpr std::string_view kFrameTopBottom = "thin,none,thin,none,none,none,none";
constexpr std::string_view kFrameTopLeft = "thin,none,none,thin,none,none,none";
constexpr std::string_view kFrameLeft = "none,none,none,thin,none,none,none";
constexpr std::string_view kFrameTopBottomLeft = "thin,none,thin,thin,none,none,none";
constexpr std::string_view kFrameTopRightBottom = "thin,thin,thin,none,none,none,none";

// The widths of the cells, carried from block to block of one sheet.
struct grid_widths {
    float number_cell = 0;   // W
    float number_total = 0;  // N, of the last block with answers
    float answer_cell = 0;   // A
};

// One grid being written: the table text, refused once the document with
// it would pass its capacity.
struct grid_text {
    std::string text;
    std::size_t room = 0;
    bool full = false;

    void put(std::string_view piece) {
        if (full) return;
        if (text.size() + piece.size() > room) {
            full = true;
            return;
        }
        text += piece;
    }
};

void put_entry(grid_text& t, int64_t column, std::string_view cell, std::string_view frame,
               std::string_view paragraph, std::string_view content, int paragraphs) {
    t.put("<entry colname=\"");
    t.put(std::to_string(column));
    t.put(kEntryStart);
    t.put(cell);
    t.put(" frame=\"");
    t.put(frame);
    t.put("\">");
    for (int k = 0; k < paragraphs; ++k) {
        t.put(paragraph);
        if (k == 0) t.put(content);
        t.put(kParagraphEnd);
    }
    t.put("</entry>");
}

// The rows of a block with answers: per answer a number cell and a two-line
// answer box; behind the last answer the row is closed by open cells.
void put_answer_rows(grid_text& t, const varno_style& style, int64_t count, int64_t rows, int64_t columns) {
    int64_t answer = 0;
    for (int64_t r = 1; r <= rows && !t.full; ++r) {
        t.put("<row>");
        bool tail = false;
        for (int64_t c = 1; c <= columns && !t.full; ++c) {
            const bool odd = c % 2 == 1;
            if (answer < count && odd) {
                ++answer;
                std::string mark;
                format_number_mark(style.shomon_num, style.shomon_jfont, mark, std::to_string(answer),
                                   style.shomon_lfont, style.shomon_size);
                put_entry(t, c, kMiddleCell, kFrameFull, kParagraphCentre, mark, 1);
            } else if (answer < count || (!tail && !odd)) {
                put_entry(t, c, kTopCell, kFrameFull, kParagraphLeft, "", 2);
            } else if (!tail) {
                tail = true;
                put_entry(t, c, kMiddleCell, r == 1 ? kFrameLeft : kFrameTopLeft, kParagraphLeft, "", 1);
            } else {
                put_entry(t, c, kMiddleCell, r == 1 ? kFrameNone : kFrameTop, kParagraphLeft, "",
                          odd ? 1 : 2);
            }
        }
        t.put("</row>");
    }
}

// A block without answers: one row of empty two-line cells framed as one box.
void put_empty_row(grid_text& t, int64_t columns) {
    t.put("<row>");
    for (int64_t c = 1; c <= columns && !t.full; ++c) {
        std::string_view frame = kFrameTopBottom;
        if (columns == 1)
            frame = kFrameFull;
        else if (c == 1)
            frame = kFrameTopBottomLeft;
        else if (c == columns)
            frame = kFrameTopRightBottom;
        put_entry(t, c, kTopCell, frame, kParagraphLeft, "", 2);
    }
    t.put("</row>");
}

// A cell's padding of 0.5 mm each side, and the smallest cell the composer
// lays out: its padding, more than six points of text and a point for its
// rules.
constexpr float kCellPadding = 2.0f * 0.5f * 72.0f / 25.4f;
constexpr float kSmallestCell = kCellPadding + 7.0f;

// The width in points a number cell needs to hold the mark of `number` on
// one line: the mark's characters at the mark's size (a full-width one an
// em, any other half an em), the cell's padding of 0.5 mm each side and a
// point for its rules.
float number_mark_width(const varno_style& style, int64_t number, float size) {
    std::string mark;
    format_number_mark(style.shomon_num, style.shomon_jfont, mark, std::to_string(number), style.shomon_lfont,
                       style.shomon_size);
    float ems = 0;
    bool in_tag = false;
    for (const char16_t c : to_wide(mark)) {
        if (c == u'<') in_tag = true;
        if (!in_tag) ems += (c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F)) ? 0.5f : 1.0f;
        if (c == u'>') in_tag = false;
    }
    return ems * size + kCellPadding + 1.0f;
}

// One block: its label paragraph, its table and two empty paragraphs.
bool put_block(std::string& out, const answer_row& block, const varno_style& style, grid_widths& w,
               int32_t column_width, float mark_size) {
    const int64_t count = block.minor_number;
    // The settings never give fewer than one answer per row; such a block
    // is set one to a row.
    const int64_t per_row = std::max<int32_t>(1, block.row_number);
    const int64_t rows =
        count >= 1 ? static_cast<int64_t>(std::ceil(static_cast<float>(count) / static_cast<float>(per_row)))
                   : 1;
    const int64_t columns = count >= 1 ? 2 * per_row : per_row;

    // The block's number cells widen to hold its widest mark (its last
    // number's) on one line, as far as the row leaves every answer box the
    // smallest width a cell can be laid out in.
    float number_cell = w.number_cell;
    if (count >= 1) {
        const float room = static_cast<float>(column_width) / static_cast<float>(per_row) - kSmallestCell;
        number_cell = std::max(number_cell, std::min(number_mark_width(style, count, mark_size), room));
        w.number_total = static_cast<float>(per_row) * number_cell;
    }
    if (static_cast<float>(column_width) > w.number_total) {
        w.answer_cell =
            count >= 1 ? (static_cast<float>(column_width) - w.number_total) / static_cast<float>(per_row)
                       : static_cast<float>(column_width);
    } else {
        w.answer_cell = 1.0f;
        w.number_cell = static_cast<float>((column_width - per_row) / per_row);
        number_cell = w.number_cell;
    }

    std::string label;
    format_number_mark(style.daimon_num, style.daimon_jfont, label, sjis_to_utf8(block.major_issue),
                       style.daimon_lfont, style.daimon_size);
    for (std::string_view piece : {std::string_view("<p text-align=\"justify\">\r\n"),
                                   std::string_view(label), std::string_view("</p>\r\n")})
        if (output_str(out, piece) < 0) return false;

    grid_text t;
    t.room = kDocumentCapacity > out.size() + 1 ? kDocumentCapacity - out.size() - 1 : 0;
    t.put("<table colsep=\"1\" rowsep=\"1\" align=\"justify\"><tgroup colsep=\"1\" rowsep=\"1\" cols=\"");
    t.put(std::to_string(columns));
    t.put("\">");
    for (int64_t c = 1; c <= columns && !t.full; ++c) {
        const float width = count < 1 ? w.answer_cell / static_cast<float>(columns)
                                      : (c % 2 == 1 ? number_cell : w.answer_cell);
        const std::string n = std::to_string(c);
        t.put("<colspec colname=\"" + n + "\" colnum=\"" + n + "\" colwidth=\"" + fixed_str(width, 2) +
              "pt\"/>");
    }
    t.put("<tbody valign=\"top\">");
    if (count >= 1)
        put_answer_rows(t, style, count, rows, columns);
    else
        put_empty_row(t, columns);
    t.put("</tbody></tgroup></table>");
    if (t.full || output_str(out, t.text) < 0) return false;
    return output_str(out, kEmptyParagraph) >= 0 && output_str(out, kEmptyParagraph) >= 0;
}

// The head of a sheet built anew: the print's question-sheet head marked as
// the sheet's own, without the caret and pending marks of the worksheet it
// was collected from; the empty head when there is none or it holds parts.
std::string sheet_head(const PrintTable& table, const PrintRecord& print, const answer_sheet_env& env) {
    if (!env.question_heads) return std::string(kTitleFrame);
    const std::size_t index = static_cast<std::size_t>(&print - table.records.data());
    if (index >= env.question_heads->size()) return std::string(kTitleFrame);
    std::u16string head = (*env.question_heads)[index].frameXml;
    const int start_end = wfind(head, u'>');
    if (wfind(head, u"<frame") != 0 || start_end < 0 || wfind(head, u"ptheader") < 0 || wfind(head, u"</frame>") < 0)
        return std::string(kTitleFrame);
    // Formulas, figures and pictures: their files lie in the question head's
    // folder, not in the sheet's.
    for (std::u16string_view part : {std::u16string_view(u" id=\"921"), std::u16string_view(u"<mobj"),
                                     std::u16string_view(u"<dobj"), std::u16string_view(u"<figure")})
        if (wfind(head, part) >= 0) return std::string(kTitleFrame);
    for (std::u16string_view mark : {std::u16string_view(u"<caret />"), std::u16string_view(u"<pend />")})
        for (int at = wfind(head, mark); at >= 0; at = wfind(head, mark))
            head.erase(static_cast<std::size_t>(at), mark.size());
    const std::u16string_view tag(head.data(), static_cast<std::size_t>(start_end));
    if (tag.find(u"edit-flg") == std::u16string_view::npos) {
        const std::size_t show = tag.find(u"show=\"");
        if (show == std::u16string_view::npos)
            head.insert(static_cast<std::size_t>(start_end), u" edit-flg=\"1\" show=\"1\"");
        else
            head.insert(show, u"edit-flg=\"1\" ");
    }
    return to_utf8(head) + "\r\n";
}

int build_from_blocks(std::string& out, const PrintTable& table, PrintRecord& print, const varno_style& style,
                      answer_sheet_env& env) {
    if (output_str(out, kXmlDeclaration) < 0 || output_str(out, kRootStart) < 0) return ANSWER_SHEET_FULL;
    if (table.count > 0 && print.print_style.show_nombre == 1 && output_nombre(style, out) < 0)
        return ANSWER_SHEET_FULL;
    if (output_str(out, sheet_head(table, print, env)) < 0 || output_str(out, kGridFrameStart) < 0)
        return ANSWER_SHEET_FULL;
    const int32_t blocks = std::min(print.answer_row_count, kAnswerRowCapacity);
    if (table.count > 0 && blocks >= 1) {
        grid_widths w;
        w.number_cell = env.effective_shomon_size * 10 * 8 * 3 / 100;
        const int32_t column_width = get_column_width_pt(env.doc, style);
        for (int32_t b = 0; b < blocks; ++b)
            if (!put_block(out, print.answer_rows[static_cast<std::size_t>(b)], style, w, column_width,
                           style.shomon_size > 0 ? style.shomon_size : env.effective_shomon_size))
                return ANSWER_SHEET_FULL;
    } else if (output_str(out, kCaretParagraph) < 0) {
        return ANSWER_SHEET_FULL;
    }
    if (output_str(out, kFrameEnd) < 0 || output_str(out, kRootEnd) < 0) return ANSWER_SHEET_FULL;
    print.answer_rebuild_flg = 0;
    return ANSWER_SHEET_DONE;
}

// The frames of the sheet the teacher last edited, each marked as the
// sheet's own, with the page-number frame made anew from the style.
int build_from_stored(std::string& out, const PrintRecord& print, const varno_style& style,
                      answer_sheet_env& env) {
    CollectDocumentFrames(env.headers, print.answer_text ? std::string_view(*print.answer_text) : "");
    if (output_str(out, kXmlDeclaration) < 0 || output_str(out, kRootStart) < 0) return ANSWER_SHEET_FULL;
    const std::vector<ProcessXML>& frames = env.headers.frames;
    const bool page_numbers = print.print_style.show_nombre == 1;
    const bool few = frames.size() < 3;
    for (std::size_t k = 0; k < frames.size(); ++k) {
        const bool nombre = frames[k].kind == FRAME_NOMBRE;
        if (few && k == 0 && page_numbers && output_nombre(style, out) < 0) return ANSWER_SHEET_FULL;
        if (nombre) {
            if (!few && page_numbers && output_nombre(style, out) < 0) return ANSWER_SHEET_FULL;
            continue;
        }
        std::u16string text = frames[k].frameXml;
        if (wfind(text, u"edit-flg") < 0) {
            const int start_end = wfind(text, u'>');
            const int show = wfind(text, u"show=\"1\"");
            if (show >= 0 && show < start_end)
                text.insert(static_cast<std::size_t>(show) + 8, u" edit-flg=\"1\"");
        }
        if (output_str(out, to_utf8(text)) < 0 || output_str(out, "\r\n") < 0) return ANSWER_SHEET_FULL;
    }
    return output_str(out, kRootEnd) < 0 ? ANSWER_SHEET_FULL : ANSWER_SHEET_DONE;
}

}  // namespace

int make_answer_sheet_xml(std::string& out, PrintTable& table, const varno_style& style, int32_t print_id,
                          answer_sheet_env& env, std::string& msg) {
    out.clear();
    const int32_t in_use = std::clamp<int32_t>(table.count, 0, static_cast<int32_t>(table.records.size()));
    auto print = std::find_if(table.records.begin(), table.records.begin() + in_use,
                              [print_id](const PrintRecord& r) { return r.print_id == print_id; });
    if (print == table.records.begin() + in_use) return ANSWER_SHEET_NO_PRINT;

    const int result = print->answer_rebuild_flg != 0 ? build_from_blocks(out, table, *print, style, env)
                                                      : build_from_stored(out, *print, style, env);
    if (result != ANSWER_SHEET_DONE) return result;

    // The first build after the history was emptied starts it again.
    if (env.view.undo_after_build != 0) {
        if (env.undo) env.undo->PushUndo(out, msg);
        env.view.undo_after_build = 0;
    }
    return ANSWER_SHEET_DONE;
}
