#include "main/document/print_stamps.h"

#include <algorithm>
#include <ctime>

#include "main/document/print_table.h"
#include "main/text/messages.h"

namespace {

int32_t work_mode(const print_stamp_env& env) {
    return env.view ? env.view->work_mode : WORK_MODE_PRINT_EDIT;
}

int64_t now_of(const print_stamp_env& env) {
    return env.now ? env.now() : static_cast<int64_t>(std::time(nullptr));
}

PrintRecord* find_print(print_stamp_env& env, int32_t id) {
    if (!env.table) return nullptr;
    const int32_t count = std::min<int32_t>(env.table->count, static_cast<int32_t>(env.table->records.size()));
    for (int32_t i = 0; i < count; ++i)
        if (env.table->records[static_cast<std::size_t>(i)].print_id == id)
            return &env.table->records[static_cast<std::size_t>(i)];
    return nullptr;
}

void set_modified(print_stamp_env& env) {
    if (env.view) env.view->worksheet_modified = 1;
}

bool modifies_in_mode(int32_t mode) {
    return mode == WORK_MODE_PROBLEM_SELECTION || mode == WORK_MODE_PRINT_EDIT || mode == WORK_MODE_ANSWER_SHEET;
}

// Stamps every listed print's time of one sheet; the message once when a
// listed print is missing.
void stamp_listed(print_stamp_env& env, bool answer_sheet, int message) {
    bool missing = false;
    const int64_t now = now_of(env);
    for (int32_t id : env.PrintStampList) {
        PrintRecord* r = find_print(env, id);
        if (!r) {
            missing = true;
            continue;
        }
        (answer_sheet ? r->answer_update_date : r->question_update_date) = now;
        if (answer_sheet || modifies_in_mode(work_mode(env))) set_modified(env);
    }
    if (missing && env.show_message) env.show_message(std::string(message_text(message)));
}

void stamp_listed_for_mode(print_stamp_env& env) {
    if (work_mode(env) == WORK_MODE_ANSWER_SHEET)
        StampAnswerSheetTimes(env);
    else
        StampQuestionSheetTimes(env);
}

}  // namespace

void MarkPrintForStamp(print_stamp_env& env, int32_t print_id) {
    if (print_id <= 0) return;
    if (std::find(env.PrintStampList.begin(), env.PrintStampList.end(), print_id) != env.PrintStampList.end())
        return;
    env.PrintStampList.push_back(print_id);
}

void StampQuestionSheetTimes(print_stamp_env& env) {
    if (work_mode(env) == WORK_MODE_ANSWER_SHEET || env.PrintStampList.empty()) return;
    stamp_listed(env, false, 286);
}

void StampAnswerSheetTimes(print_stamp_env& env) {
    if (work_mode(env) != WORK_MODE_ANSWER_SHEET || env.PrintStampList.empty()) return;
    stamp_listed(env, true, 287);
}

int StampPrintTime(print_stamp_env& env, int32_t print_id, int which) {
    PrintRecord* r = find_print(env, print_id);
    if (!r) return 0;
    (which == 1 ? r->answer_update_date : r->question_update_date) = now_of(env);
    if (modifies_in_mode(work_mode(env))) set_modified(env);
    return 1;
}

void StampMarkedPrints(print_stamp_env& env) {
    if (!env.PrintStampList.empty()) stamp_listed_for_mode(env);
    env.PrintStampList.clear();
}

void StampLastPrint(print_stamp_env& env) {
    env.PrintStampList.clear();
    if (env.table && env.table->count > 0)
        MarkPrintForStamp(env, env.table->records[static_cast<std::size_t>(env.table->count - 1)].print_id);
    stamp_listed_for_mode(env);
    env.PrintStampList.clear();
}

void StampCurrentPrint(print_stamp_env& env) {
    env.PrintStampList.clear();
    if (work_mode(env) == WORK_MODE_ANSWER_SHEET) {
        const int32_t id = env.view ? env.view->current_print : 0;
        if (id > 0) {
            MarkPrintForStamp(env, id);
            StampAnswerSheetTimes(env);
        }
    } else {
        int32_t index = 0;
        if (env.find_print_at_caret && env.find_print_at_caret(index) && env.table && index >= 0 &&
            index < env.table->count) {
            MarkPrintForStamp(env, env.table->records[static_cast<std::size_t>(index)].print_id);
            StampQuestionSheetTimes(env);
        }
    }
    env.PrintStampList.clear();
}

void StampAllPrints(print_stamp_env& env) {
    env.PrintStampList.clear();
    if (env.table)
        for (int32_t i = 0; i < env.table->count; ++i)
            MarkPrintForStamp(env, env.table->records[static_cast<std::size_t>(i)].print_id);
    stamp_listed_for_mode(env);
    env.PrintStampList.clear();
}

int CheckAnswerSheetConsistency(print_stamp_env& env) {
    if (!env.view || env.view->display_state != 3) return 1;
    const int32_t id = env.view->current_print;
    const PrintRecord* r = find_print(env, id);
    if (!r || r->question_update_date <= r->answer_update_date) return 1;
    const bool ok = env.confirm ? env.confirm(std::string(message_text(285))) : true;
    if (!ok) return 0;
    return StampPrintTime(env, id, 1);
}
