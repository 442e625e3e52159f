/*
 * Deletes and duplicates own problems in step across database rows, folders on disk and the
 * entries held in memory. DeleteTickedQuests gathers the ticked ids, has DeleteBatches split them
 * and takes each batch through rows, folders and memory in that order. DuplicateMydbQuest copies
 * the row at context_row under the lowest free id, hands CopyMydbQuestFiles to the database store
 * as a callback, and then updates worksheet entries that carry the new id. Both ask the user
 * first, and neither changes the rows of the list it was given.
 */
#include "main/mydb/delete_duplicate.h"

#include <algorithm>
#include <set>

#include "main/app/message_box.h"
#include "main/database/mydb_quest_access.h"
#include "main/document/files/file_tree.h"
#include "main/document/files/folder_delete.h"
#include "main/document/records/scrambler.h"
#include "main/mydb/quest_files.h"
#include "main/text/text_helpers.h"
#include "platform/files/file_io.h"
#include "platform/text/encoding.h"

namespace fs = std::filesystem;

namespace {

// The id list's buffer of the delete.
constexpr std::size_t kIdListBytes = 10240;
constexpr const char16_t* kCopySuffix = u"(コピー)";
constexpr std::size_t kMaxTitleUnits = 128;

}  // namespace

std::vector<std::vector<std::string>> DeleteBatches(const std::vector<std::string>& ids) {
    std::vector<std::vector<std::string>> batches;
    std::vector<std::string> batch;
    std::size_t length = 0;
    for (const std::string& id : ids) {
        // length is that of the ids joined with one separator between them. Eight-character ids
        // make it 9n - 1, so the batch closes at 1129 ids: 10160 + 80 exceeds 10239, while 1128
        // ids give only 10231. An empty batch has length 0 and is never closed here.
        if (length + 80 > kIdListBytes - 1) {
            batches.push_back(std::move(batch));
            // A moved-from vector has no guaranteed content, so it is cleared before it is filled
            // again.
            batch.clear();
            length = 0;
        }
        length += (batch.empty() ? 0 : 1) + id.size();
        batch.push_back(id);
    }
    if (!batch.empty()) batches.push_back(std::move(batch));
    return batches;
}

int DeleteMydbQuestRows(const std::vector<std::string>& ids) {
    if (ids.empty()) return 0;
    // One id of another kind refuses the whole list before the database is touched, and
    // DeleteTickedQuests takes the 0 as a failure.
    for (const std::string& id : ids)
        if (!is_own_problem_id(id)) return 0;
    CMydbQuestDBAccess access;
    return access.DeleteQuests(ids);
}

void DeleteMydbQuestFolders(const mydb_change_env& env, const std::vector<std::string>& ids) {
    for (const std::string& id : ids) {
        // Here such an id is passed over singly, because the id becomes part of paths that are
        // deleted with everything below them.
        if (!is_own_problem_id(id)) continue;
        DeleteFolderRecursive(own_problem_folder(env.data_root, id));
        // With an empty process path the paths below would be relative and point into the current
        // folder.
        if (env.process.empty()) continue;
        for (const char* parts : {"Parts", "Parts2"})
            DeleteFolderRecursive(env.process / kOwnBookId / parts / (id + "_D"));
    }
}

void ForgetDeletedProblems(const mydb_change_env& env, const std::vector<std::string>& ids) {
    const std::set<std::string> gone(ids.begin(), ids.end());
    if (env.problems)
        for (Mondai& m : env.problems->entries) {
            if (!gone.count(m.id)) continue;
            // The entry is emptied in place and not erased, so the other entries keep their
            // positions.
            m.id = "00000000";
            FreeMondaiBuffers(m);
            FreeSubProblemBuffers(m);
            m.frames_loaded = 0;
            m.shown = m.edit_state = m.worksheet_ticked = 0;
            m.print_position = m.tree_order = m.print_header_index = -1;
            m.mydb = tagFcminiMydbQuestInfo();
        }
    if (env.search) {
        auto& own = env.search->own_problems;
        own.erase(std::remove_if(own.begin(), own.end(),
                                 [&](const tagFcminiMydbQuestInfo& r) { return gone.count(r.QuestID) != 0; }),
                  own.end());
        auto& records = env.search->records;
        records.erase(std::remove_if(records.begin(), records.end(),
                                     [&](const QuestSelectStyType& r) { return gone.count(r.problem_id) != 0; }),
                      records.end());
        // The count is held beside the vector and has to follow the erase.
        env.search->record_count = int32_t(records.size());
    }
}

bool DeleteTickedQuests(const mydb_change_env& env, mydb_manage_state& list) {
    if (ShowMessage(408, MSG_YES_NO) != ANSWER_YES) return false;
    std::vector<std::string> ids;
    // ticked runs parallel to listed, while listed holds positions in rows, so an id is reached in
    // two steps.
    for (std::size_t i = 0; i < list.listed.size(); ++i)
        if (list.ticked[i]) ids.push_back(list.rows[std::size_t(list.listed[i])].QuestID);
    for (const std::vector<std::string>& batch : DeleteBatches(ids)) {
        // The rows go first: when they cannot be deleted, the folders and memory entries of the
        // batch stay. Later batches are not tried, and earlier ones remain deleted.
        if (DeleteMydbQuestRows(batch) != 1) {
            ShowMessage(429);
            break;
        }
        DeleteMydbQuestFolders(env, batch);
        ForgetDeletedProblems(env, batch);
    }
    // True even after M0429, since earlier batches may be gone already; false only means that the
    // question was not answered with Yes.
    return true;
}

bool CopyMydbQuestFiles(const mydb_change_env& env, const std::string& new_id, const std::string& old_id) {
    std::string text;
    // The source is read before any folder is made, so an unreadable problem creates nothing on
    // disk.
    if (read_scrambled_text(own_problem_file(env.data_root, old_id), text) != 0) return false;
    const fs::path target = own_problem_folder(env.data_root, new_id);
    // Anything already present under the new id stops the copy, so files of two problems are not
    // mixed.
    if (target.empty() || path_kind_nofollow(target) != PATH_MISSING) return false;
    std::error_code ec;
    fs::create_directories(target / "Parts", ec);
    const fs::path source_parts = own_parts_folder(env.data_root, old_id);
    const fs::path parts = own_parts_folder(env.data_root, new_id);
    fs::create_directory(parts, ec);
    if (path_kind_nofollow(source_parts) == PATH_FOLDER) {
        CFileTreeOperation op;
        for (const fs::directory_entry& e : fs::directory_iterator(source_parts, ec))
            if (!op.CopyTree(e.path(), parts)) return false;
    }
    // The text carries its own id and has to name the new one. The match includes the attribute
    // name, so the same digits elsewhere stay as they are.
    text = replace_str_all(text, "mondai id=\"" + old_id + "\"", "mondai id=\"" + new_id + "\"");
    return write_scrambled_text(text, own_problem_file(env.data_root, new_id)) == 0;
}

std::string DuplicateMydbQuest(const mydb_change_env& env, mydb_manage_state& list) {
    if (ShowMessage(409, MSG_YES_NO) != ANSWER_YES) return {};
    if (list.context_row < 0 || std::size_t(list.context_row) >= list.listed.size()) return {};
    MydbQuestListRow source = list.rows[std::size_t(list.listed[std::size_t(list.context_row)])];
    CMydbQuestDBAccess access;
    std::vector<tagMydbQuest> rows;
    int count = 0;
    std::string msg;
    if (access.SelectAllQuests(rows, count, msg) != 0) {
        ShowMessage(395);
        return {};
    }
    if (count >= kMaxOwnProblems) {
        ShowMessage(399);
        return {};
    }
    tagFcminiMydbQuestInfo copy;
    ListRowToRecord(source, copy);
    // Takes the lowest gap, so the id of a deleted problem can come back; the worksheet loop at
    // the end deals with entries that hold it.
    NextQuestId(copy.QuestID, rows, count);
    copy.KindCode = 100;
    const std::u16string title = utf8_to_ucs2(copy.QuestTitle).value_or(u"");
    // The limit counts UTF-16 units: with the five of the suffix, a title of 123 units still gets
    // it, and one of 124 keeps its old title.
    if (title.size() + std::u16string_view(kCopySuffix).size() <= kMaxTitleUnits)
        copy.QuestTitle = cut_utf8(ucs2_to_utf8(title + kCopySuffix), mydb_quest_width::kTitle);
    // The title may just have changed, so its search form is computed afresh and not taken from
    // the source.
    std::u16string search;
    ConvertForSearch(list.buffers, search, copy.QuestTitle);
    copy.QuestTitleSearch = cut_utf8(ucs2_to_utf8(search), mydb_quest_width::kTitle);
    // The rows commit only with their files; a failed copy leaves nothing.
    const std::string old_id = source.QuestID;
    // ChooseKeyRowIds is passed as the function that picks the key-row ids. Any result other than
    // 1 is a failure, which ends in M0395 and an empty id.
    const bool stored = access.StoreQuestWithKeys(copy, true, ChooseKeyRowIds, msg, [&] {
        if (CopyMydbQuestFiles(env, copy.QuestID, old_id)) return true;
        RemoveQuestFolder(env.data_root, copy.QuestID);
        return false;
    }) == 1;
    if (!stored) {
        ShowMessage(395);
        return {};
    }
    // A worksheet entry left with the new id shows the copy.
    if (env.problems)
        for (Mondai& m : env.problems->entries) {
            if (m.mydb.QuestID != copy.QuestID) continue;
            // The entry holds title, level and id in mydb and again in search, so both sides are
            // updated together.
            CopyMydbQuestInfo(m.mydb, copy);
            m.search.title = copy.QuestTitle;
            m.search.level = std::atoi(copy.LevelCode.c_str());
            m.search.book_id = kOwnBookId;
            m.search.problem_id = copy.QuestID;
        }
    return copy.QuestID;
}
