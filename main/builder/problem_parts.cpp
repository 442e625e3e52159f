/*
 * Answers the builder's questions about problem numbers, column width and printable parts. The
 * explanation and short-answer questions share one walk over the problem list, which finds the
 * problems of a print and tests them one by one; a small table of member pointers picks the
 * element, stored text and flags to look at. That test and the check for hidden own sub-problems
 * both start from the same sorted list of sub-problems. Only get_column_width_pt changes its
 * arguments, leaving the page style and width in the document fields.
 */
#include "main/builder/problem_parts.h"

#include <algorithm>

#include "main/builder/builder_env.h"
#include "main/builder/document_text.h"
#include "main/compose/page_style.h"
#include "main/compose/segments.h"
#include "main/document/records/print_style.h"
#include "main/search/records/mondai.h"
#include "main/text/units.h"

namespace {

bool kept(const frame_text& text) {
    return !absent_or_deleted(text);
}

// The sub-problems of a problem with a number up to 99, in number order.
std::vector<const mondai_sub*> numbered_subs(const Mondai& p) {
    // The pointers lead into p.subs, so the list is good only while that vector is unchanged.
    std::vector<const mondai_sub*> subs;
    // Takes the smaller of the stored entries and sub_count, with a negative count as 0, so a
    // count that disagrees with the vector cannot lead past its end.
    const std::size_t n =
        std::min<std::size_t>(p.subs.size(), static_cast<std::size_t>(std::max(0, p.sub_count)));
    for (std::size_t i = 0; i < n; ++i)
        if (p.subs[i].sub_number >= 0 && p.subs[i].sub_number <= 99) subs.push_back(&p.subs[i]);
    // A stable sort keeps sub-problems with equal numbers in their stored order.
    std::stable_sort(subs.begin(), subs.end(),
                     [](const mondai_sub* a, const mondai_sub* b) { return a->sub_number < b->sub_number; });
    return subs;
}

bool has_element(const Mondai& p, std::string_view tag, int32_t first, int32_t last) {
    // Only the result matters here; the line range that was found is dropped.
    line_range found;
    return find_tag_lines(tag, {first, last}, found, p.lines) == 1;
}

// What a part kind needs: its element, its stored body text and its two flags.
struct problem_parts_part_kind {
    std::string_view tag;
    frame_text Mondai::*body;
    int32_t Mondai::*flag_a;
    int32_t Mondai::*flag_b;
};

constexpr problem_parts_part_kind kProcess{"process", &Mondai::p_body_text, &Mondai::explanation_flag_a,
                             &Mondai::explanation_flag_b};
constexpr problem_parts_part_kind kConclusion{"conclusion", &Mondai::c_body_text, &Mondai::answer_flag_a,
                                &Mondai::answer_flag_b};

int gives_printed_part(const Mondai& p, const problem_parts_part_kind& kind) {
    const bool text_block = p.id.starts_with("91");
    const std::vector<const mondai_sub*> subs = numbered_subs(p);
    if (!subs.empty()) {
        // With sub-problems the two flags and the shown state are not asked. An element in the
        // problem's or a sub-problem's lines is enough, then a kept stored text or an id starting
        // with 91.
        if (has_element(p, kind.tag, p.first_line, p.last_line)) return 1;
        for (const mondai_sub* s : subs)
            if (has_element(p, kind.tag, s->first_line, s->last_line)) return 1;
        return kept(p.*kind.body) || text_block ? 1 : 0;
    }
    // A problem that is not shown counts as deleted only when neither this part nor the question
    // has a kept text. Otherwise it goes on, and its element or stored text may still count, but
    // its flags may not.
    const bool deleted = p.shown != 1 && (p.edit_state == 0 || p.edit_state == 1) && !text_block &&
                         absent_or_deleted(p.*kind.body) && absent_or_deleted(p.q_body_text);
    if (deleted) return text_block ? 1 : 0;
    if (p.*kind.flag_a == 1 && p.shown == 1) return 1;
    if (has_element(p, kind.tag, p.first_line, p.last_line)) return 1;
    if (p.*kind.flag_b == 1 && p.shown == 1) return 1;
    return kept(p.*kind.body) ? 1 : 0;
}

int has_printed_part(const PrintHeaderSet& headers, const std::vector<int>& indexes,
                     const mondai_array& problems, int count, int print, const problem_parts_part_kind& kind) {
    const bool by_print = !headers.titles.empty() && print >= 0;
    bool in_print = !by_print;
    // The count is limited to the length of the index list, and indexes outside the problem array
    // are skipped.
    const int n = std::min<int>(count, static_cast<int>(indexes.size()));
    for (int k = 0; k < n; ++k) {
        const int i = indexes[static_cast<std::size_t>(k)];
        if (i < 0 || static_cast<std::size_t>(i) >= problems.entries.size()) continue;
        const Mondai& p = problems.entries[static_cast<std::size_t>(i)];
        if (by_print) {
            // The print runs from its opening problem to the next print's.
            if (!in_print) {
                if (p.print_header_index != print) continue;
                in_print = true;
            } else if (p.print_header_index > print) {
                // The list must be in print order. With header indexes 0, -1, 1 and print 0, the
                // first two problems are tested and the third ends the walk, since -1 does not
                // open a print.
                break;
            }
        }
        if (gives_printed_part(p, kind)) return 1;
    }
    return 0;
}

}  // namespace

bool absent_or_deleted(const frame_text& text) {
    return !text || text->find("delete-flg=\"1\"") != std::string::npos;
}

bool problem_counted(const Mondai& p) {
    return p.shown == 1 && (p.edit_state == 0 || p.edit_state == 1);
}

int32_t get_mondai_number(const worksheet_doc_fields& doc, const pending_start_number& pending, int32_t i,
                          int32_t flag) {
    // i counts from 1: with start number 5 the third problem is 5 + 3 - 1 = 7, and with 100
    // pending it is 102. A non-zero flag passes over the pending number.
    if (pending.pending == 1 && flag == 0) return pending.number + i - 1;
    return doc.start_number + i - 1;
}

int get_column_width_pt(worksheet_doc_fields& doc, const varno_style& style) {
    fcmini_ctx ctx;
    ctx.doc_mode = 2;
    std::string msg;
    // The page style must be read before the width is worked out from it. On failure the result is
    // 0 and the stored column_width keeps its earlier value.
    if (read_page_style(doc.page, &style, ctx, 2, msg) < 0) return 0;
    doc.column_width = page_column_width(doc.page);
    return doc.column_width / 100;
}

int32_t page_column_width(const page_style& ps) {
    // Worked out in 64 bits: the margins and the gap are the teacher's
    // numbers and may be far outside the paper.
    const int64_t body = int64_t(ps.width) - ps.margin_left - ps.margin_right;
    // Zero columns count as one, which also keeps the division below from dividing by zero.
    const int64_t columns = ps.body.columns == 0 ? 1 : ps.body.columns;
    int64_t width = body;
    if (columns != 1) {
        const int64_t gap = style_number_to_int(double(ps.body.font.size) * ps.body.column_gap);
        // n columns have n - 1 gaps, so one more gap makes n equal steps of column plus gap. A
        // body of 48200 with gap 2100 in two columns gives 50300 / 2 - 2100 = 23050.
        width = (body + gap) / columns - gap;
    }
    return style_number_to_int(double(width));
}

int has_printed_process(const PrintHeaderSet& headers, const std::vector<int>& indexes,
                        const mondai_array& problems, int count, int print) {
    return has_printed_part(headers, indexes, problems, count, print, kProcess);
}

int has_printed_conclusion(const PrintHeaderSet& headers, const std::vector<int>& indexes,
                           const mondai_array& problems, int count, int print) {
    return has_printed_part(headers, indexes, problems, count, print, kConclusion);
}

int hidden_own_before(int32_t a, const Mondai& problem, int mode) {
    // Mode 3 is tested first, so it gives 0 even for a below 1.
    if (mode == 3) return 0;
    if (a <= 0) return 1;
    const std::vector<const mondai_sub*> subs = numbered_subs(problem);
    if (subs.empty()) return 0;
    // The entry is kept from one turn to the next, so an order number that no sub-problem has
    // tests the previous one again, which changes nothing.
    const mondai_sub* entry = nullptr;
    int own = 0;
    for (int32_t k = a; k >= 1; --k) {
        for (const mondai_sub* s : subs)
            if (s->order == k) {
                entry = s;
                break;
            }
        if (!entry) continue;
        // Any shown sub-problem from a down to 1, a itself included, gives 0 even when an own one
        // was already met, so the walk has to run to the end before own counts.
        if (entry->shown == 1) return 0;
        if (entry->sub_own == 1) own = 1;
    }
    return own;
}
