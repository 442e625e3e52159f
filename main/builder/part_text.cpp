/*
 * Supplies the shared steps for writing one problem's parts into the worksheet document. A
 * part_writer remembers where its call began, appends through put, and cuts the document back in
 * result if an append was refused. write_part_lines turns stored lines into paragraphs on top of
 * it, while the frame helpers rewrite ready frame texts. The number functions lead from print
 * order to title entry to displayed number, and end in make_mondai_number, which also sets
 * number_blank on the problem.
 */
#include "main/builder/part_text.h"

#include <algorithm>

#include "main/builder/block_text.h"
#include "main/builder/document_text.h"
#include "main/builder/frame_rewrite.h"
#include "main/builder/number_marks.h"
#include "main/builder/problem_parts.h"
#include "main/document/records/print_style.h"
#include "main/editengine/number_runs.h"
#include "main/editengine/wide_text.h"
#include "main/search/records/mondai.h"
#include "main/text/units.h"
#include "platform/text/encoding.h"

// The start length is taken here, so the writer has to be made before the first text of the part
// is appended; anything written earlier survives a refusal.
part_writer::part_writer(worksheet_build& build, Mondai& problem)
    : b(build), p(problem), start(build.out.size()) {}

int32_t& part_writer::state() {
    return b.style.spacing_state;
}

// Once full, a shorter text that would still fit is refused too, so a part never continues behind
// a gap.
bool part_writer::put(std::string_view text) {
    if (full) return false;
    if (output_str(b.out, text) >= 0) return true;
    full = true;
    return false;
}

bool part_writer::put_stored(std::string_view text) {
    if (!put(text)) return false;
    // Looks at the document, not at the text: an empty stored text adds nothing after a line end,
    // but adds CR LF to an empty document. The CR LF can itself be refused, which makes the call
    // full.
    const char last = b.out.empty() ? '\0' : b.out.back();
    return last == '\r' || last == '\n' || put("\r\n");
}

// Callers have to finish with this even after put returned false, since the cut back to start
// happens only here. It takes back text alone; spacing_state keeps the value set last.
int part_writer::result() {
    if (!full) return PART_DONE;
    b.out.resize(start);
    return PART_FULL;
}

bool id_starts(std::string_view id, std::string_view prefix) {
    return id.substr(0, prefix.size()) == prefix;
}

std::string points_text(float points) {
    return float_to_str(points) + "pt";
}

std::string gap_attribute(float points) {
    return " space-before=\"" + points_text(points) + "\"";
}

std::string respaced(std::string_view frame, const varno_style& style, int type) {
    std::string out;
    // A non-zero result means that no spacing was set, and the frame is then returned as it came
    // in.
    if (set_frame_space(frame, style, out, type) != 0) out = frame;
    return out;
}

std::string shown_as(std::string_view frame, int shown) {
    std::string out;
    // Only 1 shows the frame; any other value, such as 2 or -1, hides it.
    switch_frame_show(out, frame, shown == 1 ? 1 : 0);
    return out;
}

std::string with_number(worksheet_build& b, std::string_view frame, std::string_view mark,
                        const std::string* source) {
    std::string out;
    update_frame_number(b.env.view, frame, source, out, mark);
    return out;
}

std::vector<int> sub_number_table(const Mondai& p) {
    std::vector<int> table(kMaxSubProblems, -1);
    // Bounds the loop by both the stored count and the real size of the list; a negative count
    // gives an empty table.
    const int n = std::min<int>(std::max(p.sub_count, 0), static_cast<int>(p.subs.size()));
    for (int i = 0; i < n; ++i) {
        const int32_t number = p.subs[static_cast<std::size_t>(i)].sub_number;
        // Of two entries with the same number the later one wins. Sub numbers 2, 0, 2 give
        // position 0 entry 1 and position 2 entry 2, so subs_by_number returns 1, 2 and entry 0 is
        // left out.
        if (number >= 0 && number < kMaxSubProblems) table[static_cast<std::size_t>(number)] = i;
    }
    return table;
}

std::vector<int> subs_by_number(const Mondai& p) {
    std::vector<int> entries;
    for (int e : sub_number_table(p))
        if (e >= 0) entries.push_back(e);
    return entries;
}

// The entry is used as an index without a check, so it has to come from a valid position such as
// those in sub_number_table.
bool sub_counted(const Mondai& p, int entry) {
    const mondai_sub& s = p.subs[static_cast<std::size_t>(entry)];
    return s.shown == 1 && (s.edit_state == 0 || s.edit_state == 1);
}

std::string sub_question_placeholder(worksheet_build& b, Mondai& p, int entry, int32_t visible) {
    const varno_style& s = b.style;
    std::string mark;
    make_mondai_number(p, mark, visible, "", s.shomon_num, s.shomon_jfont, s.shomon_lfont, s.shomon_size, 0,
                       b.env.view.runs);
    // The seq follows the entry's place while the mark shows the visible count: entry 2 as the
    // second shown sub-problem has seq 3 and number 2. The space-before and show values are
    // starting values for the rewrites below; 7.75pt stays when respaced changes nothing.
    const std::string frame =
        "<frame mondai-id=\"" + p.id +
        "\" space-before=\"7.75pt\" original-flg=\"1\" type=\"mondai\" show=\"1\" seq=\"" +
        std::to_string(entry + 1) + "\"><p indent=\"-2.0em\" indent2=\"-1em\" margin-left=\"2em\">" + mark +
        "<font size=\"10.50pt\" name=\"Kelda Roman\" /></p></frame>";
    return shown_as(respaced(frame, s, visible <= 1 ? SPACE_DAIMON : SPACE_SHOMON),
                    p.subs[static_cast<std::size_t>(entry)].shown);
}

std::vector<int> print_order(const mondai_array& problems) {
    const int count = std::min<int>(problems.count, static_cast<int>(problems.entries.size()));
    std::vector<int> slots(static_cast<std::size_t>(std::max(count, 0)), -1);
    for (int i = 0; i < count; ++i) {
        int p = problems.entries[static_cast<std::size_t>(i)].print_position;
        // Positions 2, 0, -1 give the order 1, 0: the third problem has no place and drops out.
        // When two problems claim one position, the later one takes it.
        if (p >= 0 && p < count) slots[static_cast<std::size_t>(p)] = i;
    }
    std::vector<int> order;
    for (int i : slots)
        if (i >= 0) order.push_back(i);
    return order;
}

int GetProblemDisplayNumber(const mondai_array& problems, int32_t problem_id, int32_t& index) {
    int found = 0;
    index = 0;
    for (int i : print_order(problems)) {
        const Mondai& p = problems.entries[static_cast<std::size_t>(i)];
        // Tested before the id is compared, so a header index on the wanted problem itself counts.
        // With header indexes 0, -1, 1, -1 in print order, the second problem gets 0 and the
        // fourth gets 1.
        if (p.print_header_index >= 0) {
            index = p.print_header_index;
            found = 1;
        }
        // Ids are compared as numbers, so leading zeros make no difference. If no problem matches,
        // the walk runs to the end and the last index met stays.
        if (leading_int(std::string_view(p.id)) == problem_id) break;
    }
    return found;
}

int32_t large_display_number(worksheet_build& b, const Mondai& p, int32_t number) {
    builder_env& env = b.env;
    const int32_t id = leading_int(std::string_view(p.id));
    int32_t index = 0, reset = 0;
    // A display_number function in the environment takes precedence over the walk through the
    // problems. The walk leaves index 0 when it meets no header, so the first title entry then
    // decides the reset.
    if (env.display_number)
        env.display_number(id, index);
    else
        GetProblemDisplayNumber(b.problems, id, index);
    const auto& titles = env.headers.titles;
    // An index outside the titles leaves reset at 0 rather than reading past the list.
    if (index >= 0 && static_cast<std::size_t>(index) < titles.size())
        reset = titles[static_cast<std::size_t>(index)].resetDaimon;
    return get_mondai_number(env.doc, env.pending, number, reset);
}

std::string large_number_mark(worksheet_build& b, Mondai& p, int32_t number, std::string_view asterisk) {
    const varno_style& s = b.style;
    std::string mark;
    // When src_number is 1, the problem's source number replaces the display number computed here.
    make_mondai_number(p, mark, large_display_number(b, p, number), asterisk, s.daimon_num, s.daimon_jfont,
                       s.daimon_lfont, s.daimon_size, s.src_number, b.env.view.runs);
    return mark;
}

std::string sub_number_mark(worksheet_build& b, Mondai& p, int32_t number, std::string_view asterisk,
                            std::u16string_view format, int tab_mode) {
    const varno_style& s = b.style;
    const run_flags& runs = b.env.view.runs;
    std::string mark;
    make_mondai_number(p, mark, number, asterisk, format, s.shomon_jfont, s.shomon_lfont, s.shomon_size, 0,
                       runs);
    // Has to follow make_mondai_number, which clears the string before it writes the mark.
    AddNumberTab(runs, s.shomon_size, s.shomon_jfont, mark, tab_mode);
    return mark;
}

p_tag_attrs own_attributes(const para_line_info& info) {
    p_tag_attrs a;
    a.fig_only = info.has_figure != 0;
    a.space_before = info.space_before;
    a.text_align = info.text_align;
    a.indent = info.text_indent;
    a.margin_left = info.margin_left;
    a.anchored_fig = info.anchored_fig;
    a.anchored_mobj = info.anchored_mobj;
    a.indent2 = info.indent2;
    a.gyokan = info.gyokan;
    a.space_after = info.space_after;
    a.list_mark = info.list_mark;
    return a;
}

bool write_part_lines(part_writer& w, const line_range& range, const line_rules& rules) {
    const std::vector<std::string>& lines = w.p.lines;
    std::string blanks;
    // Made once before the loop, so the paragraphs of this call carry the same blank paragraph
    // text, placed inside them before the end tag.
    make_blank_paragraphs(blanks, w.b.ids);
    // The range is held to the lines that exist; a problem without lines gives -1 here, so nothing
    // is written and the result is still true.
    const int32_t last = std::min<int32_t>(range.last, static_cast<int32_t>(lines.size()) - 1);
    int in_table = 0;
    bool first = true;
    for (int32_t i = std::max(range.first, 0); i <= last; ++i) {
        const std::string& line = lines[static_cast<std::size_t>(i)];
        // Table markup goes over as it stands; a line that no longer fits is
        // dropped without ending the part.
        if (copy_table_line(w.b.out, kDocumentCapacity - 1, in_table, line) == 0) {
            // Table lines leave first and the spacing state untouched: when a part opens with a
            // table, the paragraph after it still counts as the first and receives the number mark
            // and fixed attributes.
            in_table = check_table_end(in_table, line);
            continue;
        }
        para_line_info info;
        parse_para_line(info, line);
        // Set before rules.leading runs, so a number mark made there can already use the asterisk
        // of this line.
        w.asterisk = info.asterisk == "true" ? "*" : "";
        p_tag_attrs a = own_attributes(info);
        // With the default rules the first paragraph keeps its own space-before and the later ones
        // lose theirs.
        if (first ? !rules.keep_first_space : !rules.keep_other_space) a.space_before.clear();
        if (first && rules.fixed_first) {
            a.indent = rules.fixed_indent;
            a.margin_left = "2em";
            a.indent2 = "-1em";
            a.gyokan.clear();
            a.space_after.clear();
            a.list_mark = 0;
        }
        std::string paragraph;
        // Only the start tag is left out for a continued paragraph; the end tag below is still
        // written and closes the one the caller opened.
        if (!(first && rules.first_continues)) make_p_tag(paragraph, w.p.id, i, a);
        // The callback receives the paragraph as parsed; the cleared spacing and the fixed
        // attributes were applied only to the copy in a.
        if (first && rules.leading) paragraph += rules.leading(info);
        paragraph += info.content;
        paragraph += blanks;
        paragraph += "</p>\r\n";
        first = false;
        if (!w.put(paragraph)) return false;
        // Reached only when the paragraph was accepted, so a refused one does not change the
        // spacing state.
        w.state() = rules.state_after;
    }
    return true;
}
