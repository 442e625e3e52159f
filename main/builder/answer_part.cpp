/*
 * Writes one piece of a problem's question, short answer or explanation into the build's output:
 * large header, one sub-problem, whole text or large footer. output_mondai looks up the row of the
 * part kind, wraps problem and request in an answer_piece and runs the method of the mode. Stored
 * texts are rewritten (number, mark, show flag, spacing) before they go out; otherwise frames are
 * made from the problem's lines. The pieces share a spacing state that decides the gap before the
 * next frame, so they have to be written in document order.
 */
#include "main/builder/answer_part.h"

#include <algorithm>
#include <new>
#include <utility>

#include "main/builder/block_text.h"
#include "main/builder/document_text.h"
#include "main/builder/frame_rewrite.h"
#include "main/builder/number_marks.h"
#include "main/builder/part_text.h"
#include "main/builder/problem_parts.h"
#include "main/document/records/print_style.h"
#include "main/editengine/number_runs.h"
#include "main/search/records/mondai.h"

namespace {

// What differs between the three part kinds.
struct part_kind {
    std::string_view name;
    std::string_view large_header_type, large_footer_type, sub_header_type, sub_footer_type;
    std::string_view header_tag, footer_tag;  // problem-text elements
    // Member pointers let the same methods work on each kind: p.*k.own is own_conclusion for short
    // answers and own_process for explanations.
    int32_t Mondai::*own;
    frame_text Mondai::*header;
    frame_text Mondai::*body;
    frame_text Mondai::*footer;
    frame_text mondai_sub::*sub_header;
    frame_text mondai_sub::*sub_body;
    frame_text mondai_sub::*sub_footer;
    // Read in generated(), where a zero setting turns on the fixed first-line rule for
    // whole-problem lines.
    int32_t varno_style::*printed;
    char letter;
};

// The values are matched to part_kind by position, and many neighbours have the same type, so two
// swapped entries would still compile and send a text to the wrong frame or field.
constexpr part_kind kKotae{"kotae",
                           "b-ko-header",
                           "b-ko-footer",
                           "s-ko-header",
                           "s-ko-footer",
                           "cheader",
                           "cfooter",
                           &Mondai::own_conclusion,
                           &Mondai::c_header_text,
                           &Mondai::c_body_text,
                           &Mondai::c_footer_text,
                           &mondai_sub::sub_c_header_text,
                           &mondai_sub::sub_c_body_text,
                           &mondai_sub::sub_c_footer_text,
                           &varno_style::show_kotae,
                           'A'};
constexpr part_kind kKaito{"kaito",
                           "b-an-header",
                           "b-an-footer",
                           "s-an-header",
                           "s-an-footer",
                           "pheader",
                           "pfooter",
                           &Mondai::own_process,
                           &Mondai::p_header_text,
                           &Mondai::p_body_text,
                           &Mondai::p_footer_text,
                           &mondai_sub::sub_p_header_text,
                           &mondai_sub::sub_p_body_text,
                           &mondai_sub::sub_p_footer_text,
                           &varno_style::show_kaisetsu,
                           'B'};
// Questions use less of their row than the other kinds: large_header() returns at once for them,
// and sub_piece() does not call sub_header() or sub_footer().
constexpr part_kind kMondai{"mondai",
                            "b-qu-header",
                            "b-qu-footer",
                            "s-qu-header",
                            "s-qu-footer",
                            "qheader",
                            "qfooter",
                            &Mondai::own_question,
                            &Mondai::q_header_text,
                            &Mondai::q_body_text,
                            &Mondai::q_footer_text,
                            &mondai_sub::sub_q_header_text,
                            &mondai_sub::sub_q_body_text,
                            &mondai_sub::sub_q_footer_text,
                            &varno_style::show_mondai,
                            'B'};

// The result points to one of the constants above, so a piece can keep a reference to it; an
// unknown name gives null, which output_mondai checks before use.
const part_kind* find_kind(std::string_view name) {
    for (const part_kind* k : {&kKotae, &kKaito, &kMondai})
        if (k->name == name) return k;
    return nullptr;
}

// If the rewrite reports failure, the frame comes back as it was and not half changed.
std::string set_show(std::string_view frame, int shown, int question) {
    std::string out;
    if (set_frame_show(shown, frame, out, question) != 0) out = frame;
    return out;
}

// The writing of one piece.
struct answer_piece {
    part_writer w;
    // The request, problem and style are held by reference, so the piece must not outlive the
    // output_mondai call that made it.
    const output_mondai_request& q;
    const part_kind& k;
    Mondai& p;
    const varno_style& s;
    int mark;  // the part mark is still wanted
    std::string colour;
    std::string g0;  // the space before the whole-problem frame

    answer_piece(worksheet_build& b, Mondai& problem, const output_mondai_request& request,
                 const part_kind& kind)
        : w(b, problem), q(request), k(kind), p(problem), s(b.style), mark(request.mark) {
        // Only explanations are coloured, and a request colour of 0 is what turns the red on.
        colour = k.name == "kaito" && q.colour == 0 ? " fore-color=\"255,0,0\"" : "";
        // Taken before anything is written, so the whole-problem frame uses the spacing left by
        // the piece before it, even if state() changes later.
        g0 = points_text(gap_before_pt(s.spacing_state, s, q.mode == PART_LARGE_TEXT ? 1 : 0));
    }

    // Returned by reference: the methods assign to it after a frame. In this code 1 is left after
    // a whole text, 2 after a sub-problem text, 3 after a stored or large header and 4 after a
    // large or stored footer, with exceptions noted where they occur.
    int32_t& state() { return w.state(); }
    bool question() const { return k.name == "mondai"; }
    // An id that starts with 90, such as 90000001, counts as own even when its flag is 0.
    bool own() const { return p.*k.own == 1 || id_starts(p.id, "90"); }
    float pitch() const { return s.size + s.gyokan; }
    // Only the value 1 shows a frame; other values are written as 0.
    std::string show_text(int shown) const { return shown == 1 ? "1" : "0"; }

    // The part mark paragraph, once per call.
    std::string mark_paragraph(std::string_view end) {
        // Cleared before the paragraph is written; callers test mark first, so a second frame of
        // the same piece gets none.
        mark = 0;
        return "<p>" + part_mark_font(k.name) + "</p>" + std::string(end);
    }
    // A stored text without its part mark paragraphs (the forms with CR LF in
    // sub-problem texts), and with one again when it is wanted.
    std::string without_marks(std::string_view text, std::string_view end) const {
        // Each round works on the output of the one before, so both spellings of the paragraph tag
        // are handled. The end text belongs to the match and has to be what follows the paragraph
        // in the stored text.
        std::string current(text), out;
        for (std::string_view open : {"<p >", "<p>"}) {
            remove_frame_lead(current, out,
                              std::string(open) + part_mark_font(k.name) + "</p>" + std::string(end));
            current = out;
        }
        return current;
    }
    std::string with_wanted_mark(std::string text) {
        // A mark paragraph the teacher typed into still opens with the mark:
        // it stays as she left it, with no second mark paragraph before it.
        const std::string typed_mark = part_mark_font(k.name);
        // The test leaves out the closing tag, so it also matches a mark followed by typed words.
        // Callers run without_marks() first, which takes away the paragraphs that hold the mark
        // alone.
        if (mark && (frame_lead_starts_with(text, "<p>" + typed_mark) ||
                     frame_lead_starts_with(text, "<p >" + typed_mark))) {
            mark = 0;
            std::string out;
            // An empty lead adds no paragraph but still sends the text through the same rewrite as
            // an inserted mark; on failure the text is kept.
            if (insert_frame_lead(text, out, "") == 0) text = std::move(out);
            return text;
        }
        // The mark stays wanted if it could not be inserted.
        if (mark && insert_part_mark(text, k.name)) mark = 0;
        return text;
    }

    // Frame starts of the made frames.
    std::string whole_start() const {
        // Question frames name mondai-id before type, the other kinds type before mondai-id;
        // plain_start() and sub_start() keep the same order unless told otherwise.
        const std::string id = " mondai-id=\"" + p.id + "\"";
        const std::string type = " type=\"" + std::string(k.name) + "\"";
        return "<frame" + (question() ? id + type : type + id) + colour + " space-before=\"" + g0 +
               "\" show=\"" + show_text(p.shown) + "\">\r\n";
    }
    std::string plain_start(std::string_view gap) const {
        if (!question())
            return "<frame type=\"" + std::string(k.name) + "\" mondai-id=\"" + p.id + "\"" +
                   std::string(gap) + " show=\"" + show_text(p.shown) + "\">\r\n";
        return "<frame mondai-id=\"" + p.id + "\" type=\"mondai\"" + (p.shown == 1 ? " " : "") +
               std::string(gap) + " show=\"" + show_text(p.shown) + "\">\r\n";
    }
    // Entries count from 0 and seq from 1, so entry 0 gets seq 1. The show flag is the
    // sub-problem's, not the problem's.
    std::string sub_start(std::string_view gap, int entry, bool type_first) const {
        const mondai_sub& sub = p.subs[static_cast<std::size_t>(entry)];
        const std::string id = " mondai-id=\"" + p.id + "\"";
        const std::string type = " type=\"" + std::string(k.name) + "\"";
        return "<frame" + (question() && !type_first ? id + type : type + id) + std::string(gap) +
               " show=\"" + show_text(sub.shown) + "\" seq=\"" + std::to_string(entry + 1) + "\">\r\n";
    }
    // With a kaito_findent of 0 the indent is -2em, which takes back the 2em margin for the first
    // line, so the number hangs to the left of the lines below. The end text can also close the
    // frame.
    std::string number_paragraph(std::string_view mark_text, std::string_view end) const {
        return "<p indent=\"" + format_em_value(s.kaito_findent - 2) + "\" margin-left=\"2em\">" +
               std::string(mark_text) + "</p>" + std::string(end);
    }

    bool lines_frame(const std::string& tag, const line_range& range, const line_rules& rules) {
        return w.put(tag) && write_part_lines(w, range, rules) && w.put("</frame>\r\n");
    }

    bool large_header();
    bool sub_piece();
    bool sub_header(int entry);
    bool own_sub_text(int entry);
    bool own_sub_question();
    bool sub_footer(int entry);
    bool large_text();
    bool large_footer();
    bool generated(int entry);
    int own_sub_spacing(const mondai_sub& sub, int position);
};

bool answer_piece::large_header() {
    // No large header is written for questions here; true means there was nothing to do, not that
    // something was written.
    if (question()) return true;
    const frame_text& stored = p.*k.header;
    if (stored) {
        std::string text;
        if (p.shown == 1) {
            // A shown stored header is written only with a counted problem. Without a number
            // nothing goes out, and both the state and the wanted mark stay as they were.
            if (q.number <= 0) return true;
            text = shown_as(respaced(with_wanted_mark(without_marks(*stored, "")), s, state()), 1);
        } else {
            // A hidden header keeps its text as stored and does not use up the wanted mark.
            text = respaced(shown_as(*stored, 0), s, state());
        }
        if (!w.put_stored(text)) return false;
        state() = 3;
        return true;
    }
    // Without a stored header, the request's lines are the header element; a null pointer means
    // there is none.
    if (!q.lines) return true;
    const std::string tag = "<frame type=\"" + std::string(k.large_header_type) + "\" mondai-id=\"" + p.id +
                            "\"" + gap_attribute(gap_before_pt(state(), s, 1)) + " show=\"" +
                            show_text(p.shown) + "\">\r\n";
    if (!w.put(tag) || (mark && !w.put(mark_paragraph("\r\n")))) return false;
    line_rules rules;
    rules.state_after = 3;
    rules.keep_first_space = rules.keep_other_space = true;
    return write_part_lines(w, *q.lines, rules) && w.put("</frame>\r\n");
}

// The spacing kind of an own stored sub-problem text by its flags.
int answer_piece::own_sub_spacing(const mondai_sub& sub, int position) {
    // The position counts from 0, so callers pass the sub-problem number less one.
    const bool before = hidden_own_before(position, p, PART_ONE_SUB) == 1;
    // Example: an unedited shown text under large number 1 gives 3 straight after a header (state
    // 3) and SPACE_AFTER_SUB in state 2; under large number 2 it gives the current state.
    if (sub.edit_state == 0 && sub.shown == 1)
        return q.large_number == 1 ? (state() == 3 ? 3 : SPACE_AFTER_SUB) : state();
    if ((sub.edit_state == 0 && sub.shown == 0) || (sub.edit_state == 1 && sub.shown == 1))
        return before ? SPACE_AFTER_SUB : state();
    return state();
}

bool answer_piece::sub_piece() {
    // own_sub_question() answers true once it has taken the case, even if a write failed, so
    // success is read from w.full.
    if (question() && own_sub_question()) return !w.full;
    if (w.full) return false;
    const std::vector<int> table = sub_number_table(p);
    const int n = q.sub_number;
    if (n < 1 || n > kMaxSubProblems) return true;
    // The table turns the printed number, counted from 1, into an index into p.subs; a negative
    // entry means no sub-problem has that number, and nothing is written.
    const int entry = table[static_cast<std::size_t>(n - 1)];
    if (entry < 0) return true;
    if (!question()) {
        if (!sub_header(entry)) return false;
        const mondai_sub& sub = p.subs[static_cast<std::size_t>(entry)];
        // All three conditions are needed: without the sub-problem's own flag or a stored body,
        // the text is made from the problem's lines. The sub_footer() call after it still matters
        // for a 90 id whose own flag is 0, since it can write the footer element.
        if (own() && sub.sub_own == 1 && sub.*k.sub_body) return own_sub_text(entry) && sub_footer(entry);
    }
    return generated(entry) && (question() || sub_footer(entry));
}

bool answer_piece::sub_header(int entry) {
    mondai_sub& sub = p.subs[static_cast<std::size_t>(entry)];
    frame_text& stored = sub.*k.sub_header;
    if (own() && stored) {
        std::string text;
        if (sub.shown == 1) {
            // The stored header itself loses its part mark and its new-frame
            // marker.
            remove_mode_new(without_marks(*stored, "\r\n"), text);
            // This changes the problem itself, so a later build starts from the cleaned header.
            stored = text;
            const bool before = hidden_own_before(q.sub_number - 1, p, PART_ONE_SUB) == 1;
            text = shown_as(respaced(text, s, before ? SPACE_AFTER_SUB : state()), 1);
        } else {
            // A state of 1 is treated as 3 here, so a hidden header after a whole text is spaced
            // as after a header.
            text = respaced(shown_as(*stored, 0), s, state() == 1 ? 3 : state());
        }
        if (!w.put_stored(text)) return false;
        state() = 3;
        return true;
    }
    line_range range;
    // The header element is used only if no stored header exists and the request brings no part
    // range; the search stays within this sub-problem's own lines.
    if ((p.*k.own == 0 || id_starts(p.id, "90")) && !stored && !q.part_range && q.lines &&
        find_tag_lines(k.header_tag, {sub.first_line, sub.last_line}, range, p.lines) == 1) {
        const std::string tag = "<frame type=\"" + std::string(k.sub_header_type) + "\" mondai-id=\"" + p.id +
                                "\"" + gap_attribute(gap_before_pt(state(), s, 0)) + " seq=\"" +
                                std::to_string(q.sub_number) + "\" show=\"" + show_text(sub.shown) +
                                "\">\r\n";
        line_rules rules;
        rules.state_after = 2;
        rules.keep_first_space = rules.keep_other_space = true;
        return lines_frame(tag, range, rules);
    }
    return true;
}

// The teacher's own short answer or explanation of a sub-problem, with its
// stored footer.
bool answer_piece::own_sub_text(int entry) {
    mondai_sub& sub = p.subs[static_cast<std::size_t>(entry)];
    const std::string mark_text = sub_number_mark(w.b, p, q.large_number, "", q.number_format, 2);
    std::string text = with_number(w.b, *(sub.*k.sub_body), mark_text), out;
    remove_mode_new(text, out);
    const int seq = entry + 1;
    // The two helpers take their arguments in different orders: set_frame_seq has the number
    // first, set_seq_attribute has it last. Both read from out and write to text.
    const int seq_result =
        k.name == "kaito" ? set_frame_seq(seq, out, text, 0) : set_seq_attribute(text, out, seq);
    // On failure the text goes on without a new seq, but with its number.
    if (seq_result != 0) text = out;
    text = with_wanted_mark(without_marks(text, ""));
    // Worked out before the write, because the state is changed after it.
    const int kind = own_sub_spacing(sub, q.sub_number - 1);
    // With other edit states the show flag stays as it was stored.
    if (sub.edit_state == 0 || sub.edit_state == 1) text = set_show(text, sub.shown, 0);
    text = respaced(text, s, kind);
    if (!w.put_stored(text)) return false;
    state() = 2;

    const frame_text& footer = sub.*k.sub_footer;
    if (!footer) return true;
    // A shown footer is spaced anew, a hidden one keeps its stored spacing; both leave state 4.
    if (sub.shown == 1) {
        if (!w.put_stored(shown_as(respaced(*footer, s, state()), 1))) return false;
    } else if (!w.put_stored(shown_as(*footer, 0))) {
        return false;
    }
    state() = 4;
    return true;
}

// The teacher's own question of a sub-problem, or the stored one of a
// problem given by sub-problem; the request's sub-problem number is the
// entry itself here. False when it is neither.
bool answer_piece::own_sub_question() {
    const int n = q.sub_number;
    // This is an index from 0, unlike the number from 1 that the table in sub_piece() takes, so 0
    // is valid here.
    if (n < 0 || static_cast<std::size_t>(n) >= p.subs.size()) return false;
    mondai_sub& sub = p.subs[static_cast<std::size_t>(n)];
    const bool own_sub = p.own_question == 1 && sub.sub_own == 1;
    if (!(own_sub || id_starts(p.id, "90")) || !sub.sub_q_body_text) return false;
    if (sub.shown == 1 && sub.sub_q_header_text) {
        // A failed write also returns true: the case is taken, and false would make sub_piece() go
        // on to the generated text.
        if (!w.put_stored(respaced(*sub.sub_q_header_text, s, state() == 1 ? 3 : state()))) return true;
        state() = 3;
    }
    // Built with w.asterisk and the style's shomon_num, while own short answers and explanations
    // use an empty string and the number format of the request.
    const std::string mark_text = sub_number_mark(w.b, p, q.large_number, w.asterisk, s.shomon_num, 2);
    std::string text = with_number(w.b, *sub.sub_q_body_text, mark_text), out;
    remove_mode_new(text, out);
    if (set_frame_seq(n + 1, out, text, 1) != 0) text = out;
    if (sub.edit_state == 0 || sub.edit_state == 1) text = set_show(text, sub.shown, 1);
    if (!w.put_stored(respaced(text, s, state()))) return true;
    state() = 2;
    // The stored footer goes with the teacher's own question only, as in
    // the question part.
    if (p.own_question == 1 && sub.shown == 1 && sub.sub_q_footer_text) {
        if (!w.put_stored(respaced(*sub.sub_q_footer_text, s, SPACE_SHOMON))) return true;
        state() = 4;
    }
    return true;
}

bool answer_piece::sub_footer(int entry) {
    const mondai_sub& sub = p.subs[static_cast<std::size_t>(entry)];
    line_range range;
    // Nothing to write counts as success. The own flag alone decides here, so a 90 id with flag 0
    // can still get its footer element.
    if (p.*k.own != 0 || sub.*k.sub_footer || q.part_range || !q.lines ||
        find_tag_lines(k.footer_tag, {sub.first_line, sub.last_line}, range, p.lines) != 1)
        return true;
    const std::string tag = "<frame type=\"" + std::string(k.sub_footer_type) + "\" mondai-id=\"" + p.id +
                            "\"" + gap_attribute(gap_before_pt(state(), s, 0)) + " seq=\"" +
                            std::to_string(q.sub_number) + "\" show=\"" + show_text(sub.shown) + "\">\r\n";
    line_rules rules;
    // The state is 2, as after a sub-problem's text, so what follows is spaced as if the footer
    // were part of that text.
    rules.state_after = 2;
    rules.keep_first_space = rules.keep_other_space = true;
    return lines_frame(tag, range, rules);
}

bool answer_piece::large_text() {
    // Questions and problems that are not own are made from their lines; -1 stands for the whole
    // problem.
    if (question() || !own()) return generated(-1);
    const std::string mark_text = large_number_mark(w.b, p, q.number, "");
    const frame_text& stored = p.*k.body;
    if (stored) {
        std::string text = with_number(w.b, *stored, mark_text), out;
        remove_mode_new(text, out);
        text = with_wanted_mark(without_marks(out, ""));
        // Only edit states 0 and 1 get a new show flag and spacing; other texts keep what they
        // were stored with.
        if (p.edit_state == 0 || p.edit_state == 1) text = respaced(set_show(text, p.shown, 0), s, state());
        if (!w.put_stored(text)) return false;
        state() = 1;
        return true;
    }
    // An own part without a text yet: an empty frame with the number.
    const bool by_sub = s.order == ALTERNATE && s.alternate_shomon == 1;
    // No empty frame by sub-problem, for an uncounted problem, or when the request has neither a
    // range nor lines.
    if (by_sub || q.number < 1 || (!q.part_range && !q.lines)) return true;
    // The number paragraph's end text closes the frame, so no separate closing write follows.
    return w.put(whole_start()) && (!mark || w.put(mark_paragraph(""))) &&
           w.put(number_paragraph(mark_text, "</frame>\r\n"));
}

bool answer_piece::large_footer() {
    const frame_text& stored = p.*k.footer;
    if (stored) {
        // Kept in a variable because the state is changed below, before the text is written.
        const bool after_sub = state() == 2;
        std::string text = p.shown == 1
                               ? shown_as(respaced(*stored, s, after_sub ? SPACE_SHOMON : SPACE_FOOTER), 1)
                               : respaced(shown_as(*stored, 0), s, state());
        // After a sub-problem (2) or a header (3) the state becomes 4; straight after a whole text
        // (1) it stays 1.
        if (after_sub || state() != 1) state() = 4;
        return w.put_stored(text);
    }
    if (!q.lines) return true;
    const std::string tag = "<frame type=\"" + std::string(k.large_footer_type) + "\" mondai-id=\"" + p.id +
                            "\"" + gap_attribute(gap_before_pt(state(), s, 1)) + " show=\"" +
                            show_text(p.shown) + "\">\r\n";
    line_rules rules;
    rules.state_after = 4;
    // Explanation footers are the only ones made without the two space-keeping rules.
    rules.keep_first_space = rules.keep_other_space = k.name != "kaito";
    return lines_frame(tag, *q.lines, rules);
}

// The frames made from the problem's lines (entry -1: the whole problem):
// the whole-problem frame with the number, the large problem's part lines,
// then the lines of the element asked for.
bool answer_piece::generated(int entry) {
    const int sub = entry < 0 ? 0 : q.sub_number;
    // Ids that start with 8, such as 80000001, take the indents of their own first line for the
    // number.
    const bool own_look = id_starts(p.id, "8");
    bool open = false;       // a frame is open
    bool para_open = false;  // an own problem's number paragraph waits for its first line
    bool gap_set = false;
    float gap = 0;

    // The number paragraph of the whole problem; an own problem's stays open
    // for the first line of the range that follows, in that line's indent.
    auto put_number = [&](int32_t number, const line_range* continued_by) {
        const std::string mark_text = large_number_mark(w.b, p, number, "");
        if (own_look && continued_by && continued_by->first >= 0 &&
            static_cast<std::size_t>(continued_by->first) < p.lines.size()) {
            para_line_info info;
            parse_para_line(info, p.lines[static_cast<std::size_t>(continued_by->first)]);
            // Only a line that starts a paragraph can carry the number. For other lines, or an
            // index outside the problem's lines, the number gets a closed paragraph of its own.
            if (p.lines[static_cast<std::size_t>(continued_by->first)].starts_with("<para")) {
                // The paragraph is left without its closing tag; the next write_part_lines() call
                // is told through first_continues to go on inside it.
                para_open = true;
                return w.put("<p indent=\"" + info.text_indent + "\" margin-left=\"" + info.margin_left +
                             "\">" + mark_text);
            }
        }
        return w.put(number_paragraph(mark_text, "\r\n"));
    };

    // A part range opens the whole-problem frame even without a number; its number is then written
    // further down.
    if (q.number > 0 || q.part_range) {
        if (!w.put(whole_start())) return false;
        open = true;
        if (q.number > 0) {
            if (mark && !w.put(mark_paragraph("\r\n"))) return false;
            if (sub == 0 || q.part_range) {
                const line_range* next = q.part_range ? q.part_range : q.lines;
                // The number joins the first following line only in whole-text mode; the part
                // range comes first if there is one, as it is written first.
                if (!put_number(q.number, q.mode == PART_LARGE_TEXT ? next : nullptr)) return false;
                gap = s.daimon_gap2 * pitch();
                gap_set = true;
            } else {
                // The whole-problem frame holds only the number; the
                // sub-problem's lines follow in a frame of their own.
                const std::string mark_text = large_number_mark(w.b, p, q.number, "");
                if (!w.put(number_paragraph(mark_text, "</frame>\r\n")) ||
                    !w.put(sub_start(gap_attribute(s.kaito_gyokan - 1), entry, true)))
                    return false;
            }
        }
    }

    if (q.part_range) {
        // An uncounted request still numbers the part range, with large_number, and this is where
        // its wanted mark goes.
        if (q.number <= 0) {
            if (mark && !w.put(mark_paragraph("\r\n"))) return false;
            if (!put_number(q.large_number, own_look ? q.part_range : nullptr)) return false;
        }
        line_rules rules;
        rules.state_after = 1;
        rules.keep_first_space = false;
        rules.first_continues = para_open;
        para_open = false;
        if (!write_part_lines(w, *q.part_range, rules) || !w.put("</frame>\r\n")) return false;
        // The large problem's part ends in its own frame; lines that follow open a new one with
        // kaito_gyokan as the gap.
        open = false;
        gap = s.kaito_gyokan;
        gap_set = true;
    }

    if (q.lines) {
        // Used when no frame is open yet. For the first sub-problem, size 10, gyokan 6 and
        // daimon_gap1 1.5 give 1.5 * 16 = 24; later ones take their gap from the state.
        if (!gap_set) gap = sub == 1 ? s.daimon_gap1 * pitch() : gap_before_pt(state(), s, 1);
        if (!open) {
            const std::string gap_attr = gap_attribute(gap);
            if (!w.put(sub == 0 ? plain_start(gap_attr) : sub_start(gap_attr, entry, false))) return false;
            open = true;
        }
        line_rules rules;
        // The mode itself becomes the state, so a whole text and a sub-problem text leave
        // different spacing behind them.
        rules.state_after = q.mode;
        rules.keep_first_space = true;
        rules.keep_other_space = false;
        rules.fixed_indent = format_em_value(s.kaito_findent - 2);
        rules.first_continues = para_open;
        para_open = false;
        if (sub == 0) {
            rules.fixed_first = s.*k.printed == 0;
        } else {
            rules.fixed_first = !own_look;
            // The lambda refers to locals of this call, so rules must not be kept beyond the
            // write_part_lines() call below.
            rules.leading = [&](const para_line_info&) {
                return sub_number_mark(w.b, p, sub, w.asterisk, q.number_format, q.mode);
            };
        }
        if (!write_part_lines(w, *q.lines, rules) || !w.put("</frame>\r\n")) return false;
        open = false;
    }
    // Reached with an open frame when a number was written but no lines came after it.
    if (open && ((para_open && !w.put("</p>\r\n")) || !w.put("</frame>\r\n"))) return false;

    // Nothing else to write for the first sub-problem: the whole problem's
    // number in a frame of its own.
    if (q.number <= 0 && !q.part_range && !q.lines && sub == 1) {
        const std::string mark_text = large_number_mark(w.b, p, q.large_number, "");
        if (!w.put(plain_start(gap_attribute(gap_before_pt(state(), s, 1))))) return false;
        if (mark && !w.put(mark_paragraph("\r\n"))) return false;
        return w.put(number_paragraph(mark_text, "\r\n")) && w.put("</frame>\r\n");
    }
    return true;
}

}  // namespace

std::string part_mark_font(std::string_view part_kind) {
    // without_marks() finds old marks by this exact text, so a change here would leave the marks
    // in stored texts unfound and a second one could be put before them. The fixed black keeps the
    // mark out of the red of explanations.
    return std::string("<font color=\"0,0,0\" name=\"Kelda icon\" size=\"10.5pt\" />") +
           (part_kind == "kotae" ? "A" : "B");
}

bool insert_part_mark(std::string& frame, std::string_view part_kind) {
    std::string out;
    // The frame is replaced only on success, so the caller can keep the mark wanted otherwise.
    if (insert_frame_lead(frame, out, "<p>" + part_mark_font(part_kind) + "</p>") != 0) return false;
    frame = std::move(out);
    return true;
}

int output_mondai(worksheet_build& build, const output_mondai_request& request, std::string& msg) {
    const part_kind* kind = find_kind(request.part_kind);
    // An unknown part kind or a problem index out of range writes nothing and counts as done.
    if (!kind || request.problem < 0 ||
        static_cast<std::size_t>(request.problem) >= build.problems.entries.size())
        return PART_DONE;
    // The length before the piece is the point to cut back to if memory runs out.
    const std::size_t start = build.out.size();
    try {
        Mondai& p = build.problems.entries[static_cast<std::size_t>(request.problem)];
        answer_piece piece(build, p, request, *kind);
        switch (request.mode) {
            case PART_LARGE_HEADER:
                // The methods' results are not needed here: false only stops a piece early, and
                // the writer's own result is returned below.
                piece.large_header();
                break;
            case PART_ONE_SUB:
                piece.sub_piece();
                break;
            case PART_LARGE_TEXT:
                piece.large_text();
                break;
            case PART_LARGE_FOOTER:
                piece.large_footer();
                break;
            default:
                break;
        }
        return piece.w.result();
    } catch (const std::bad_alloc&) {
        // Nothing of the part stays.
        build.out.resize(std::min(start, build.out.size()));
        msg = kPartNoMemory;
        return PART_NO_MEMORY;
    }
}
