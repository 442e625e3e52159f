/*
 * Appends the question block of one problem to the worksheet text, taking each frame either from a
 * text stored with the problem or from the problem's lines. output_question_part runs the steps in
 * document order: stored header, question of the whole problem, the sub-problems, footer. They
 * share a spacing state, which is 1 after the large question, 2 after a sub-problem's question, 3
 * after a header and 4 after a footer. Each gap depends on the frame before it, so a step reads
 * the state first and then sets it for the next. A step that returns false ends the block, and the
 * writer's result becomes the return value.
 */
#include "main/builder/question_part.h"

#include <algorithm>
#include <new>

#include "main/builder/block_text.h"
#include "main/builder/document_text.h"
#include "main/builder/frame_rewrite.h"
#include "main/builder/number_marks.h"
#include "main/builder/part_text.h"
#include "main/builder/problem_parts.h"
#include "main/document/records/print_style.h"
#include "main/editengine/number_runs.h"
#include "main/editengine/source_runs.h"
#include "main/editengine/wide_text.h"
#include "main/search/records/mondai.h"

namespace {

// Ends the paragraph that holds the number and source and opens a second one for the question
// text. The end tag of the original paragraph then closes the second one.
constexpr std::string_view kSourceBreak = "</p><p margin-left=\"1em\" src=\"1\">";

// A source text (book title, class, names) in the markup of a paragraph.
std::string escape_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Each input character is replaced once, so the ampersand of a new entity is not escaped
        // again. Quotes stay as they are.
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

// The paragraph shows something: an object, or text outside the tags.
bool has_visible_text(std::string_view content) {
    // Objects are looked for first because they consist of tags alone, which the scan below would
    // pass over.
    for (std::string_view object : {"<mobj", "<dobj", "<figure"})
        if (content.find(object) != std::string_view::npos) return true;
    bool in_tag = false;
    for (char c : content) {
        if (c == '<')
            in_tag = true;
        else if (c == '>')
            in_tag = false;
        else if (!in_tag)
            return true;
    }
    return false;
}

bool find_part(const Mondai& p, std::string_view tag, int32_t first, int32_t last, line_range& found) {
    return find_tag_lines(tag, {first, last}, found, p.lines) == 1;
}

// The writing of one problem's question block.
struct question_block {
    part_writer w;
    Mondai& p;
    const varno_style& s;
    int32_t number;
    int visible = 0;  // sub-problems shown so far

    question_block(worksheet_build& b, Mondai& problem, int32_t running)
        : w(b, problem), p(problem), s(b.style), number(running) {}

    int32_t& state() { return w.state(); }
    bool shown() const { return p.shown == 1; }
    // Reads the current state, so it must be called before state() is set for the frame being
    // written. The frames of the whole problem's header and question pass 1, the other generated
    // frames 0.
    std::string gap(int first) const { return gap_attribute(gap_before_pt(s.spacing_state, s, first)); }
    // seq is the entry index plus one; the default 0 leaves the attribute out, as for frames of
    // the whole problem. A show value other than 1 is written as 0.
    std::string start_tag(std::string_view gap_attr, std::string_view type, int show, int seq = 0) const {
        std::string tag = "<frame mondai-id=\"" + p.id + "\"" + std::string(gap_attr) + " type=\"" +
                          std::string(type) + "\" show=\"" + (show == 1 ? "1" : "0") + "\"";
        if (seq > 0) tag += " seq=\"" + std::to_string(seq) + "\"";
        return tag + ">\r\n";
    }

    // The mark of a sub-problem: the count of shown sub-problems so far, a
    // hyphen while the worksheet's numbers are text.
    std::string sub_mark(std::string_view asterisk) {
        return sub_number_mark(w.b, p, visible, asterisk, s.shomon_num, 2);
    }

    // A frame of paragraph lines: its start tag, the lines, its end.
    bool lines_frame(const std::string& tag, const line_range& range, const line_rules& rules) {
        return w.put(tag) && write_part_lines(w, range, rules) && w.put("</frame>\r\n");
    }

    bool large_header(bool generated);
    bool large_body();
    bool generated_body();
    bool sub_problem(int position, int entry);
    bool generated_sub(int entry);
    bool large_footer(int filter, int last_entry);
};

// Called twice for a generated question: with false for the stored header, then with true from
// generated_body for the header in the lines. When the large question is a stored one, the second
// call does not happen and a header in the lines is not written.
bool question_block::large_header(bool generated) {
    if (!generated) {
        if (!p.q_header_text) return true;
        const std::string& text = *p.q_header_text;
        const std::string out =
            shown() ? shown_as(respaced(text, s, state()), 1) : respaced(shown_as(text, 0), s, state());
        if (!w.put_stored(out)) return false;
        state() = 3;
        return true;
    }
    line_range range;
    if (!find_part(p, "qheader", p.first_line, p.last_line, range)) return true;
    // Taken before the state changes, because the gap belongs to the frame that came before this
    // one.
    const std::string gap_attr = gap(1);
    state() = 1;
    line_rules rules;
    rules.state_after = 3;
    rules.keep_first_space = false;
    return lines_frame(start_tag(gap_attr, "b-qu-header", p.shown), range, rules);
}

// The question of the whole problem, from one of three sources.
bool question_block::large_body() {
    const bool own = p.own_question == 1 || id_starts(p.id, "90") || id_starts(p.id, "8");
    // Only these two edit states let the stored frame's visibility be rewritten; with another
    // value the text keeps the show attribute it has.
    const bool settled = p.edit_state == 0 || p.edit_state == 1;
    if (p.q_body_text && own) {
        // The stored question with the current number and source line.
        const std::string source = make_source_line(w.b, p);
        const std::string mark = large_number_mark(w.b, p, number, "");
        const std::string& stored = *p.q_body_text;
        // A frame without a number run takes the source line with the mark;
        // one with a run has its source run replaced in place.
        const bool fresh = stored.find("<number-s ") == std::string::npos;
        std::string text = with_number(w.b, stored, fresh ? mark + source : mark, &source);
        std::string out;
        remove_mode_new(text, out);
        text = out;
        if (settled) {
            // set_frame_show returns 0 when it has filled out; otherwise text goes on unchanged.
            if (set_frame_show(p.shown, text, out, 1) == 0) text = out;
            text = respaced(text, s, state());
        }
        if (!w.put_stored(text)) return false;
        state() = 1;
        return true;
    }
    // Also reached by an own problem that has no stored question. In contrast to the branch above,
    // no number mark or source line is put in here.
    if (p.text_block_text && (p.own_question == 1 || id_starts(p.id, "91"))) {
        std::string text;
        remove_mode_new(*p.text_block_text, text);
        if (settled) text = shown_as(text, p.shown);
        if (p.edit_state == 1 && p.shown == 1) text = respaced(text, s, state());
        if (!w.put_stored(text)) return false;
        state() = 1;
        return true;
    }
    return generated_body();
}

bool question_block::generated_body() {
    if (!large_header(true)) return false;
    line_range range;
    if (!find_part(p, "problem", p.first_line, p.last_line, range)) return true;
    const std::string gap_attr = gap(1);
    state() = 1;
    std::string source;
    // The source line is needed at several places below, but make_source_line also writes to the
    // problem's fields, so it is made once and kept. Unless the id starts with 8, it is made only
    // when a paragraph asks for its leading text.
    bool source_made = false;
    auto source_line = [&]() -> const std::string& {
        if (!source_made) source = make_source_line(w.b, p);
        source_made = true;
        return source;
    };
    line_rules rules;
    rules.state_after = 1;
    rules.keep_first_space = true;
    // An own problem keeps the look of its first paragraph unless a source
    // line opens it.
    rules.fixed_first = !(id_starts(p.id, "8") && source_line().empty());
    // An offset from the style's indent in em: a mondai_findent of 1 gives -1, a hanging first
    // line.
    rules.fixed_indent = format_em_value(s.mondai_findent - 2);
    // The lambda holds references to locals of this method, so rules must not outlive the call.
    // w.asterisk is read when the lambda runs, which lets the paragraph being written decide the
    // mark.
    rules.leading = [&](const para_line_info& info) {
        std::string lead = large_number_mark(w.b, p, number, w.asterisk) + source_line();
        // Without visible content the break would leave an empty paragraph behind the source, so
        // number and source then stay in the one paragraph.
        if (!source_line().empty() && has_visible_text(info.content)) lead += kSourceBreak;
        return lead;
    };
    return lines_frame(start_tag(gap_attr, "mondai", p.shown), range, rules);
}

// position is the place in the numbering table, entry the index into p.subs; the two can differ.
// Neighbours are judged by position, while seq and the stored texts go by entry.
bool question_block::sub_problem(int position, int entry) {
    mondai_sub& sub = p.subs[static_cast<std::size_t>(entry)];
    const bool sub_shown = sub.shown == 1;
    // Must come before a mark is made, since sub_mark uses this count. A hidden sub-problem does
    // not raise it: with shown, hidden, shown, the third has count 2.
    if (sub_shown) ++visible;

    // Its stored header.
    if (sub.sub_q_header_text) {
        const std::string& text = *sub.sub_q_header_text;
        std::string out;
        if (sub_shown) {
            const bool first_gap = state() == 1 || hidden_own_before(position, p, PART_ONE_SUB) == 1;
            out = shown_as(respaced(text, s, first_gap ? SPACE_FIRST_SUB : state()), 1);
        } else {
            // Directly behind the large question a hidden header is spaced as from state 3, not as
            // the first sub-problem.
            out = respaced(shown_as(text, 0), s, state() == 1 ? 3 : state());
        }
        if (!w.put_stored(out)) return false;
        state() = 3;
    }

    // Its stored question: the teacher's own, or the question of a problem
    // whose answers go by sub-problem.
    const bool own_sub = p.own_question == 1 && sub.sub_own == 1;
    bool stored_written = false;
    if (sub.sub_q_body_text && (own_sub || id_starts(p.id, "90"))) {
        std::string text = with_number(w.b, *sub.sub_q_body_text, sub_mark("")), out;
        remove_mode_new(text, out);
        text = out;
        // The sequence number is set anew from the entry, whatever the stored frame carries: entry
        // 1 gets seq 2.
        if (set_frame_seq(entry + 1, text, out, 1) == 0) text = out;
        if (sub.edit_state == 0 || sub.edit_state == 1) {
            if (set_frame_show(sub.shown, text, out, 1) == 0) text = out;
        }
        const bool by_sub_order = s.order == MONDAITHENKAITO || s.order == ALTERNATE;
        if (sub.edit_state == 1 && sub_shown && (own_sub || by_sub_order)) {
            // For an own sub-problem, when the order does not go by sub-problem, only the state
            // decides whether it directly follows the large question. In the other cases
            // hidden_own_before decides from the position.
            const bool first_gap =
                own_sub && !by_sub_order ? state() == 1 : hidden_own_before(position, p, PART_ONE_SUB) == 1;
            text = respaced(text, s, first_gap ? SPACE_FIRST_SUB : state());
        }
        if (!w.put_stored(text)) return false;
        state() = 2;
        stored_written = true;
    }

    // Made from the lines, unless the stored question stands in its place.
    // (A question of a problem whose answers go by sub-problem is not made
    // a second time from lines it does not have.)
    const bool generate =
        !stored_written &&
        (p.own_question == 0 ||
         (p.own_question == 1 && (sub.sub_own == 0 || (sub.sub_own == 1 && !sub.sub_q_body_text))));
    // For example, in an own problem a sub-problem with sub_own 0 is made from its lines, and so
    // is one with sub_own 1 but no stored question.
    if (generate && !generated_sub(entry)) return false;

    // Its stored footer.
    if (p.own_question == 1 && sub.sub_q_footer_text) {
        const std::string& text = *sub.sub_q_footer_text;
        const std::string out =
            sub_shown ? shown_as(respaced(text, s, state()), 1) : respaced(shown_as(text, 0), s, state());
        if (!w.put_stored(out)) return false;
        state() = 4;
    }
    return true;
}

bool question_block::generated_sub(int entry) {
    const mondai_sub& sub = p.subs[static_cast<std::size_t>(entry)];
    const int seq = entry + 1;
    line_range range;
    if (find_part(p, "qheader", sub.first_line, sub.last_line, range)) {
        line_rules rules;
        rules.state_after = 3;
        rules.keep_first_space = rules.keep_other_space = true;
        if (!lines_frame(start_tag(gap(0), "s-qu-header", sub.shown, seq), range, rules)) return false;
    }

    const std::string gap_attr = gap(0);
    // Set also when only a placeholder follows, so that a footer after it is spaced as after a
    // question.
    state() = 2;
    if (find_part(p, "problem", sub.first_line, sub.last_line, range)) {
        line_rules rules;
        rules.state_after = 2;
        rules.keep_first_space = rules.keep_other_space = true;
        // In a book problem a first paragraph with indent 3em and margin 4em gets the fixed indent
        // instead; with an id starting with 8 it keeps its own.
        rules.fixed_first = !id_starts(p.id, "8");
        rules.fixed_indent = format_em_value(s.mondai_findent - 2);
        rules.leading = [&](const para_line_info&) { return sub_mark(w.asterisk); };
        if (!lines_frame(start_tag(gap_attr, "mondai", sub.shown, seq), range, rules)) return false;
    } else {
        // A sub-problem without a question of its own keeps its place and
        // number.
        if (!w.put(sub_question_placeholder(w.b, p, entry, visible)) || !w.put("\r\n")) return false;
    }

    const std::string footer_gap = gap(0);
    if (find_part(p, "qfooter", sub.first_line, sub.last_line, range)) {
        line_rules rules;
        rules.state_after = 4;
        rules.keep_first_space = false;
        if (!lines_frame(start_tag(footer_gap, "s-qu-footer", sub.shown, seq), range, rules)) return false;
    }
    return true;
}

bool question_block::large_footer(int filter, int last_entry) {
    // The builder writes the footer of a problem with sub-problems itself
    // when question, answer and explanation alternate by sub-problem; a
    // problem without them has its question block as in the other orders.
    if (s.order == ALTERNATE && s.alternate_shomon == 1 && last_entry >= 0) return true;
    // When the sub-problems are written one call at a time, the stored footer comes only with the
    // last: if last_entry is 2, filters 0 and 1 skip it and 2 writes it. Without sub-problems
    // last_entry is -1, which matches the filter for all.
    if ((filter == -1 || filter == last_entry) && p.own_question == 1 && p.q_footer_text) {
        const bool after_sub = state() == 2;
        std::string text = respaced(*p.q_footer_text, s, after_sub ? SPACE_SHOMON : SPACE_FOOTER);
        if (after_sub || state() != 1) state() = 4;
        return w.put_stored(shown_as(text, p.shown));
    }
    line_range range;
    if (p.own_question != 0 || !find_part(p, "qfooter", p.first_line, p.last_line, range)) return true;
    // Here the state changes before the gap is taken, so a footer right behind the large question
    // is spaced as from state 4.
    if (state() == 1) state() = 4;
    line_rules rules;
    rules.state_after = 4;
    rules.keep_first_space = false;
    return lines_frame(start_tag(gap(0), "b-qu-footer", p.shown), range, rules);
}

}  // namespace

std::string make_source_line(worksheet_build& build, Mondai& p) {
    run_flags& runs = build.env.view.runs;
    // runs is a reference into the view, so a value other than 0 or 1 is reset to 0 there for
    // later readers too.
    if (runs.sources_as_text != 0 && runs.sources_as_text != 1) runs.sources_as_text = 0;
    if (runs.sources_as_text == 1) return {};
    const varno_style& s = build.style;
    p.cached_page = p.source_page;
    p.cached_class_number = leading_int(std::string_view(p.class_number));
    p.cached_mno = p.source_mno;

    // This test does not look at the source kind, so it can pass although the kind then drops
    // every item. The text stays empty in that case, yet the run is still built and source_written
    // set.
    const bool any = (s.src_book == 1 && !p.book_title.empty()) || (s.src_page == 1 && p.cached_page > 0) ||
                     (s.src_class == 1 && p.cached_class_number >= 0) ||
                     (s.src_mno == 1 && p.cached_mno > 0) ||
                     ((s.src_pref == 1 || s.src_univ == 1) && !p.pref_or_univ.empty()) ||
                     (s.src_point == 1 && !p.viewpoint_text.empty());
    if (!any) return {};

    const std::string& kind = p.source_kind;
    auto kind_is = [&](std::initializer_list<std::string_view> kinds) {
        return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
    };
    std::string text;
    // The first item opens the bracket and later ones are joined by a colon. Kind 01 with page 5,
    // number 7 and viewpoint 関数 gives （5ページ：7：関数）.
    auto item = [&](const std::string& value) {
        text += text.empty() ? "（" : "：";
        text += value;
    };
    if (s.src_book == 1 && !p.book_title.empty()) item(escape_text(p.book_title));
    if (s.src_page == 1 && p.cached_page >= 1 && kind_is({"01", "03", "05"}))
        item(std::to_string(p.cached_page) + "ページ");
    if (s.src_class == 1 && !p.class_text.empty() && kind_is({"01", "03", "05"}))
        item(escape_text(p.class_text));
    if (s.src_mno == 1 && p.cached_mno > 0 && kind_is({"01", "03", "04", "05"}))
        item(std::to_string(p.cached_mno));
    // One field holds either the prefecture or the university; kind 02 makes it the first, kind 04
    // the second, each with its own style switch.
    if (!p.pref_or_univ.empty() && ((s.src_pref == 1 && kind == "02") || (s.src_univ == 1 && kind == "04")))
        item(escape_text(p.pref_or_univ));
    if (s.src_point == 1 && !p.viewpoint_text.empty() && kind == "01") item(escape_text(p.viewpoint_text));
    if (!text.empty()) text += "）";

    std::string line;
    BuildSourceRun(runs, line, text, s);
    p.source_written = 1;
    return line;
}

int output_question_part(worksheet_build& build, int problem, int32_t number, int sub_filter,
                         std::string& msg) {
    // An index outside the problem list counts as done and writes nothing.
    if (problem < 0 || static_cast<std::size_t>(problem) >= build.problems.entries.size()) return PART_DONE;
    // Kept so that running out of memory halfway can cut the document back to this length.
    const std::size_t start = build.out.size();
    try {
        Mondai& p = build.problems.entries[static_cast<std::size_t>(problem)];
        question_block q(build, p, number);
        if (!q.large_header(false) || !q.large_body()) return q.w.result();

        const std::vector<int> table = sub_number_table(p);
        const int positions = std::min<int>(std::max(p.sub_count, 0), kMaxSubProblems);
        // Found over the whole table, regardless of sub_filter, because large_footer compares the
        // filter with it. Negative table values are places without a sub-problem.
        int last_entry = -1;
        for (int k = 0; k < positions; ++k)
            if (table[static_cast<std::size_t>(k)] >= 0) last_entry = table[static_cast<std::size_t>(k)];
        for (int k = 0; k < positions; ++k) {
            const int e = table[static_cast<std::size_t>(k)];
            if (e < 0 || (sub_filter != -1 && sub_filter != e)) continue;
            if (!q.sub_problem(k, e)) return q.w.result();
        }
        // The return value can be dropped: this is the last step, and q.w.result() reports the
        // outcome either way.
        q.large_footer(sub_filter, last_entry);
        return q.w.result();
    } catch (const std::bad_alloc&) {
        // Nothing of the part stays.
        build.out.resize(std::min(start, build.out.size()));
        msg = kPartNoMemory;
        return PART_NO_MEMORY;
    }
}
