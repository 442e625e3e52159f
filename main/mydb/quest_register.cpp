/*
 * Takes one registration through its checks, questions, conversion, files and rows, in that order,
 * so that the record, the files and the rows stay as they are until the last question is answered.
 * In mode 2 the problem's folder is written before its rows and removed again when either step
 * fails; mode 1 stores rows alone. The counts and the file save work on the same quest_sheet, so a
 * worksheet document already built for one serves the other. UpdateEditedEntries stands apart and
 * brings the worksheet's entry in line with an edited record.
 */
#include "main/mydb/quest_register.h"

#include "main/app/message_box.h"
#include "main/database/mydb_quest_access.h"
#include "main/text/text_helpers.h"

namespace {

// The rows of the registration, one transaction (M0395 when it failed).
bool store_rows(const tagFcminiMydbQuestInfo& record, bool new_problem) {
    CMydbQuestDBAccess access;
    std::string msg;
    const int stored = access.StoreQuestWithKeys(record, new_problem, ChooseKeyRowIds, msg);
    // Only 1 means stored here; CountQuests below, by contrast, reports success with 0.
    if (stored != 1) ShowMessage(395);
    return stored == 1;
}

}  // namespace

void CollectTexts(const basic_info_input& page, tagFcminiMydbQuestInfo& r) {
    using namespace mydb_quest_width;
    r.QuestTitle = cut_utf8(page.title, kTitle);
    r.QuestExplanation = cut_utf8(page.explanation, kExplanation);
    r.RegistrationName = cut_utf8(page.author, kName);
}

int RegisterQuest(quest_register& r) {
    if (!r.session) return -1;
    // A reference, so the texts CollectTexts writes stay in that record even if a later step
    // returns -1.
    tagFcminiMydbQuestInfo& record = r.session->current_record();
    const int mode = r.session->mode;
    if (r.title_empty) {
        ShowMessage(397);
        return 1;
    }
    bool keyed = false;
    for (const std::string& k : record.MydbKeyID) keyed = keyed || !k.empty();
    if (!keyed) {
        ShowMessage(398);
        return 1;
    }
    if (mode == 2) {
        int count = 0;
        std::string msg;
        CMydbQuestDBAccess access;
        if (access.CountQuests(count, msg) == 0 && count >= kMaxOwnProblems) {
            ShowMessage(399);
            return -1;
        }
    }
    if (ShowMessage(401, MSG_YES_NO) != ANSWER_YES) return 1;
    if (mode == 2) {
        std::string id;
        const bool at_caret = r.save.ctx && GetCaretProblemId(*r.save.ctx, id) == 0;
        // The count is one less than the problem's body frames, so above 0 means two frames or
        // more.
        if (at_caret && r.tree && r.save.problems && CountProblemFrames(r.sheet, r.save, 1, false) > 0 &&
            HasHiddenSubQuestions(*r.tree, *r.save.problems, id) == 1 && ShowMessage(434, MSG_YES_NO) != ANSWER_YES)
            return 1;
    }
    CollectTexts(r.page, record);
    std::u16string title, explanation, name;
    if (ConvertForSearch(r.buffers, title, record.QuestTitle) != 0 ||
        ConvertForSearch(r.buffers, explanation, record.QuestExplanation) != 0 ||
        ConvertForSearch(r.buffers, name, record.RegistrationName) != 0) {
        ShowMessage(395);
        return -1;
    }
    // With four body frames the count is 3; an edit keeps the number already in the record.
    const int sub_count = mode == 2 ? CountProblemFrames(r.sheet, r.save, 1, false) : record.MinorQuestNum;
    if (StoreBasicInfo(r.buffers, record, r.page, title, explanation, name, sub_count, mode) != 0) return -1;
    if (mode == 2) {
        // The id names the folder removed next, so a foreign id must stop here, before anything is
        // deleted.
        if (!is_own_problem_id(record.QuestID)) return -1;
        // The id is free in the database: a folder left under it by an
        // earlier failure belongs to nobody.
        RemoveQuestFolder(r.save.data_root, record.QuestID);
        if (SaveQuestFiles(r.sheet, r.save, record) != 0) {
            ShowMessage(412);
            RemoveQuestFolder(r.save.data_root, record.QuestID);
            return -1;
        }
        if (!store_rows(record, true)) {
            RemoveQuestFolder(r.save.data_root, record.QuestID);
            return -1;
        }
    } else if (mode == 1) {
        if (!store_rows(record, false)) return -1;
    } else {
        return -1;
    }
    ShowMessage(406, MSG_OK, {}, MSG_ICON_INFORMATION);
    return 0;
}

int32_t UpdateEditedEntries(mondai_array& problems, const tagFcminiMydbQuestInfo& record) {
    const int32_t index = find_mondai(problems, record.QuestID);
    if (index < 0) return -1;
    Mondai& m = problems.entries[std::size_t(index)];
    CopyMydbQuestInfo(m.mydb, record);
    m.search.level = leading_number(record.LevelCode);
    m.search.title = record.QuestTitle;
    return index;
}
