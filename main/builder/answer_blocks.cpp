/*
 * Writes the answer part of one problem into a worksheet, in a pass for short answers or a pass
 * for explanations. A table of tags and member pointers describes each pass, so the same code
 * serves both. The entry function picks the table and runs either the questions-then-answers path
 * or the alternating path, whole or one piece at a time. Text goes out through two helpers that
 * store an error code and return false, at which the path stops. The pass state and the style's
 * spacing state outlive the single problem, so the order of problems and of calls affects what is
 * written.
 */
#include "main/builder/answer_blocks.h"

#include "main/builder/answer_part.h"
#include "main/builder/document_text.h"
#include "main/builder/frame_rewrite.h"
#include "main/builder/number_marks.h"
#include "main/builder/part_text.h"
#include "main/builder/problem_parts.h"
#include "main/builder/worksheet_doc.h"
#include "main/document/records/print_style.h"
#include "main/search/records/mondai.h"

namespace {

// What differs between the two passes.
struct pass_kind {
    // Goes into each request as the part kind and into the placeholder frame; alternating_header()
    // also compares it with "kotae".
    std::string_view name;
    std::string_view header_tag, body_tag, footer_tag;
    // The code distinguishes 1, the teacher's own part, and 0; alternating_header() writes nothing
    // for other values.
    int32_t Mondai::*own;
    frame_text Mondai::*header;
    frame_text Mondai::*body;
    frame_text Mondai::*footer;
    frame_text mondai_sub::*sub_body;
    // The style flag that must be exactly 1 for the pass to be written at all.
    int32_t varno_style::*printed;
};

// The entries are positional. Several neighbours share a type, so two swapped tags or text
// pointers would still compile and would put header, body or footer text in the wrong place.
constexpr pass_kind kShortAnswers{"kotae",
                                  "cheader",
                                  "conclusion",
                                  "cfooter",
                                  &Mondai::own_conclusion,
                                  &Mondai::c_header_text,
                                  &Mondai::c_body_text,
                                  &Mondai::c_footer_text,
                                  &mondai_sub::sub_c_body_text,
                                  &varno_style::show_kotae};
constexpr pass_kind kExplanations{"kaito",
                                  "pheader",
                                  "process",
                                  "pfooter",
                                  &Mondai::own_process,
                                  &Mondai::p_header_text,
                                  &Mondai::p_body_text,
                                  &Mondai::p_footer_text,
                                  &mondai_sub::sub_p_body_text,
                                  &varno_style::show_kaisetsu};

// One problem's answer block in one pass.
struct answer_block {
    worksheet_build& b;
    const answer_block_request& r;
    // Belongs to the caller and carries over from problem to problem; the block itself lives for
    // one call of output_answer_block().
    answer_pass_state& pass;
    const pass_kind& k;
    Mondai& p;
    std::string& msg;
    // Stays 0 while all goes well; otherwise it holds the code of output_mondai() or PART_FULL,
    // and is what the caller finally gets.
    int result = 0;
    int32_t m;  // the problem's number in the pass
    int both;   // the mark flag of the calls that take it
    line_range whole_range;

    answer_block(worksheet_build& build, const answer_block_request& request, answer_pass_state& state,
                 const pass_kind& kind, Mondai& problem, std::string& message)
        : b(build), r(request), pass(state), k(kind), p(problem), msg(message), m(request.number) {
        // In the ALTERNATE order the flag is 1 whatever both_printed says; in the other orders it
        // follows both_printed.
        both = r.order == ALTERNATE ? 1 : pass.both_printed;
        whole_range = {p.first_line, p.last_line};
    }

    int own() const { return p.*k.own; }
    bool id90() const { return id_starts(p.id, "90"); }
    // A reference into the build's style, so an assignment through it stays in force after this
    // block is done.
    int32_t& state() { return b.style.spacing_state; }
    // Any result other than 1 counts as not found, and callers then must not use the range.
    bool find(std::string_view tag, const line_range& in, line_range& found) const {
        return find_tag_lines(tag, in, found, p.lines) == 1;
    }
    line_range sub_range(int entry) const {
        const mondai_sub& s = p.subs[static_cast<std::size_t>(entry)];
        return {s.first_line, s.last_line};
    }

    // The mark for a call made while no call of the pass took it yet and the
    // problem is printed; the call takes it.
    int first_shown(int mark, bool also = true) {
        // Taking the mark is a side effect of evaluating the argument: mark_placed becomes 1 even
        // when the mark passed in is 0. Call it only where the output call really follows. A
        // problem that is not printed leaves the mark for a later one.
        if (pass.mark_placed || p.shown != 1 || !also) return 0;
        pass.mark_placed = 1;
        return mark;
    }

    // A false return means result is set and the caller has to stop. The two ranges are passed as
    // pointers to the callers' variables, or null where there is no such range.
    bool call(int mode, int mark, int32_t number, int32_t sub_number, const line_range* part_range,
              const line_range* lines, int32_t large_number) {
        output_mondai_request q;
        q.problem_id = p.id;
        q.part_kind = k.name;
        q.mode = mode;
        q.mark = mark;
        q.number = number;
        // Sub-problems are numbered in the style's shomon format, and all other modes in its
        // daimon format.
        q.number_format = mode == PART_ONE_SUB ? b.style.shomon_num : b.style.daimon_num;
        q.sub_number = sub_number;
        q.part_range = part_range;
        q.lines = lines;
        q.colour = 0;
        q.problem = r.problem;
        q.large_number = large_number;
        result = output_mondai(b, q, msg);
        return result == 0;
    }

    // The frame of a sub-problem without its own short answer or
    // explanation, with the sub-problem's number.
    bool placeholder(int entry, int32_t sub_number) {
        const varno_style& s = b.style;
        std::string mark;
        make_mondai_number(p, mark, sub_number, "", s.shomon_num, s.shomon_jfont, s.shomon_lfont,
                           s.shomon_size, 0, b.env.view.runs);
        // Two numbers are in play: the frame gets the place in p.subs, while the visible mark gets
        // the place in number order. For entry 1 printed first, the frame gets 2 and the mark 1.
        std::string frame = respaced(placeholder_answer_frame(k.name, p.id, entry + 1, mark), s,
                                     r.first_in_print_order ? SPACE_DAIMON : SPACE_SHOMON);
        // A sub-problem that is not printed keeps its placeholder hidden.
        frame = shown_as(frame, p.subs[static_cast<std::size_t>(entry)].shown);
        // A negative result of output_str() is turned into PART_FULL, so this failure stops the
        // block just as one from call() does.
        if (output_str(b.out, frame + "\r\n") >= 0) return true;
        result = PART_FULL;
        return false;
    }

    bool questions_then_answers();
    bool alternating_header();
    bool alternating_sub(int position, int entry);
    bool alternating_footer();
    bool alternating();
};

// Without sub-problems it writes header, text and footer. With them it goes through the
// sub-problems in number order, and each one gets its stored text, its element's lines or a
// placeholder.
bool answer_block::questions_then_answers() {
    if (!problem_counted(p) && absent_or_deleted(p.*k.body) && absent_or_deleted(p.q_body_text)) {
        // A problem the teacher took off the worksheet without any text.
        p.*k.own = 0;
        if (r.text_blocks + m > 0 && !r.first_in_print_order && pass.answer_written) state() = 1;
        return true;
    }
    line_range header, body, footer;
    const bool has_header = find(k.header_tag, whole_range, header);
    const bool has_body = find(k.body_tag, whole_range, body);
    const bool has_footer = find(k.footer_tag, whole_range, footer);
    // A stored text takes precedence over the element in the document: the element's lines are
    // used for header and footer only where nothing is stored.
    const bool stored_header = static_cast<bool>(p.*k.header);
    const bool stored_footer = static_cast<bool>(p.*k.footer);
    const std::vector<int> entries = subs_by_number(p);

    if (entries.empty()) {
        if (has_header && !stored_header) {
            if (!call(PART_LARGE_HEADER, first_shown(both), m, 0, nullptr, &header, 0)) return false;
        } else if (!call(PART_LARGE_HEADER, first_shown(both, stored_header && m >= 1), m, 0, nullptr,
                         nullptr, 0)) {
            return false;
        }
        if (own() == 0 && !id90()) {
            if (has_body) {
                if (!call(PART_LARGE_TEXT, first_shown(both), m, 0, nullptr, &body, 0)) return false;
                pass.answer_written = 1;
            } else if (p.*k.body && r.text_blocks + m > 0 && !r.first_in_print_order && pass.answer_written) {
                state() = 1;
            }
        } else if (own() == 1 || own() == 0) {
            // The teacher's own part, or one given by sub-problem (whose
            // header the call above has written already).
            if (!call(PART_LARGE_TEXT, first_shown(both), m, 0, nullptr, has_body ? &body : nullptr, 0))
                return false;
            if (p.shown == 1) pass.answer_written = 1;
        }
        // The footer call is made in any case here; the range only decides whether the element's
        // lines go with it.
        const bool by_range = has_footer && !stored_footer;
        return call(PART_LARGE_FOOTER, 0, m, 0, nullptr, by_range ? &footer : nullptr, 0);
    }

    const line_range* part_range = has_body ? &body : nullptr;
    // Only these problems get their header before the loop. For the others it is written in the
    // loop, just ahead of the first sub-problem.
    if ((own() == 1 || id90()) &&
        !call(PART_LARGE_HEADER, first_shown(both, stored_header && m > 0), m, 0, nullptr, nullptr, 0))
        return false;
    // The pass state still holds the previous problem's values, so both have to be cleared before
    // the loop.
    pass.visible_subs = 0;
    pass.whole_body_written = 0;
    for (int u = 0; u < static_cast<int>(entries.size()); ++u) {
        const int entry = entries[static_cast<std::size_t>(u)];
        const mondai_sub& s = p.subs[static_cast<std::size_t>(entry)];
        // Counts only the sub-problems that sub_counted() accepts. If the second of three is not
        // counted, the values run 1, 1, 2 while u + 1 runs 1, 2, 3.
        if (sub_counted(p, entry)) ++pass.visible_subs;
        // The whole problem's body lines go with the first sub-problem only, so they are not
        // handed over again for later ones.
        const line_range* first_range = u == 0 ? part_range : nullptr;
        if (u == 0 && own() == 1) {
            if (!call(PART_LARGE_TEXT, first_shown(both), m, 0, nullptr, part_range, 0)) return false;
            pass.whole_body_written = 1;
            if (p.shown == 1) pass.answer_written = 1;
        } else if (u == 0 && id90()) {
            // A stored answer of the sub-problem takes the number of its
            // question; otherwise the number is the whole problem's.
            const int32_t number = s.sub_own == 1 && s.*k.sub_body ? pass.visible_subs : m;
            if (!call(PART_ONE_SUB, first_shown(both), 0, 1, part_range, nullptr, number)) return false;
            pass.whole_body_written = 1;
            if (p.shown == 1) pass.answer_written = 1;
        }
        line_range sub_body;
        const bool has_sub_body = find(k.body_tag, sub_range(entry), sub_body);
        const bool own_sub = (own() == 1 || id90()) && s.sub_own == 1;
        if (!own_sub) {
            // If the whole text was written just above, the first sub-problem skips its opening
            // call and goes straight to its own body or placeholder.
            if (!(u == 0 && pass.whole_body_written)) {
                if (u == 0 && has_header && m > 0 && own() == 0) {
                    if (!call(PART_LARGE_HEADER, first_shown(both), m, 0, nullptr, &header, 0)) return false;
                    // output_mondai() receives the build with this state in it, so the value has
                    // to be set between the header call and the sub-problem call; it becomes 2
                    // after the latter.
                    state() = 3;
                }
                if (!call(PART_ONE_SUB, first_shown(both), 0, u + 1, first_range, nullptr, u == 0 ? m : 0))
                    return false;
                state() = 2;
            }
            // A sub-problem without its own answer still shows up: either its element's lines are
            // written or a numbered placeholder is.
            if (has_sub_body) {
                if (!call(PART_ONE_SUB, 0, 0, u + 1, nullptr, &sub_body, 0)) return false;
            } else if (!placeholder(entry, u + 1)) {
                return false;
            }
        } else {
            // The first sub-problem of a problem given by sub-problem has had
            // its stored text written by the call for the whole problem.
            const bool written = u == 0 && id90() && own() != 1 && s.*k.sub_body;
            // Stored text goes out without element lines. Only when there is none are the
            // element's lines passed, if it has any.
            const bool stored = own() == 1 && s.*k.sub_body;
            if (!written && !call(PART_ONE_SUB, 0, 0, u + 1, stored ? first_range : nullptr,
                                  !stored && has_sub_body ? &sub_body : nullptr, pass.visible_subs))
                return false;
            if (p.shown == 1) pass.answer_written = 1;
        }
    }
    const bool by_range = has_footer && !stored_footer;
    // A stored footer (the teacher's edit) is written as it is.
    if (own() == 0 && !id90())
        return !(by_range || stored_footer) ||
               call(PART_LARGE_FOOTER, 0, m, 0, nullptr, by_range ? &footer : nullptr, 0);
    // With the teacher's own part the footer call is made even without a footer element, and the
    // element's lines are then not passed.
    return call(PART_LARGE_FOOTER, 0, m, 0, nullptr, by_range && own() == 0 ? &footer : nullptr, 0);
}

bool answer_block::alternating_header() {
    // The mark is taken only if a header is stored and the number is above 0; the call itself is
    // made either way.
    if (own() == 1)
        return call(PART_LARGE_HEADER, first_shown(both, p.*k.header && m > 0), m, 0, nullptr, nullptr, 0);
    if (own() != 0) return true;
    // In the alternating order the short answer's header takes the mark
    // only when explanations are printed as well.
    const int mark = r.order == ALTERNATE && k.name == "kotae" ? pass.both_printed : both;
    // A stored header, the teacher's edit of the one made from the element,
    // is written as it is (and takes the mark only where it is written).
    if (p.*k.header) return call(PART_LARGE_HEADER, first_shown(mark, m > 0), m, 0, nullptr, nullptr, 0);
    line_range header;
    if (find(k.header_tag, whole_range, header))
        return call(PART_LARGE_HEADER, first_shown(mark), m, 0, nullptr, &header, 0);
    // Neither a stored header nor an element is no error: nothing is written and the block goes
    // on.
    return true;
}

// u is the place in number order and entry the index in p.subs. visible_subs is only read here:
// alternating() advances it, and a caller asking for single pieces has to bring it along in the
// pass state.
bool answer_block::alternating_sub(int u, int entry) {
    const bool alternate = r.order == ALTERNATE;
    const mondai_sub& s = p.subs[static_cast<std::size_t>(entry)];
    line_range body, sub_body;
    const bool has_body = u == 0 && find(k.body_tag, whole_range, body);
    const line_range* first_range = has_body ? &body : nullptr;
    const bool has_sub_body = find(k.body_tag, sub_range(entry), sub_body);
    // The flag is this pass's own: by sub-problem, the short-answer and
    // explanation pieces of a sub-problem come in turn.
    if (u == 0) pass.whole_body_written = 0;

    if (u == 0 && own() == 1) {
        // The builder may have written the whole problem's explanation
        // itself.
        if (!r.body_written && !call(PART_LARGE_TEXT, first_shown(both), m, alternate ? 1 : 0,
                                     alternate ? first_range : nullptr, nullptr, 0))
            return false;
        // Set even when the builder wrote the text itself, so that the first sub-problem does not
        // open with a second call below.
        pass.whole_body_written = 1;
    }
    // A problem given by sub-problem has its sub-problems' stored answers
    // written once each, numbered as their questions, the first taking the
    // part mark.
    const bool stored_by_sub = own() == 0 && id90() && s.sub_own == 1 && s.*k.sub_body;
    if ((own() == 1 && s.sub_own == 1) || stored_by_sub) {
        // stored_by_sub implies a stored text, so one of the next two calls is sure to use the
        // mark taken here.
        const int mark = stored_by_sub ? first_shown(both) : 0;
        if (!alternate) return call(PART_ONE_SUB, mark, 0, u + 1, nullptr, nullptr, pass.visible_subs);
        if (s.*k.sub_body) return call(PART_ONE_SUB, mark, 0, u + 1, first_range, nullptr, pass.visible_subs);
        // In the ALTERNATE order a sub-problem with neither stored text nor element lines is
        // passed over as a success, without a placeholder.
        return !has_sub_body || call(PART_ONE_SUB, 0, 0, u + 1, nullptr, &sub_body, pass.visible_subs);
    }
    // True for every sub-problem after the first as well; it is false only for the first one when
    // the whole text is already written.
    const bool first_call = !(u == 0 && pass.whole_body_written);
    if (first_call && !call(PART_ONE_SUB, first_shown(both), 0, u + 1, first_range, nullptr, u == 0 ? m : 0))
        return false;
    // After an opening call the state is 1 in the ALTERNATE order and 2 in the others. Without
    // that call the others get 1 and ALTERNATE keeps what it had.
    if (alternate && first_call) state() = 1;
    if (!alternate) state() = first_call ? 2 : 1;
    if (has_sub_body) return call(PART_ONE_SUB, 0, 0, u + 1, nullptr, &sub_body, 0);
    return placeholder(entry, u + 1);
}

bool answer_block::alternating_footer() {
    line_range footer;
    const bool by_range = find(k.footer_tag, whole_range, footer) && !(p.*k.footer);
    // In the ALTERNATE order the footer call is made whether or not a footer exists; in the
    // others, own 0 needs a stored footer or an element.
    if (r.order == ALTERNATE)
        return call(PART_LARGE_FOOTER, 0, m, 0, nullptr, by_range && own() == 0 ? &footer : nullptr, 0);
    if (own() == 1 || (own() == 0 && p.*k.footer))
        return call(PART_LARGE_FOOTER, 0, m, 0, nullptr, nullptr, 0);
    return own() != 0 || !by_range || call(PART_LARGE_FOOTER, 0, m, 0, nullptr, &footer, 0);
}

bool answer_block::alternating() {
    if (!alternating_header()) return false;
    const std::vector<int> entries = subs_by_number(p);
    if (entries.empty()) {
        line_range body;
        const bool has_body = find(k.body_tag, whole_range, body);
        if (own() == 1) {
            // Only the ALTERNATE order passes the body's lines along with the teacher's own text.
            const bool range = r.order == ALTERNATE && has_body;
            if (!call(PART_LARGE_TEXT, first_shown(both), m, 0, nullptr, range ? &body : nullptr, 0))
                return false;
            if (p.shown == 1) pass.answer_written = 1;
        } else if (own() == 0) {
            if (has_body) {
                if (!call(PART_LARGE_TEXT, first_shown(both), m, 0, nullptr, &body, 0)) return false;
                state() = 1;
            } else if (r.order == KAITOONLY && p.*k.body && r.text_blocks + m > 0 &&
                       !r.first_in_print_order && pass.answer_written) {
                state() = 1;
            }
        }
    } else {
        pass.visible_subs = 0;
        pass.whole_body_written = 0;
        for (int u = 0; u < static_cast<int>(entries.size()); ++u) {
            const int entry = entries[static_cast<std::size_t>(u)];
            // Counted before the sub-problem is written, so that its number already includes
            // itself.
            if (sub_counted(p, entry)) ++pass.visible_subs;
            if (!alternating_sub(u, entry)) return false;
        }
    }
    return alternating_footer();
}

}  // namespace

// Returns 0 when all went well, and also when the problem index is out of range or the style does
// not print this pass; nothing is written in those two cases.
int output_answer_block(worksheet_build& build, const answer_block_request& request, answer_pass_state& pass,
                        std::string& msg) {
    if (request.problem < 0 || static_cast<std::size_t>(request.problem) >= build.problems.entries.size())
        return 0;
    const pass_kind& kind = request.pass == ANSWER_PASS_KAITO ? kExplanations : kShortAnswers;
    if (build.style.*kind.printed != 1) return 0;
    Mondai& p = build.problems.entries[static_cast<std::size_t>(request.problem)];
    answer_block block(build, request, pass, kind, p, msg);
    // This order writes the whole block at once and does not look at the requested piece.
    if (request.order == MONDAITHENKAITO) {
        block.questions_then_answers();
        return block.result;
    }
    // The methods' return values can be dropped here because block.result keeps the code of a
    // failed call.
    switch (request.piece) {
        case ANSWER_HEADER:
            block.alternating_header();
            break;
        case ANSWER_SUB:
            // An entry outside p.subs writes nothing and leaves the result at 0.
            if (request.sub_entry >= 0 && static_cast<std::size_t>(request.sub_entry) < p.subs.size())
                block.alternating_sub(request.sub_position, request.sub_entry);
            break;
        case ANSWER_FOOTER:
            block.alternating_footer();
            break;
        default:
            block.alternating();
            break;
    }
    return block.result;
}
