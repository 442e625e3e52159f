// Registering an own problem again after the teacher edited it on the
// worksheet (`UpdateEditedQuest`): the problem file text made from the
// edited frames as for a new registration, the parts folder rebuilt from the
// part files the frames name, the file written, and the problem's row
// rewritten when its sub-question count changed. The parts folder and the
// file are backed up in the work folder first; after any failure from then
// on both hold exactly what they held before, and the record its old count.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "main/mydb/quest_save.h"

struct quest_update_env {
    quest_save_env save;
    int32_t order = 2;  // the print kind the worksheet is built with (unchanged)
    // The view's working copy of the problem's parts (by id).
    std::function<std::filesystem::path(std::string_view id)> problem_parts_folder;
};

// 0 updated; -1 when nothing was changed on disk or in the database (the
// view then shows M0412 and the edit stays open). M0415 once when breaks
// were removed.
int UpdateEditedQuest(quest_sheet& sheet, const quest_update_env& env, tagFcminiMydbQuestInfo& record,
                      mondai_array* problems);

// The backup of an own problem's parts in the work folder:
// <work>/UserCreate/Question/<id>_D.
std::filesystem::path parts_backup_folder(const std::filesystem::path& work, std::string_view id);
