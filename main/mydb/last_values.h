// The values of the last successful registration kept in the settings
// ([MydbQuest] of "varno.ini"): read when the main window is made, written
// back when it closes, so that a new registration after a restart starts
// from them. The sub-question count is not kept.
#pragma once

#include "main/search/records/mydb_quest.h"
#include "main/settings/varno_settings.h"

// The settings' [MydbQuest] values into the record (each text within its
// field's width).
void LoadLastMydbQuest(tagFcminiMydbQuestInfo& last, const VarnoSettings& settings);
// The record into the settings' [MydbQuest] values.
void StoreLastMydbQuest(const tagFcminiMydbQuestInfo& last, VarnoSettings& settings);
