// The records of the teacher's own problems ("My D.B.") as the statement
// classes hand them over: keys, problems, key bindings, key conversions of an
// import and the search-form conversion entries. Texts are UTF-8 and keep
// their whole length.
#pragma once

#include <cstdint>
#include <string>

#include "main/search/records/mydb_quest.h"

// A classification key (MydbKeyInfo): id, name, level, the key's code in
// other installations' packages and the parent key. The key lists fill the
// id, the name and, where their statements give it, the parent.
struct mydbKeyInfo {
    std::string MydbKeyID, MydbKeyName, KeyLevel, ConvertKey, ParentKeyID;
};

// A problem of the lists: the thirteen columns and the five key ids.
using tagMydbQuest = tagFcminiMydbQuestInfo;

// A key binding (MydbQuestKeyBSInfo): binding id (eight digits), problem id,
// key id.
struct tagMydbQuestKeyBSInfo {
    std::string BindingID, QuestID, MydbKeyID;
};

// A key of this database that an imported key id converts to.
struct MydbKeyConvert {
    std::string ConvertedKeyID;
};

// A search-form conversion entry (ConvertTitle): the character SourceChar
// becomes ConvertChar.
struct ConvertTitle {
    std::string ConvertID, SourceChar, ConvertChar;
    int32_t SortNo = 0;
};
