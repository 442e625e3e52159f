// The record of one of the teacher's own problems (a user problem): what the
// registration pages fill, the problem database stores, the worksheet
// package carries in its own-problem record text and every `Mondai` entry of
// an own problem embeds. Texts are UTF-8; each field has the width of its
// stored column (given without the terminating zero) and longer values are
// cut there at a character boundary.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct tagFcminiMydbQuestInfo {
    std::string QuestID;                 // [8] eight digits, own problems from 80100001 up
    std::string QuestTitle;              // [511]
    std::string QuestTitleSearch;        // [511]
    std::string LevelCode;               // [3] the level entry's index as decimal text
    std::string QuestExplanation;        // [1023]
    std::string QuestExplanationSearch;  // [1023]
    std::string RegistrationName;        // [511]
    std::string RegistrationNameSearch;  // [511]
    std::string RegistrationDate;        // [8] yyyymmdd
    std::string RegistrationVer;         // [35] "VARNO 2.0.0"
    int32_t KindCode = 0;
    int32_t SubjectCode = 0;
    std::array<std::string, 5> MydbKeyID;  // [31] each; empty: no key in the slot
    int32_t MinorQuestNum = 0;             // question frames minus one, never below 0
    int32_t CategoryMydb = 0;
};

// The widths of the text fields, in bytes without the terminator.
namespace mydb_quest_width {
constexpr std::size_t kId = 8, kTitle = 511, kLevel = 3, kExplanation = 1023, kName = 511, kDate = 8,
                      kVersion = 35, kKey = 31;
}


// Field-by-field copy, each text with its own bound.
void CopyMydbQuestInfo(tagFcminiMydbQuestInfo& target, const tagFcminiMydbQuestInfo& source);

// The registration state of the program, handed to the registration sheet,
// the management screen and the view: the record being registered or edited
// (none until the first sheet or the management screen makes one; the
// management screen clears it by emptying its QuestID), the values of the
// last successful registration (they seed every new one and go into the
// settings at exit), and the mode (2 a new registration from the worksheet,
// 1 editing an own problem, 0 before the first sheet).
struct mydb_registration {
    std::unique_ptr<tagFcminiMydbQuestInfo> current;
    tagFcminiMydbQuestInfo last;
    int32_t mode = 0;
    // The current record, made empty on first use.
    tagFcminiMydbQuestInfo& current_record() {
        if (!current) current = std::make_unique<tagFcminiMydbQuestInfo>();
        return *current;
    }
    // Nothing counts as previewed any more.
    void clear_current() {
        if (current) current->QuestID.clear();
    }
};

// True when the id is eight ASCII digits beginning with 8: the only ids that
// may name an own problem's folder.
bool is_own_problem_id(std::string_view id);
