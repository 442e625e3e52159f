// The large-problem answer field ("大問解答欄を追加"): a paragraph with the
// large-problem number mark and, below it, a table of numbered sub-question
// answer boxes, one dialog row a table row (number box left of its answer
// box) or two (number box above its answer box), put at the selection of
// the worksheet and committed through the editing commands' frame.
//
// The table is written as a uniform grid of 30 columns, loaded into the
// table editor's model, reshaped there by merges and width changes and
// written back by the model, so the stored markup is the model's own.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "main/commands/insert_env.h"
#include "main/compose/segments.h"
#include "main/document/records/print_style.h"

class TableModel;

// What the add-large-problem dialog leaves for the command.
struct answer_field_request {
    int32_t layout = 1;               // 2 vertical, any other value horizontal
    std::vector<int32_t> row_counts;  // sub-questions per answer row, at least one row
};

// What the two table generators read besides the marked text.
struct answer_table_input {
    const varno_style* style = nullptr;  // the merged print style (number keys)
    const fcmini_ctx* segs = nullptr;    // the composed segments and the selection
    int32_t display_state = 2;
    std::vector<int32_t> row_counts;
    // The sub-question number size of the worksheet's saved print style
    // (the horizontal number boxes are 2.4 times it).
    float saved_shomon_size = 10.5f;
    // Shows a refusal by message number (the table too wide: 381).
    std::function<void(int number)> refuse;
};

// Splits a marked text at "<rep-s />" and "<rep-e />": before, the range
// and after (without an end, after is the text behind the start). False
// when the text has no start marker.
bool SplitAtReplaceRange(std::u16string text, std::u16string& before, std::u16string& selected,
                         std::u16string& after);

// The column of the k-th cell (from 0) of the model row that no horizontal
// merge covers; 0 when there is none or the row does not exist.
int NthVisibleCellColumn(int row, const TableModel& model, int k);

// The generators: the marked range of the text (UTF-8, read and
// overwritten) replaced by the answer field. 0 written; -1 refused (the
// table would need more than 50 columns: message 381 shown, the text as it
// was; or a text without a start marker, an empty row list).
int BuildHorizontalAnswerTable(int first_segment, std::string& marked, const answer_table_input& in);
int BuildVerticalAnswerTable(int first_segment, std::string& marked, const answer_table_input& in);

// The command's body (`AddLargeProblemAnswerField`): the field of the
// request at the selection, the number styles taken from the print of
// print_id (its page settings with the worksheet's style) or, with no such
// print, from the worksheet's own style. 1 inserted and composed; 0 when
// nothing changed (a refusal shows its message; a failed composition is
// rolled back).
int AddLargeProblemAnswerField(const insert_command_env& env, const answer_field_request& request,
                               int32_t print_id);
