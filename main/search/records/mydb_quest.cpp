/*
 * Copies own-problem records with each text cut to its stored width, and decides which ids have
 * the own-problem form.
 */
#include "main/search/records/mydb_quest.h"
#include "main/text/text_helpers.h"

// A field added to the record needs its own line here, or the target silently keeps its old value.
void CopyMydbQuestInfo(tagFcminiMydbQuestInfo& t, const tagFcminiMydbQuestInfo& s) {
    using namespace mydb_quest_width;
    t.QuestID = cut_utf8(s.QuestID, kId);
    t.QuestTitle = cut_utf8(s.QuestTitle, kTitle);
    t.QuestTitleSearch = cut_utf8(s.QuestTitleSearch, kTitle);
    t.LevelCode = cut_utf8(s.LevelCode, kLevel);
    t.QuestExplanation = cut_utf8(s.QuestExplanation, kExplanation);
    t.QuestExplanationSearch = cut_utf8(s.QuestExplanationSearch, kExplanation);
    t.RegistrationName = cut_utf8(s.RegistrationName, kName);
    t.RegistrationNameSearch = cut_utf8(s.RegistrationNameSearch, kName);
    t.RegistrationDate = cut_utf8(s.RegistrationDate, kDate);
    t.RegistrationVer = cut_utf8(s.RegistrationVer, kVersion);
    t.KindCode = s.KindCode;
    t.SubjectCode = s.SubjectCode;
    for (std::size_t i = 0; i < t.MydbKeyID.size(); ++i)
        t.MydbKeyID[i] = cut_utf8(s.MydbKeyID[i], kKey);
    t.MinorQuestNum = s.MinorQuestNum;
    t.CategoryMydb = s.CategoryMydb;
}

bool is_own_problem_id(std::string_view id) {
    // The digit test comes first, so id[0] is not read from an empty id; 80100001 passes and
    // 12345678 does not.
    return eight_digits(id) && id[0] == '8';
}
