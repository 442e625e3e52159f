/*
 * One field list serves both directions: each caller passes two lambdas, one for texts and one for
 * numbers, that decide which side is written. Loading and storing both go through a temporary
 * record, so CopyMydbQuestInfo stands between the caller's record and the settings either way.
 */
#include "main/mydb/last_values.h"

namespace {

// The record's fields and the settings' keys of the same name, in one list
// for both directions.
template <typename Record, typename Settings>
void each_field(Record& r, Settings& s, auto&& text, auto&& number) {
    text(r.QuestID, s.QuestID);
    text(r.QuestTitle, s.QuestTitle);
    text(r.QuestTitleSearch, s.QuestTitleSearch);
    text(r.LevelCode, s.LevelCode);
    text(r.QuestExplanation, s.QuestExplanation);
    text(r.QuestExplanationSearch, s.QuestExplanationSearch);
    text(r.RegistrationName, s.RegistrationName);
    text(r.RegistrationNameSearch, s.RegistrationNameSearch);
    text(r.RegistrationDate, s.RegistrationDate);
    text(r.RegistrationVer, s.RegistrationVer);
    number(r.KindCode, s.KindCode);
    number(r.SubjectCode, s.SubjectCode);
    // The record's array sets the bound, so the settings' MydbKeyID must have at least as many
    // elements.
    for (std::size_t i = 0; i < r.MydbKeyID.size(); ++i) text(r.MydbKeyID[i], s.MydbKeyID[i]);
    number(r.CategoryMydb, s.CategoryMydb);
}

}  // namespace

void LoadLastMydbQuest(tagFcminiMydbQuestInfo& last, const VarnoSettings& settings) {
    tagFcminiMydbQuestInfo r;
    each_field(
        r, settings, [](std::string& to, const std::string& from) { to = from; },
        [](int32_t& to, const int32_t& from) { to = from; });
    // Carried over from last, since each_field leaves it unset and the copy below must not bring
    // in a fresh record's count.
    r.MinorQuestNum = last.MinorQuestNum;
    CopyMydbQuestInfo(last, r);
}

void StoreLastMydbQuest(const tagFcminiMydbQuestInfo& last, VarnoSettings& settings) {
    tagFcminiMydbQuestInfo r;
    CopyMydbQuestInfo(r, last);
    each_field(
        r, settings, [](const std::string& from, std::string& to) { to = from; },
        [](const int32_t& from, int32_t& to) { to = from; });
}
