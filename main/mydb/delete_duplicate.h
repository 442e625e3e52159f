// Deleting the ticked own problems and duplicating one (the management
// screen's 削除 and 複製). A delete goes in batches of ids, each batch one
// transaction (favourites, key bindings and rows); after a committed batch
// the problems' folders and preview parts go and the worksheet and the
// search window forget them. A duplicate's row and key bindings go in one
// transaction that commits only when its files were copied.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "main/mydb/manage_list.h"
#include "main/search/quest_main.h"

struct mydb_change_env {
    std::filesystem::path data_root;
    std::filesystem::path process;  // the process's work folder (the preview parts)
    mondai_array* problems = nullptr;
    quest_state* search = nullptr;  // the search window's own problems and records
};

// The id lists of the delete, in list order: a batch ends before the id
// that would bring its text ("," joined) past 10,240 bytes less 80.
std::vector<std::vector<std::string>> DeleteBatches(const std::vector<std::string>& ids);

// One batch in one transaction (every id eight digits beginning with 8). 1
// committed, 0 otherwise.
int DeleteMydbQuestRows(const std::vector<std::string>& ids);
// The folders of each id and its preview parts (Parts, Parts2).
void DeleteMydbQuestFolders(const mydb_change_env& env, const std::vector<std::string>& ids);
// The worksheet's entries of the ids become free ("00000000"), the search
// window drops its records of them.
void ForgetDeletedProblems(const mydb_change_env& env, const std::vector<std::string>& ids);

// 削除 after M0408: every ticked row. M0429 and a stop at the first batch
// that was not committed. True when the confirmation was given.
bool DeleteTickedQuests(const mydb_change_env& env, mydb_manage_state& list);

// 複製 after M0409 of the list's context row: the lowest free id from
// 80100001, kind 100, "(コピー)" behind a title that leaves room for it,
// the same keys, the files under the new id. M0399 at 99,999 problems,
// M0395 when the rows cannot be stored. The new id, or empty.
std::string DuplicateMydbQuest(const mydb_change_env& env, mydb_manage_state& list);

// The problem file and parts folder of the source copied under the new id.
// True when both were written.
bool CopyMydbQuestFiles(const mydb_change_env& env, const std::string& new_id, const std::string& old_id);
