// The registration of the registration sheet (`CMydbQuestProperty::
// RegisterQuest`): the checks and questions, the record completed from the
// basic page, the files of a new problem saved, and the problem's row with
// its key bindings stored in one transaction, so that a failed registration
// leaves neither a row without keys nor files of its own behind.
#pragma once

#include <functional>

#include "main/mydb/basic_info.h"
#include "main/mydb/quest_save.h"
#include "main/search/records/worksheet_tree.h"

struct quest_register {
    mydb_registration* session = nullptr;  // current record, last values, mode
    basic_info_input page;                 // the basic page's controls
    bool title_empty = false;              // the title edit holds no text
    mydb_basic_buffers buffers;
    quest_sheet sheet;
    quest_save_env save;
    const worksheet_tree* tree = nullptr;  // the worksheet tree (hidden sub-questions)
};

// 0 registered (after M0406), 1 not registered and the sheet stays open,
// -1 failed and the sheet closes (after its message).
int RegisterQuest(quest_register& r);

// The page's texts into the record (`CollectTexts`), each within its field.
void CollectTexts(const basic_info_input& page, tagFcminiMydbQuestInfo& record);

// After an edited own problem was registered: every worksheet entry of the
// problem takes the record, its level and its title. The entry's index, or
// -1 when the worksheet does not hold it.
int32_t UpdateEditedEntries(mondai_array& problems, const tagFcminiMydbQuestInfo& record);
