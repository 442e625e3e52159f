// The arrangements of a worksheet's problems by the print style's answer
// order, the print starts that open each print with its break and title, and
// the prints left without problems.
#include <utility>

#include "main/builder/answer_part.h"
#include "main/builder/block_text.h"
#include "main/builder/build_run.h"
#include "main/builder/document_text.h"
#include "main/builder/frame_rewrite.h"
#include "main/builder/number_marks.h"
#include "main/builder/part_text.h"
#include "main/builder/problem_parts.h"
#include "main/builder/worksheet_doc.h"
#include "main/compose/segments.h"
#include "main/document/records/print_style.h"
#include "main/editengine/wide_text.h"
#include "main/search/records/mondai.h"
#include "main/text/units.h"

namespace {

constexpr std::string_view kZenkaitoTag = "output_zenkaito_midashi";

// Decides on the page break and heading before the answers; the passes still test their own flag.
bool shows_answers(const varno_style& s) {
    return s.show_kaisetsu == 1 || s.show_kotae == 1;
}

// The index isn't checked here: callers keep j from 0 to below the list size. The reference
// doesn't outlive a push_back on titles, such as the one in add_first_title.
const PrintHeader& title_entry(build_run& r, int j) {
    return r.b.env.headers.titles[static_cast<std::size_t>(j)];
}

// The trimmed break suits put_line, which writes neither text nor line end for an empty string.
// put_raw_break reads the field untrimmed instead.
std::string break_text(build_run& r, int j) {
    return to_utf8(trim_white(title_entry(r, j).breakTag));
}

std::string title_text(build_run& r, int j) {
    return to_utf8(trim_white(title_entry(r, j).frameXml));
}

// The print's own break as it stands, or a break of the builder's own.
bool put_raw_break(build_run& r, int k) {
    const std::string raw = to_utf8(title_entry(r, k).breakTag);
    if (raw.empty()) return put(r, kBuilderPrintBreak);
    return put(r, raw) && put(r, "\r\n");
}

// A title from the list wins; the daimon frame stands in for a missing one when the caller asks
// for it, and otherwise nothing is written.
bool put_title_or_daimon_frame(build_run& r, int j, bool daimon_frame) {
    const std::string title = title_text(r, j);
    if (!title.empty()) return put_line(r, title);
    return !daimon_frame || put_daimon_title_frame(r);
}

// A print between two prints, or after the last problem (trailing), that
// holds no problem.
bool empty_print(build_run& r, int j, bool trailing) {
    // The break comes first in every order; what follows stands in for the questions and answers
    // the print would have held.
    const varno_style& s = r.style();
    if (!put_line(r, break_text(r, j))) return false;
    switch (s.order) {
        case MONDAIONLY:
            return put_line(r, title_text(r, j)) && put_empty_question_frame(r);
        case MONDAITHENKAITO:
            if (s.show_mondai != 1) return put_heading(r, 1, j, kZenkaitoTag);
            // The substitute title frame is for prints between others; a trailing print without a
            // title goes straight to the empty question frame.
            if (!put_title_or_daimon_frame(r, j, !trailing) || !put_empty_question_frame(r)) return false;
            if (!shows_answers(s)) return true;
            // With a display toggle on, the answers start on their own page and the heading gets
            // show 1; otherwise it follows on the same page with show 0.
            if (r.toggles_on() && !put(r, kBuilderPageBreak)) return false;
            return put_heading(r, r.toggles_on() ? 1 : 0, j, kZenkaitoTag);
        case ALTERNATE: {
            const std::string title = title_text(r, j);
            // Without a title, this order leaves just the break of the entry, whatever the show
            // flags are.
            if (title.empty()) return true;
            if (s.show_mondai == 1) return put_line(r, title) && put_empty_question_frame(r);
            return put_heading(r, 1, j, kZenkaitoTag);
        }
        case KAITOONLY:
            if (trailing || s.show_mondai != 1) return put_heading(r, 1, j, kZenkaitoTag);
            return put_title_or_daimon_frame(r, j, true) && put_empty_question_frame(r);
        default:
            return true;
    }
}

// The print that the next problem opens.
bool opened_print(build_run& r, int k) {
    const varno_style& s = r.style();
    // With questions switched off in these two orders, the print opens with the all-answers
    // heading instead of its title.
    const bool kaito_side = (s.order == MONDAITHENKAITO || s.order == KAITOONLY) && s.show_mondai != 1;
    if (kaito_side) {
        // Entry 0 opens the worksheet, so no break goes before it.
        if (k > 0 && !put_raw_break(r, k)) return false;
        // arrange_kaito_only writes the heading itself when the first problem has header index 0
        // or none; a heading here would double it.
        if (s.order == KAITOONLY && k < 1) return true;
        return put_heading(r, 1, k, kZenkaitoTag);
    }
    if (!put_line(r, break_text(r, k))) return false;
    if (s.order != ALTERNATE) return put_line(r, title_text(r, k));
    const std::string title = title_text(r, k);
    if (title.empty()) return true;
    return s.show_mondai == 1 ? put_line(r, title) : put_heading(r, 1, 0, kZenkaitoTag);
}

// The problems of each print: [begin, end) positions in print order.
std::vector<std::pair<int, int>> print_runs(build_run& r) {
    std::vector<std::pair<int, int>> runs;
    const int n = static_cast<int>(r.order.size());
    for (int pos = 0; pos < n; ++pos) {
        // Position 0 starts a run even without a header index, so every problem belongs to a run.
        // An empty order gives no runs.
        if (pos == 0 || r.problem(r.order[static_cast<std::size_t>(pos)]).print_header_index >= 0)
            runs.push_back({pos, n});
        // Each run is pushed with the end n and cut back when the next one begins. Five problems
        // with headers at positions 0 and 3 first give [0, 5), then [0, 3) and [3, 5).
        if (runs.size() > 1) runs[runs.size() - 2].second = runs.back().first;
    }
    return runs;
}

bool has_subs(const Mondai& p) {
    return p.sub_count > 0 && !p.subs.empty();
}

// One short-answer or explanation pass over the problems of a print,
// numbered again from the number at the print start.
bool answer_pass(build_run& r, std::pair<int, int> run, int32_t at_start, int pass, std::string_view tag,
                 std::string_view sub_tag) {
    const varno_style& s = r.style();
    const bool printed = pass == ANSWER_PASS_KOTAE ? s.show_kotae == 1 : s.show_kaisetsu == 1;
    // Text blocks are counted from 0 within the pass and the old count is put back at the end, so
    // a pass doesn't shift the count that later prints go on from.
    const int32_t text_blocks = r.text_blocks;
    r.previous = at_start;
    r.text_blocks = 0;
    // Cleared for each pass, so short answers and explanations can each get a part mark.
    // answer_written is left alone: the callers clear it once per print and it spans both passes.
    r.pass.mark_placed = 0;
    r.pass.both_printed = s.show_kotae == 1 && s.show_kaisetsu == 1 ? 1 : 0;
    for (int pos = run.first; pos < run.second; ++pos) {
        const int index = r.order[static_cast<std::size_t>(pos)];
        const Mondai& p = r.problem(index);
        const int32_t number = number_problem(r, p, false);
        // Numbering comes before this test because r.previous was set back to the print's start. A
        // pass that isn't printed must still bring it up to the print's last number, from which
        // the next print continues.
        if (!printed) continue;
        // The last field is true for the first problem of the whole worksheet, not for the first
        // of each run.
        answer_block_request request{pass, s.order, index, number, r.text_blocks, pos == 0};
        if (!call_answer_block(r, request, has_subs(p) ? sub_tag : tag)) return false;
    }
    r.text_blocks = text_blocks;
    return true;
}

// ALTERNATE: a worksheet without titles gets one for its first problem's
// print, kept in the view's list (the next harvest finds it written).
void add_first_title(build_run& r, int pos, Mondai& p, std::string_view align) {
    // titles_at_start stays 0 after this, so print_start and trailing_prints pass over the new
    // entry; here it is recorded in the list, not written to the document.
    if (pos != 0 || r.titles_at_start != 0 || p.print_header_index >= 0) return;
    const varno_style& s = r.style();
    const std::string frame = title_frame_start(true) + "<p text-align=\"" + std::string(align) +
                              "\"><font name=\"" + to_utf8(s.daimon_jfont) + "\" size=\"" +
                              float_to_str(s.daimon_size) + "pt\" /></p>" + std::string(kFrameEnd);
    auto& titles = r.b.env.headers.titles;
    titles.push_back({u"", to_wide(frame), 0, 0});
    // Taken after the push, so it is the new entry's own index: 0 if the list was empty.
    p.print_header_index = static_cast<int32_t>(titles.size()) - 1;
}

// ALTERNATE: the pass flags start again with every problem.
void start_alternate_problem(build_run& r) {
    const varno_style& s = r.style();
    r.pass.mark_placed = 0;
    // Must run before number_problem, while r.previous still holds the number before this problem.
    // It can be 0 again when print_start has just restarted the numbering.
    r.pass.answer_written = r.previous > 0 ? 1 : 0;
    r.pass.both_printed = s.show_kotae == 1 && s.show_kaisetsu == 1 ? 1 : 0;
    r.pass.visible_subs = 0;
    r.pass.whole_body_written = 0;
}

// A part that is switched off counts as written, so false means that a writer stopped the build.
bool whole_answer_blocks(build_run& r, int index, int32_t number, bool first, std::string_view kotae_tag,
                         std::string_view kaito_tag) {
    const varno_style& s = r.style();
    if (s.show_kotae == 1 &&
        !call_answer_block(r, {ANSWER_PASS_KOTAE, s.order, index, number, r.text_blocks, first}, kotae_tag))
        return false;
    return s.show_kaisetsu != 1 ||
           call_answer_block(r, {ANSWER_PASS_KAITO, s.order, index, number, r.text_blocks, first}, kaito_tag);
}

// ALTERNATE by sub-problem: the explanation body of a problem whose
// explanation is the teacher's own, written after its header.
bool own_explanation_body(build_run& r, int index, int32_t number) {
    Mondai& p = r.problem(index);
    varno_style& s = r.b.style;
    // The mark goes to the first shown problem, and the flag is set before writing so that the
    // answer block calls that follow see it as placed.
    const int mark = r.pass.mark_placed == 0 && p.shown == 1 ? 1 : 0;
    if (mark) r.pass.mark_placed = 1;
    // A stored body goes through the answer-part writer. Without one, a frame holding the problem
    // number and an empty font element is built here, so the explanation still has its place.
    if (p.p_body_text) {
        output_mondai_request request;
        request.problem_id = p.id;
        request.part_kind = "kaito";
        request.mode = PART_LARGE_TEXT;
        request.mark = mark;
        request.number = number;
        request.number_format = s.daimon_num;
        request.problem = index;
        return call_output_mondai(r, request, "output_single(5)");
    }
    std::string number_mark;
    make_mondai_number(p, number_mark, large_display_number(r.b, p, number), "", s.daimon_num, s.daimon_jfont,
                       s.daimon_lfont, s.daimon_size, 0, r.b.env.view.runs);
    std::string frame = "<frame type=\"kaito\" mondai-id=\"" + p.id + "\" original-flg=\"1\" show=\"" +
                        (p.shown == 1 ? "1" : "0") +
                        "\" space-before=\"7.75pt\"><p indent=\"-2.0em\" "
                        "indent2=\"-1em\" margin-left=\"2em\">" +
                        number_mark + "<font size=\"10.50pt\" name=\"Kelda Roman\" /></p></frame>";
    frame = respaced(frame, s, s.spacing_state);
    if (mark) insert_part_mark(frame, "kaito");
    // Set after respaced has used the old state, so that the block behind this frame is spaced
    // from state 1, a daimon gap in gap_before_pt.
    s.spacing_state = 1;
    return put(r, frame) && put(r, "\r\n");
}

// ALTERNATE by sub-problem: the question of the sub-problem at position u > 0.
bool later_sub_question(build_run& r, int index, int entry, int u) {
    // Three sources are tried in turn: the stored question text, the problem element among the
    // sub-problem's lines, and a placeholder frame. Position 0 doesn't come here because the
    // question-part writer handles it along with the problem's header.
    Mondai& p = r.problem(index);
    varno_style& s = r.b.style;
    const mondai_sub& sub = p.subs[static_cast<std::size_t>(entry)];
    output_mondai_request request;
    request.problem_id = p.id;
    request.part_kind = "mondai";
    request.mode = PART_ONE_SUB;
    request.number_format = s.shomon_num;
    request.problem = index;
    line_range found;
    // A stored question: the teacher's own, or one of a problem given by
    // sub-problem (as the question part writes them).
    const bool stored = (p.own_question == 1 && sub.sub_own == 1) || id_starts(p.id, "90");
    if (stored && sub.sub_q_body_text) {
        // sub_number carries the entry index here but the position plus 1 in the branch below. For
        // entry 4 at position 1 that is 4 here and 2 there.
        request.number = u;
        request.sub_number = entry;
        request.large_number = r.pass.visible_subs;
        return call_output_mondai(r, request, "output_mondai(5)");
    }
    if (find_tag_lines("problem", {sub.first_line, sub.last_line}, found, p.lines) == 1) {
        request.sub_number = u + 1;
        // Points at a local, so the range is valid for the duration of this call and the writer
        // must not keep it.
        request.lines = &found;
        return call_output_mondai(r, request, "output_mondai(5)");
    }
    const std::string frame = sub_question_placeholder(r.b, p, entry, r.pass.visible_subs);
    // State 2 stands for the shomon gap before the next block. The placeholder is built first,
    // from the state as it was.
    s.spacing_state = 2;
    if (!put(r, frame) || !put(r, "\r\n")) {
        // put sets the result but no tag, so the step is named here as the part calls do it.
        r.tag = "output_mondai(5)";
        return false;
    }
    return true;
}

// ALTERNATE by sub-problem: a problem with sub-problems, question, short
// answer and explanation alternating per sub-problem, then the footers.
bool alternate_sub_problems(build_run& r, int pos, int index) {
    Mondai& p = r.problem(index);
    const varno_style& s = r.style();
    // u is the place in number order and entry the index into p.subs; the two differ when the
    // entries aren't stored in that order.
    const std::vector<int> entries = subs_by_number(p);
    int32_t number = r.previous;
    for (int u = 0; u < static_cast<int>(entries.size()); ++u) {
        const int entry = entries[static_cast<std::size_t>(u)];
        // Counted before anything is written, so the number of visible sub-problems includes the
        // one in hand.
        if (sub_counted(p, entry)) ++r.pass.visible_subs;
        if (u == 0) {
            // The problem is numbered once, with its first sub-problem; later sub-problems and the
            // footers reuse the number. The caller makes sure that there is at least one entry.
            number = number_problem(r, p, true);
            if (s.show_mondai == 1 && !call_question_part(r, index, number, entry, "output_mondai(4)"))
                return false;
        } else if (s.show_mondai == 1 && !later_sub_question(r, index, entry, u)) {
            return false;
        }
        for (int pass : {ANSWER_PASS_KOTAE, ANSWER_PASS_KAITO}) {
            if ((pass == ANSWER_PASS_KOTAE ? s.show_kotae : s.show_kaisetsu) != 1) continue;
            // A new request for each sub-problem and pass, so body_written and the header piece
            // can't carry over to the next one.
            answer_block_request request{pass, s.order, index, number, r.text_blocks, pos == 0};
            if (u == 0) {
                request.piece = ANSWER_HEADER;
                if (!call_answer_block(r, request, "output_single(5)")) return false;
                // The order is header, own explanation body, then the sub-problem. body_written
                // tells the answer block writer at position 0 that the body is already in the
                // document.
                if (pass == ANSWER_PASS_KAITO && p.own_process == 1) {
                    if (!own_explanation_body(r, index, number)) return false;
                    request.body_written = true;
                }
            }
            request.piece = ANSWER_SUB;
            request.sub_entry = entry;
            request.sub_position = u;
            if (!call_answer_block(r, request, "output_single(5)")) return false;
        }
    }

    if (s.show_mondai == 1) {
        output_mondai_request footer;
        footer.problem_id = p.id;
        footer.part_kind = "mondai";
        footer.mode = PART_LARGE_FOOTER;
        footer.number = number;
        footer.number_format = s.daimon_num;
        footer.problem = index;
        line_range found;
        // The range is handed over for a problem with no stored footer text and no question of its
        // own. In other cases lines stays null, and the footer call is made all the same.
        if (find_tag_lines("qfooter", {p.first_line, p.last_line}, found, p.lines) == 1 && !p.q_footer_text &&
            p.own_question == 0)
            footer.lines = &found;
        if (!call_output_mondai(r, footer, "output_mondai(5)")) return false;
    }
    // Answer footers follow the question footer, after all sub-problems. With both parts printed,
    // the short-answer footer precedes the explanation footer.
    for (int pass : {ANSWER_PASS_KOTAE, ANSWER_PASS_KAITO}) {
        if ((pass == ANSWER_PASS_KOTAE ? s.show_kotae : s.show_kaisetsu) != 1) continue;
        answer_block_request request{pass, s.order, index, number, r.text_blocks, pos == 0};
        request.piece = ANSWER_FOOTER;
        if (!call_answer_block(r, request, "output_single(5)")) return false;
    }
    return true;
}

}  // namespace

// Call this before number_problem and before the print's start number is read, since it may set
// r.previous back to 0.
bool print_start(build_run& r, int pos) {
    if (r.titles_at_start <= 0) return true;
    const int k = r.problem(r.order[static_cast<std::size_t>(pos)]).print_header_index;
    const int titles = static_cast<int>(r.b.env.headers.titles.size());
    // A negative index opens no print, an index up to the current title has been passed already,
    // and one beyond the list has no entry.
    if (k < 0 || k <= r.current_title || k >= titles) return true;
    // Skipped entries become prints without problems: with current title 0 and k 3, entries 1 and
    // 2 are written first, then print 3 opens.
    for (int j = r.current_title + 1; j < k; ++j) {
        if (!empty_print(r, j, false)) return false;
        r.b.style.spacing_state = 0;
    }
    if (!opened_print(r, k)) return false;
    // The first block of a print gets no space before it.
    r.b.style.spacing_state = 0;
    r.current_title = k;
    // The next counted problem outside the text blocks then gets number 1.
    if (title_entry(r, k).resetDaimon == 1) r.previous = 0;
    return true;
}

bool trailing_prints(build_run& r) {
    // A build with a title label gets no trailing prints.
    if (!r.label.empty()) return true;
    if (r.style().order == ALTERNATE && r.b.env.view.work_mode == WORK_MODE_MYDB) return true;
    // The smaller count leaves out titles added during the build and stays within the list if it
    // has become shorter.
    const int titles = std::min<int>(r.titles_at_start, static_cast<int>(r.b.env.headers.titles.size()));
    for (int j = r.current_title + 1; j < titles; ++j) {
        if (!empty_print(r, j, true)) return false;
        r.b.style.spacing_state = 0;
    }
    return true;
}

bool arrange_mondai_only(build_run& r) {
    for (int pos = 0; pos < static_cast<int>(r.order.size()); ++pos) {
        const int index = r.order[static_cast<std::size_t>(pos)];
        if (!print_start(r, pos)) return false;
        const int32_t number = number_problem(r, r.problem(index), false);
        if (!call_question_part(r, index, number, -1, "output_mondai(1)")) return false;
    }
    return true;
}

bool arrange_mondai_then_kaito(build_run& r) {
    const varno_style& s = r.style();
    for (const auto& run : print_runs(r)) {
        if (!print_start(r, run.first)) return false;
        // Read after print_start, which may have restarted the numbering. With a start of 3 and
        // two ordinary counted problems, the questions and both answer passes each number them 4
        // and 5.
        const int32_t at_start = r.previous;
        for (int pos = run.first; pos < run.second; ++pos) {
            const int index = r.order[static_cast<std::size_t>(pos)];
            // Numbered even when questions aren't shown, as the step also advances the counters
            // and the spacing state.
            const int32_t number = number_problem(r, r.problem(index), false);
            if (s.show_mondai == 1 && !call_question_part(r, index, number, -1, "output_mondai(2)"))
                return false;
        }
        // With questions off and titles present, opened_print writes the heading as it opens a
        // print, so it isn't repeated here.
        if ((s.show_mondai == 1 || r.titles_at_start == 0) && shows_answers(s)) {
            if (s.show_mondai == 1 && r.toggles_on() && !put(r, kBuilderPageBreak)) return false;
            if (!put_heading(r, r.toggles_on() ? 1 : 0, r.current_title, kZenkaitoTag)) return false;
        }
        r.pass.answer_written = 0;
        if (!answer_pass(r, run, at_start, ANSWER_PASS_KOTAE, "output_single(1)", "output_single(2)") ||
            !answer_pass(r, run, at_start, ANSWER_PASS_KAITO, "output_single(6)", "output_single(6)"))
            return false;
    }
    return true;
}

bool arrange_alternate(build_run& r, bool by_sub) {
    const varno_style& s = r.style();
    for (int pos = 0; pos < static_cast<int>(r.order.size()); ++pos) {
        const int index = r.order[static_cast<std::size_t>(pos)];
        Mondai& p = r.problem(index);
        if (!print_start(r, pos)) return false;
        // Comes after print_start, which has to see the problem's header index as it was before a
        // title is added.
        add_first_title(r, pos, p, by_sub ? "right" : "left");
        start_alternate_problem(r);
        // A problem without usable sub-problems falls through to the whole-problem path, also in
        // the by-sub arrangement.
        if (by_sub && has_subs(p) && !subs_by_number(p).empty()) {
            if (!alternate_sub_problems(r, pos, index)) return false;
            continue;
        }
        const int32_t number = number_problem(r, p, true);
        if (s.show_mondai == 1 &&
            !call_question_part(r, index, number, -1, by_sub ? "output_mondai(7)" : "output_mondai(3)"))
            return false;
        if (!whole_answer_blocks(r, index, number, pos == 0, "output_single(3)", "output_single(4)"))
            return false;
    }
    return true;
}

bool arrange_kaito_only(build_run& r) {
    for (const auto& run : print_runs(r)) {
        if (!print_start(r, run.first)) return false;
        // Index 0 or none at the first problem is the case in which opened_print has written no
        // heading in this order with questions off.
        const bool first_print = run.first == 0 && r.problem(r.order[0]).print_header_index <= 0;
        if ((r.titles_at_start == 0 || first_print) && !put_heading(r, 1, 0, "output_zenkaito_midashi(2)"))
            return false;
        r.pass.answer_written = 0;
        const int32_t at_start = r.previous;
        // No question loop runs in this order, so these two passes do all the numbering and leave
        // r.previous ready for the next print.
        if (!answer_pass(r, run, at_start, ANSWER_PASS_KOTAE, "output_single(7)", "output_single(8)") ||
            !answer_pass(r, run, at_start, ANSWER_PASS_KAITO, "output_single(7)", "output_single(8)"))
            return false;
    }
    return true;
}
