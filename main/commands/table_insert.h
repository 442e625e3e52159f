// `InsertTable`, the body of "表" (insert a table): the column and row
// counts of the table dialog (at most 30 and 20; 0 refused), columns
// sharing the width of the frame that holds the selection, cells in the
// character bar's Japanese font, put at the selection by the edit engine
// and committed through the editing commands' frame.
#pragma once

#include <string>

#include "main/commands/insert_env.h"

// The command over the dialog's texts: 1 inserted and composed; 0
// otherwise (its message shown).
int InsertTable(const insert_command_env& env, const std::string& columns, const std::string& rows);
