// Putting a newly registered own problem into the worksheet in place of the
// problem it was made from (`ReplaceWorksheetProblem`, the part without
// windows): a new problem-array entry takes the old entry's place, numbering
// and display, and reads the new problem file; the worksheet tree's item of
// the old problem gives way to the new one at the same place. The window
// then stores the prepared worksheet document, mirrors the tree and starts
// the undo history afresh.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "main/search/quest_main.h"
#include "main/search/records/mydb_quest.h"
#include "main/search/records/worksheet_tree.h"

struct quest_replace_env {
    std::filesystem::path data_root;
    mondai_array* problems = nullptr;
    worksheet_tree* tree = nullptr;
    quest_state* search = nullptr;     // the favourite and issued marks (none: not refreshed)
    int32_t chosen_book = 0;           // the book chosen in the search window
    // The process's work folder, where the composer finds the new problem's
    // parts (none: they are not copied there).
    std::filesystem::path process_folder;
};

// The new entry's index, or -1 when no entry could be made (nothing changed).
int32_t ReplaceWorksheetProblem(const quest_replace_env& env, int32_t old_number, int32_t new_number,
                                const tagFcminiMydbQuestInfo& record);
