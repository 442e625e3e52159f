#include "main/search/problem_preview.h"

#include <string>

#include "main/app/message_box.h"
#include "main/search/favourite_issue.h"
#include "main/search/issue.h"
#include "main/search/problem_frames.h"
#include "main/view/view_parts.h"

namespace {

// The entry's parts in the work folder and its frames for the
// single-problem view. An own problem's parts are copied from its folder
// whenever the work folder lacks them (a later session starts with none);
// a package problem's are unpacked and the frames read once: a problem on
// the worksheet or shown before has them already.
void ready_for_preview(quest_state& q, Mondai& m, const std::string& book, const problem_preview_env& env) {
    const bool own = m.id.starts_with("8");
    if (own && !env.from_package && !env.process_folder.empty()) {
        std::string parts_msg;
        if (prepare_user_parts(q.env.data_root, env.process_folder, std::string(kOwnBookId), m.id, parts_msg) < 0)
            ShowMessageText(parts_msg);
    }
    if (m.frames_loaded) return;
    if (!env.from_package && !own) ExtractProblemParts(q, env.process_folder, book, m.id);
    if (m.folder_name.empty() && !m.id.starts_with("90") && !m.id.starts_with("91"))
        m.folder_name = own ? std::string(kOwnBookId) : book;
    if (m.book_folder.empty()) m.book_folder = m.folder_name;
    problem_frames_env fenv{q.env.data_root, q.env.problems, env.from_package};
    std::string msg;
    LoadProblemFrames(fenv, m.id, msg);
    m.frames_loaded = 1;
}

Mondai* entry_at(quest_state& q, int32_t index) {
    if (!q.env.problems || index < 0 || index >= int32_t(q.env.problems->entries.size())) return nullptr;
    return &q.env.problems->entries[std::size_t(index)];
}

}  // namespace

int32_t SelectResultProblem(quest_state& q, const worksheet_tree& result, tree_handle item,
                            const problem_preview_env& env) {
    if (!result.IsItem(item)) return -1;
    const int32_t data = result.GetItemData(item);
    if (data < 0 || std::size_t(data / 1000) >= q.records.size()) return -1;
    const QuestSelectStyType& r = q.records[std::size_t(data / 1000)];
    Mondai* m = entry_at(q, r.mondai_index);
    if (!m) return -1;
    ready_for_preview(q, *m, r.book_id, env);
    return r.mondai_index * 1000 + data % 1000;
}

int32_t PreviewFavourite(quest_state& q, const FavoriteData& favourite, const problem_preview_env& env) {
    if (!q.env.problems) return -1;
    int32_t index = -1;
    for (const QuestSelectStyType& r : q.records)
        if (r.problem_id == favourite.problem_id) {
            index = r.mondai_index;
            break;
        }
    if (index < 0) {
        // Neither loaded nor among the books searched: fetched by its ids,
        // and shown (not the problem shown before).
        favourite_records fetched;
        FetchFavouriteRecords(q, {favourite}, fetched);
        index = find_mondai(*q.env.problems, favourite.problem_id);
    }
    Mondai* m = entry_at(q, index);
    if (!m) return -1;
    const std::string book = favourite.problem_id.starts_with("8") ? std::string(kOwnBookId) : favourite.book_id;
    ready_for_preview(q, *m, book, env);
    return index * 1000;
}
