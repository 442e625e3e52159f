// The update times of the prints: each committed edit stamps the print at
// the caret, the commands that add, move or delete problems stamp the prints
// they touched, a change of the print style stamps all prints; in
// answer-sheet editing (work mode 6) the answer-sheet time is stamped
// instead of the question-sheet time. Before printing or exporting from the
// answer-sheet display the two times of the selected print are compared.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "main/document/doc_env.h"

struct PrintTable;

struct print_stamp_env {
    PrintTable* table = nullptr;
    worksheet_view_state* view = nullptr;  // work mode, display state, selected print, modified flag
    // The print at the caret (`FindPrintAtCaret`): true with its index.
    std::function<bool(int32_t& index)> find_print_at_caret;
    doc_message_fn show_message;
    style_confirm_fn confirm;      // OK / Cancel
    std::function<int64_t()> now;  // seconds since 1970; the system clock when unset
    // The prints waiting to be stamped (ids above 0, no duplicates).
    std::vector<int32_t> PrintStampList;
};

void MarkPrintForStamp(print_stamp_env& env, int32_t print_id);
void StampMarkedPrints(print_stamp_env& env);
void StampLastPrint(print_stamp_env& env);
void StampCurrentPrint(print_stamp_env& env);
void StampAllPrints(print_stamp_env& env);
// The listed prints' question-sheet times (not in work mode 6); M0286 once
// when a listed id names no print.
void StampQuestionSheetTimes(print_stamp_env& env);
// The listed prints' answer-sheet times (only in work mode 6); M0287.
void StampAnswerSheetTimes(print_stamp_env& env);
// which 1 the answer sheet, otherwise the question sheet. 1 when the print
// exists, else 0.
int StampPrintTime(print_stamp_env& env, int32_t print_id, int which);
// 1 to go on, 0 when the teacher cancels M0285.
int CheckAnswerSheetConsistency(print_stamp_env& env);
