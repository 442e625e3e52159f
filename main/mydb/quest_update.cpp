#include "main/mydb/quest_update.h"

#include <cstdio>

#include "main/app/message_box.h"
#include "main/database/mydb_quest_access.h"
#include "main/document/files/file_tree.h"
#include "main/document/files/folder_delete.h"
#include "main/document/parts_collect.h"
#include "main/document/records/scrambler.h"
#include "platform/files/file_io.h"
#include "platform/text/encoding.h"

namespace fs = std::filesystem;

namespace {

// The parts folder and problem file as they were, kept until the update is
// through, put back on any failure.
class quest_backup {
  public:
    quest_backup(const fs::path& work, const fs::path& data_root, std::string_view id)
        : parts_(own_parts_folder(data_root, id)), file_(own_problem_file(data_root, id)),
          copy_(parts_backup_folder(work, id)) {}
    ~quest_backup() { DeleteFolderRecursive(copy_); }

    bool take() {
        std::error_code ec;
        DeleteFolderRecursive(copy_);
        fs::create_directories(copy_.parent_path(), ec);
        if (path_kind_nofollow(copy_.parent_path()) != PATH_FOLDER) return false;
        if (path_kind_nofollow(parts_) == PATH_FOLDER) {
            CFileTreeOperation op;
            if (!op.CopyTree(parts_, copy_.parent_path())) return false;
        } else {
            fs::create_directory(copy_, ec);
        }
        std::string msg;
        had_file_ = read_file_nofollow(file_, file_bytes_, msg) == 0;
        return path_kind_nofollow(copy_) == PATH_FOLDER;
    }
    // The parts folder emptied and filled from the copy, the file as it was.
    void restore() {
        DeleteFolderRecursive(parts_);
        std::error_code ec;
        fs::create_directories(parts_, ec);
        CFileTreeOperation op;
        for (const auto& e : fs::directory_iterator(copy_, ec)) op.CopyTree(e.path(), parts_);
        std::string msg;
        if (had_file_) write_file_atomic(file_, file_bytes_, msg);
    }

  private:
    fs::path parts_, file_, copy_;
    std::string file_bytes_;
    bool had_file_ = false;
};

}  // namespace

fs::path parts_backup_folder(const fs::path& work, std::string_view id) {
    return work / "UserCreate" / "Question" / (std::string(id) + "_D");
}

int UpdateEditedQuest(quest_sheet& sheet, const quest_update_env& env, tagFcminiMydbQuestInfo& record,
                      mondai_array* problems) {
    const quest_save_env& save = env.save;
    const std::string id = record.QuestID;
    if (!is_own_problem_id(id)) return -1;
    const int32_t old_count = record.MinorQuestNum;
    std::u16string whole;
    const int built = BuildSheetDocument(sheet, save, output_settings{1, 1, 1, env.order}, whole);
    std::u16string worksheet = whole;
    replace_all_u16(worksheet, u"<caret />", u"");
    std::u16string frames = worksheet;
    replace_all_u16(frames, u"<tab />", u"");
    // Breaks after a paragraph end join the paragraphs; the frame text
    // loses the rest as well.
    bool breaks = RemoveBreakPass(frames, u"<pgbreak />", false);
    breaks = RemoveBreakPass(frames, u"<cbreak />", false) || breaks;
    RemoveBreakPass(worksheet, u"<pgbreak />", false);
    RemoveBreakPass(worksheet, u"<cbreak />", false);
    if (breaks) {
        replace_all_u16(frames, u"<cbreak />", u"");
        replace_all_u16(frames, u"<pgbreak />", u"");
        ShowMessage(415);
    }
    if (built != 0) return -1;
    const std::u16string filter = mondai_filter(id);
    // The lists sized from the frame counts of this problem: its id is the
    // caret's in the edit, which shows the problem alone.
    auto count = [&](int section, bool headers) {
        std::u16string doc;
        BuildSheetDocument(sheet, save, section_settings(section), doc);
        const int n = headers ? CountOccurrences(doc, filter) : CountBodyFrames(doc, filter);
        return n < 1 ? 0 : n - 1;
    };
    sheet.lists = {};
    sheet.lists.question.resize(std::size_t(count(1, true) + 1));
    sheet.lists.short_answer.resize(std::size_t(count(2, true) + 1));
    sheet.lists.explanation.resize(std::size_t(count(3, true) + 1));
    const int32_t new_count = count(1, false);
    replace_object_prefix(frames, id, "");
    CollectQuestionFrames(sheet.lists, frames, filter);
    CollectShortAnswerFrames(sheet.lists, frames, filter);
    CollectExplanationFrames(sheet.lists, frames, filter);
    record.MinorQuestNum = new_count;
    std::vector<mydbKeyInfo> keys;
    int key_count = 0;
    LoadMydbKeyTable(keys, key_count);
    auto fail = [&] {
        record.MinorQuestNum = old_count;
        return -1;
    };
    if (BuildQuestFileText(sheet.lists, record, keys, sheet.file_text) != 0) return fail();
    // The file is checked before anything on disk changes.
    const std::string text = ucs2_to_utf8(sheet.file_text);
    if (text.size() > kMaxQuestFileBytes || CountOccurrences(sheet.file_text, u"\r\n") > kMaxQuestFileLines)
        return fail();
    const int32_t entry = problems ? find_mondai(*problems, id) : -1;

    quest_backup backup(save.work, save.data_root, id);
    if (!backup.take()) return fail();
    std::string reduced = ucs2_to_utf8(worksheet);
    parts_collect_env parts;
    parts.work = save.work;
    parts.user_root = save.data_root;
    parts.problems = save.problems;
    parts.prints = save.prints;
    parts.problem_parts_folder = env.problem_parts_folder;
    if (KeepProblemFrames(reduced, id) != 0 ||
        CollectFrameParts(0, 0, digits_number(id), reduced, PARTS_TO_EDITED_OWN, PARTS_OF_OWN_EDITOR, parts) == 0) {
        backup.restore();
        return fail();
    }
    sheet.written.document = worksheet;
    const fs::path file = own_problem_file(save.data_root, id);
    if (write_scrambled_text(text, file) != 0) {
        backup.restore();
        char shown[512];
        std::snprintf(shown, sizeof shown, kQuestFileUnwritable, file.string().c_str());
        ShowMessageText(shown);
        return fail();
    }
    if (new_count != old_count) {
        CMydbQuestDBAccess access;
        std::string msg;
        if (access.UpdateQuest(record, msg) != 1) {
            if (!msg.empty()) ShowMessageText(msg, MSG_OK, 79);
            backup.restore();
            return fail();
        }
        if (entry >= 0) problems->entries[std::size_t(entry)].mydb.MinorQuestNum = new_count;
    }
    return 0;
}
