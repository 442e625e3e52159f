// What the worksheet document builders need of their neighbours, handed in
// as one record instead of globals: the view's state and print header set,
// the current document's fields, the print settings' pending start number,
// the problem display index of the editing commands, and the writers of the
// question and answer parts of one problem (the program's own unless a
// caller hands in others).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "main/document/print_headers.h"
#include "main/document/records/view_state.h"
#include "main/compose/page_style.h"
#include "main/document/worksheet_doc_fields.h"

struct varno_style;
struct mondai_array;
struct id_set;

// The print settings' start number for problem numbering (1 to 900) that the
// settings pages have taken but not yet applied; pending is 1 until the
// settings are applied to the document or cancelled. Owned by the settings.
struct pending_start_number {
    int32_t pending = 0;
    int32_t number = 0;
};

// A line range of a problem text: first and last index, both inclusive.
struct line_range {
    int32_t first = 0;
    int32_t last = 0;
};

struct builder_env;

// The state of one build that the part writers append to.
struct worksheet_build {
    std::string& out;  // the document so far; its length is the write position
    varno_style& style;
    mondai_array& problems;
    id_set& ids;  // the document's paragraph-id table, handed on unchanged
    builder_env& env;
};

// Modes of output_mondai.
enum : int { PART_LARGE_TEXT = 1, PART_ONE_SUB = 2, PART_LARGE_HEADER = 3, PART_LARGE_FOOTER = 4 };

// The arguments of one output_mondai call (the answer-part writer): which
// part of which problem, in which mode, with which number, format and
// element ranges.
struct output_mondai_request {
    std::string_view problem_id;
    std::string_view part_kind;  // "kotae", "kaito" or "mondai"
    int mode = PART_LARGE_TEXT;
    int mark = 0;  // put the part mark at the head of the first frame
    int32_t number = 0;
    std::u16string_view number_format;  // daimon-num in modes 1, 3, 4; shomon-num in mode 2
    int32_t sub_number = 0;
    const line_range* part_range = nullptr;  // the large problem's body, with the first sub-problem only
    const line_range* lines = nullptr;       // the element found for the call
    int colour = 0;
    int problem = -1;  // index into the problem array
    int32_t large_number = 0;
};

// The passes of the answer blocks.
enum : int { ANSWER_PASS_KOTAE = 1, ANSWER_PASS_KAITO = 2 };
// Which piece of a problem's answer block a call writes: the whole block, or
// in the by-sub-problem arrangement its header, one sub-problem, its footer.
enum : int { ANSWER_WHOLE = 0, ANSWER_HEADER = 1, ANSWER_SUB = 2, ANSWER_FOOTER = 3 };

// The flags of an answer pass that the builder keeps for the call.
struct answer_pass_state {
    int32_t mark_placed = 0;     // the part mark has been given to a call
    int32_t answer_written = 0;  // a part of a shown problem has been written
    int32_t both_printed = 0;    // short answers and explanations are both printed
    int32_t visible_subs = 0;    // of the problem in hand
    int32_t whole_body_written = 0;
};

struct answer_block_request {
    int pass = ANSWER_PASS_KOTAE;
    int order = 0;  // MONDAITHENKAITO, ALTERNATE or KAITOONLY
    int problem = -1;
    int32_t number = 0;  // the problem's number in the pass
    int32_t text_blocks = 0;
    bool first_in_print_order = false;
    int piece = ANSWER_WHOLE;
    int sub_entry = -1;     // ANSWER_SUB: the sub-problem's entry index
    int sub_position = -1;  // ANSWER_SUB: its place among the problem's sub-problems
    // ANSWER_SUB at position 0: the builder has written the whole problem's
    // explanation body itself.
    bool body_written = false;
};

// The writers of one problem's parts. Each returns 0 when written, 1 when the
// document buffer is full, 2 when it has no memory, with a message.
struct builder_part_writers {
    // The question block (header, body, sub-problems, footer); sub_filter -1
    // for every sub-problem, else one sub-problem entry.
    std::function<int(worksheet_build& build, int problem, int32_t number, int sub_filter, std::string& msg)>
        question_part;
    // One part piece of the answer-part writer.
    std::function<int(worksheet_build& build, const output_mondai_request& request, std::string& msg)>
        output_mondai;
    // One problem's short-answer or explanation block of a pass.
    std::function<int(worksheet_build& build, const answer_block_request& request, answer_pass_state& pass,
                      std::string& msg)>
        answer_block;
};

// The program's own writers: the question-part writer, the answer-part
// writer and the answer blocks (question_part.h, answer_part.h,
// answer_blocks.h).
builder_part_writers default_part_writers();

// The index of the title entry of the print that holds the problem with that
// id: 1 with the index, or 0 with index 0 when no problem up to it opens a
// print. Kept by the editing commands.
using problem_display_number_fn = std::function<int(int32_t problem_id, int32_t& index)>;

struct builder_env {
    worksheet_view_state& view;
    PrintHeaderSet& headers;
    worksheet_doc_fields& doc;
    const pending_start_number& pending;
    // Kept by the editing commands; without it the builders walk the
    // problem array themselves.
    problem_display_number_fn display_number;
    builder_part_writers writers = default_part_writers();
};
