// Issuing favourites to the worksheet (`CQuestFav`'s 出題する, 挿入する and
// 差し替える): the ticked favourites' records fetched by their ids (each id
// checked as eight digits and bound), given `Mondai` entries, and put into
// the worksheet tree: appended to the last print, or after or in place of
// the worksheet problem the search window was opened for. The tree walk
// sees every problem of the worksheet, so nothing is issued twice and the
// limit of 100 counts right.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "main/document/print_table.h"
#include "main/search/problem_frames.h"
#include "main/search/quest_main.h"
#include "main/search/records/worksheet_tree.h"

// The records of the favourites being issued.
struct favourite_records {
    std::vector<QuestSelectStyType> records;
    std::vector<tagFcminiMydbQuestInfo> own;  // appended by every fetch
};

struct favourite_issue_env {
    worksheet_tree* worksheet = nullptr;
    const PrintTable* prints = nullptr;
    bool from_package = false;
    // The per-process work folder that receives the problems' parts.
    std::filesystem::path process_folder;
    // The worksheet problem of the insertion state and its print index.
    std::string target_id;
    int32_t target_print = -1;
    // Undo: appending pushes a tree snapshot, inserting clears the history.
    std::function<void()> push_tree_snapshot, clear_undo;
    // The labels' numbering afterwards.
    std::function<void(worksheet_tree&)> update_labels;
};

// The own problems of the listed eight-digit ids (T_MYDBQUEST_S009).
int LoadOwnRecordsByIds(quest_state& q, const std::vector<std::string>& ids);
// Every id-list record gets a `Mondai` entry.
void EnsureMondaiEntries(quest_state& q);
// Fetches the favourites' records into out (book problems through their
// problem and book ids, own problems through their ids).
void FetchFavouriteRecords(quest_state& q, const std::vector<FavoriteData>& favourites, favourite_records& out);

// Appends the records to the last print. 0, or 10 (M0010, nothing changed)
// when the worksheet would hold more than 100 problems.
int AppendFavouritesToWorksheet(quest_state& q, favourite_issue_env& env, const favourite_records& fav);
// Inserts the records after (replace: in place of) the target problem. 0;
// 10 over the limit; -1 when the target is not in the tree (nothing changes).
int InsertFavourites(quest_state& q, favourite_issue_env& env, const favourite_records& fav, bool replace);
