// The problem a click in the search window shows on its own in the
// worksheet view: the result tree's `CQuestResultTreeCtrl::SelectProblem`
// and the favourites page's `CQuestFav::PreviewFavourite`. Both give the
// item code the single-problem view shows (the problem's `Mondai` index ×
// 1000 plus the small problem's number), the problem's frames read and its
// parts unpacked into the work folder the first time it is shown.
#pragma once

#include <cstdint>
#include <filesystem>

#include "main/search/quest_main.h"
#include "main/search/records/worksheet_tree.h"

struct problem_preview_env {
    std::filesystem::path process_folder;  // <data root>/Temp/<pid>
    bool from_package = false;
};

// The code of a result-tree item: its record's entry × 1000 plus the
// item's small-problem number; -1 for the root, an item of no record or a
// record without an entry.
int32_t SelectResultProblem(quest_state& q, const worksheet_tree& result, tree_handle item,
                            const problem_preview_env& env);

// The code of a favourite: the loaded record of its problem id when there
// is one, else the record fetched by its ids and given an entry; -1 when
// the problem cannot be found.
int32_t PreviewFavourite(quest_state& q, const FavoriteData& favourite, const problem_preview_env& env);
