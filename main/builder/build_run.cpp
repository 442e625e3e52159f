// The steps that the arrangements of the answer orders share: writing,
// numbering, headings and the calls into the part writers.
#include "main/builder/build_run.h"

#include "main/builder/document_text.h"
#include "main/builder/headings.h"
#include "main/builder/problem_parts.h"
#include "main/builder/worksheet_doc.h"
#include "main/compose/segments.h"
#include "main/document/records/print_style.h"
#include "main/editengine/wide_text.h"
#include "main/search/records/mondai.h"
#include "main/text/units.h"

Mondai& build_run::problem(int index) {
    return b.problems.entries[static_cast<std::size_t>(index)];
}

bool build_run::toggles_on() const {
    return ctx.show_explanation != 0 || ctx.show_answers != 0;
}

bool put(build_run& r, std::string_view text) {
    if (output_str(r.b.out, text) >= 0) return true;
    r.result = BUILD_FULL;
    return false;
}

bool put_line(build_run& r, std::string_view text) {
    return text.empty() || (put(r, text) && put(r, "\r\n"));
}

bool put_heading(build_run& r, int show, int index, std::string_view tag) {
    std::string heading_msg;
    if (zenkaito_midashi(r.b.env.headers, heading_msg, r.b.out, show, index) == 0) return true;
    // A heading fails only when the document is full.
    r.result = BUILD_FULL;
    r.tag = tag;
    return false;
}

bool put_empty_question_frame(build_run& r) {
    return put(r, kEmptyQuestionFrame);
}

bool put_daimon_title_frame(build_run& r) {
    const varno_style& s = r.style();
    return put(r, title_frame_start(true) + "\r\n") &&
           put(r, "<p text-align=\"left\"><font name=\"" + to_utf8(s.daimon_jfont) + "\" size=\"" +
                      float_to_str(s.daimon_size) + "pt\" /></p>\r\n") &&
           put(r, kFrameEnd);
}

int32_t number_problem(build_run& r, const Mondai& p, bool alternate) {
    const bool counted = problem_counted(p);
    const int32_t before = r.previous;
    int32_t number = r.previous;
    if (counted && !p.id.starts_with("91")) {
        number = ++r.previous;
    } else if (counted) {
        number = ++r.text_blocks;
    }
    // The worksheet's first numbered block has no space before it.
    if (r.text_blocks + number <= 1 && (!alternate || before == 0)) r.b.style.spacing_state = 0;
    return number;
}

namespace {

// Runs one part writer when the environment has it; a non-zero result stops
// the build with the location tag.
template <typename Writer, typename... Args>
bool run_writer(build_run& r, const Writer& writer, std::string_view tag, Args&&... args) {
    if (!writer) return true;
    const int result = writer(r.b, std::forward<Args>(args)..., r.msg);
    if (result == 0) return true;
    r.result = result;
    r.tag = tag;
    return false;
}

}  // namespace

bool call_question_part(build_run& r, int problem, int32_t number, int sub_filter, std::string_view tag) {
    return run_writer(r, r.b.env.writers.question_part, tag, problem, number, sub_filter);
}

bool call_output_mondai(build_run& r, const output_mondai_request& request, std::string_view tag) {
    return run_writer(r, r.b.env.writers.output_mondai, tag, request);
}

bool call_answer_block(build_run& r, const answer_block_request& request, std::string_view tag) {
    return run_writer(r, r.b.env.writers.answer_block, tag, request, r.pass);
}
