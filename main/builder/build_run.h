// Internal to the worksheet builder: the working state of one call of
// mndb_make_print_xml and the steps that the arrangements of the answer
// orders share (writing, numbering, print starts, headings, part calls).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "main/builder/builder_env.h"

struct fcmini_ctx;
struct Mondai;

struct build_run {
    worksheet_build b;
    const fcmini_ctx& ctx;
    std::string_view label;
    std::string& msg;
    std::vector<int> order;   // problem indexes in print order
    int titles_at_start = 0;  // T: the title entries when the build began
    int32_t previous = 0;     // the number of the last numbered problem
    int32_t text_blocks = 0;  // counted text blocks
    int current_title = -1;   // the last title entry written
    bool heading_in_title_block = false;
    std::string tag = "none";  // the step in progress
    int result = 0;
    answer_pass_state pass;

    build_run(const worksheet_build& build, const fcmini_ctx& context, std::string_view title_label,
              std::string& message)
        : b(build), ctx(context), label(title_label), msg(message) {}
    Mondai& problem(int index);
    const varno_style& style() const { return b.style; }
    bool toggles_on() const;  // either answer display toggle of the view
};

// Appends text; on refusal sets the result to 1 and returns false.
bool put(build_run& r, std::string_view text);
// Appends the text and CR LF when the text is not empty.
bool put_line(build_run& r, std::string_view text);
// The all-answers heading; a refusal (the document is full) gives result 1.
bool put_heading(build_run& r, int show, int index, std::string_view tag);
bool put_empty_question_frame(build_run& r);
bool put_daimon_title_frame(build_run& r);

// Numbers the problem (step 11 of the build): returns the number handed to
// its writers. alternate: the ALTERNATE rule for the first block's space.
int32_t number_problem(build_run& r, const Mondai& p, bool alternate);

// Writes the prints up to the one that the problem at order position pos
// opens, when it opens one.
bool print_start(build_run& r, int pos);
// The title entries after the current one to the last, as prints without
// problems.
bool trailing_prints(build_run& r);

// Calls into the part writers; a non-zero result stops the build with the
// location tag.
bool call_question_part(build_run& r, int problem, int32_t number, int sub_filter, std::string_view tag);
bool call_output_mondai(build_run& r, const output_mondai_request& request, std::string_view tag);
bool call_answer_block(build_run& r, const answer_block_request& request, std::string_view tag);

// The arrangements by answer order.
bool arrange_mondai_only(build_run& r);
bool arrange_mondai_then_kaito(build_run& r);
// ALTERNATE; by_sub: question, short answer and explanation alternate per
// sub-problem.
bool arrange_alternate(build_run& r, bool by_sub);
bool arrange_kaito_only(build_run& r);
