// Stand-in part writers for the worksheet builder's tests and benchmark: each
// problem part becomes one frame of the program's form whose first paragraph
// opens with the problem's number mark, so that the builder's ordering,
// numbering and print structure can be read off the document.
#pragma once

#include <string>
#include <vector>

#include "main/builder/builder_env.h"
#include "main/builder/number_marks.h"
#include "main/builder/problem_parts.h"
#include "main/builder/worksheet_builder.h"
#include "main/document/records/print_style.h"
#include "main/search/records/mondai.h"

namespace sample_writers {

// The writer calls in the order made, for tests of the arrangement.
struct call_log {
    std::vector<std::string> calls;
};

inline int write_frame(worksheet_build& b, Mondai& p, std::string_view type, int32_t number,
                       std::u16string_view code) {
    varno_style& s = b.style;
    std::string mark;
    make_mondai_number(p, mark, get_mondai_number(b.env.doc, b.env.pending, number, 0), "", code,
                       s.daimon_jfont, s.daimon_lfont, s.daimon_size, 0, b.env.view.runs);
    const std::string text = p.lines.empty() ? std::string("問題") : p.lines.front();
    const std::string frame = "<frame mondai-id=\"" + p.id + "\" type=\"" + std::string(type) + "\" show=\"" +
                              (p.shown == 1 ? "1" : "0") + "\">\r\n<p>" + mark + text +
                              "</p>\r\n</frame>\r\n";
    if (output_str(b.out, frame) < 0) return 1;
    s.spacing_state = 1;
    return 0;
}

// Writers that append one frame per question and per answer block, logging
// every call.
inline builder_part_writers make(call_log* log = nullptr) {
    builder_part_writers w;
    w.question_part = [log](worksheet_build& b, int problem, int32_t number, int filter, std::string&) {
        Mondai& p = b.problems.entries[static_cast<std::size_t>(problem)];
        if (log)
            log->calls.push_back("Q " + p.id + " " + std::to_string(number) + " " + std::to_string(filter));
        return write_frame(b, p, "mondai", number, b.style.daimon_num);
    };
    w.output_mondai = [log](worksheet_build& b, const output_mondai_request& r, std::string&) {
        if (log)
            log->calls.push_back("M " + std::string(r.problem_id) + " " + std::string(r.part_kind) + " " +
                                 std::to_string(r.mode));
        (void)b;
        return 0;
    };
    w.answer_block = [log](worksheet_build& b, const answer_block_request& r, answer_pass_state& pass,
                           std::string&) {
        Mondai& p = b.problems.entries[static_cast<std::size_t>(r.problem)];
        const char* kind = r.pass == ANSWER_PASS_KOTAE ? "kotae" : "kaito";
        if (log)
            log->calls.push_back(std::string(r.pass == ANSWER_PASS_KOTAE ? "A " : "E ") + p.id + " " +
                                 std::to_string(r.number) + " " + std::to_string(r.piece));
        if (r.piece == ANSWER_HEADER || r.piece == ANSWER_FOOTER) return 0;
        if (p.shown == 1) pass.answer_written = 1;
        return write_frame(b, p, kind, r.number, b.style.daimon_num);
    };
    return w;
}

}  // namespace sample_writers
