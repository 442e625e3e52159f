#include "main/mydb/package_export.h"

#include <algorithm>

#include "main/app/message_box.h"
#include "main/document/files/file_tree.h"
#include "main/document/files/folder_delete.h"
#include "main/document/records/scrambler.h"
#include "main/mydb/package_format.h"
#include "main/mydb/quest_files.h"
#include "main/text/messages.h"
#include "main/text/text_helpers.h"
#include "main/zip/zip_archive.h"
#include "platform/files/file_io.h"
#include "platform/text/encoding.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxPathLength = 260;

// Deletes <work>/vnmydb at the end of every export that got so far.
struct export_folder {
    fs::path folder;
    ~export_folder() { DeleteFolderRecursive(folder); }
};

int fail_export() {
    ShowMessage(411);
    return 0;
}

}  // namespace

int32_t ExportKind(int32_t row_kind, int32_t mode) {
    if (mode == kPublisherExportMode) return 201;
    if (row_kind == 100) return 100;
    if (row_kind == 150 || row_kind == 201 || row_kind == 202) return 150;
    return 0;
}

std::string export_file_name(const fs::path& chosen) {
    return chosen.filename().string();
}

std::string export_base_name(const std::string& file_name) {
    const std::size_t dot = file_name.find(".vn");
    return dot == std::string::npos ? std::string() : file_name.substr(0, dot);
}

fs::path with_package_extension(const fs::path& chosen) {
    if (chosen.has_extension()) return chosen;
    fs::path p = chosen;
    p += kPackageExtension;
    return p;
}

void CollectPackageEntries(const fs::path& folder, const std::string& prefix, std::vector<package_entry>& entries) {
    std::vector<fs::directory_entry> children;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) children.push_back(e);
    std::sort(children.begin(), children.end(),
              [](const fs::directory_entry& a, const fs::directory_entry& b) { return a.path().filename() < b.path().filename(); });
    for (const fs::directory_entry& e : children) {
        const std::string name = e.path().filename().string();
        const path_kind kind = path_kind_nofollow(e.path());
        if (kind == PATH_FOLDER) {
            entries.push_back({prefix + name + "/", e.path(), true});
            CollectPackageEntries(e.path(), prefix + name + "/", entries);
        } else if (kind == PATH_FILE && name.find('.', 1) != std::string::npos) {
            entries.push_back({prefix + name, e.path(), false});
        }
    }
}

uint64_t SumFileSizes(const fs::path& folder) {
    uint64_t total = 0;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (ec) break;
        if (path_kind_nofollow(it->path()) == PATH_FILE) total += it->file_size(ec);
    }
    return total;
}

int WriteMydbPackage(const mydb_export_env& env, const fs::path& target, int count, const std::string& last_id) {
    const fs::path tree = env.work / "vnmydb";
    const uint64_t tree_size = SumFileSizes(tree);
    std::error_code ec;
    // The last problem's parts folders are there, even when empty.
    fs::create_directories(tree / "Question" / last_id / "Parts" / (last_id + "_D"), ec);
    std::vector<package_entry> entries;
    CollectPackageEntries(tree, "vnmydb/", entries);
    const fs::path zip_path = env.work / "vnmydb.zip";
    zip_writer w;
    std::string msg;
    if (zip_writer_open(w, zip_path, msg) != 0) return 0;
    for (const package_entry& e : entries) {
        const int r = e.folder ? zip_writer_add(w, e.name, {}, msg, ZIP_FOLDER) : zip_writer_add_file(w, e.name, e.path, msg);
        if (r != 0) return 0;
    }
    if (zip_writer_close(w, msg) != 0) return 0;
    std::string archive;
    const int read = read_file_nofollow(zip_path, archive, msg);
    fs::remove(zip_path, ec);
    if (read != 0) return 0;
    const std::string package = MakePackageHeader(count, tree_size, archive.size()) + archive + kPackageMagic;
    return write_file_atomic(target, package, msg) == 0 ? 1 : 0;
}

int ExportMydbQuests(const mydb_export_env& env, mydb_manage_state& list, const fs::path& chosen, int32_t mode) {
    // The ticked rows in list order, their keys read.
    std::vector<int32_t> rows;
    const std::size_t step = list.listed.size() / 25 + 1;
    for (std::size_t i = 0; i < list.listed.size(); ++i) {
        if (i % step == 0) env.progress.by(2);
        if (!list.ticked[i]) continue;
        MydbQuestListRow& row = list.rows[std::size_t(list.listed[i])];
        LoadMydbProblemKeys(row);
        rows.push_back(list.listed[i]);
    }
    env.progress.to(50);
    // The package's count field holds four digits.
    if (int(rows.size()) > kMaxPackageProblems) return fail_export();
    const std::string file_name = export_file_name(chosen), base = export_base_name(file_name);
    const fs::path would_be = env.work / "vnmydb" / (base + kPackageExtension);
    if (would_be.string().size() >= kMaxPathLength) {
        const std::u16string base16 = utf8_to_ucs2(base).value_or(u"");
        const std::string shown = base + "（" + std::to_string(base16.size()) + "文字）";
        const long allowed = long(base16.size()) - long(would_be.string().size()) + long(kMaxPathLength) - 1;
        ShowMessage(246, MSG_OK, {shown, std::to_string(allowed)});
        return 0;
    }
    export_folder folder{env.work / "vnmydb"};
    std::error_code ec;
    DeleteFolderRecursive(folder.folder);
    fs::create_directories(folder.folder / "Question", ec);
    if (rows.empty()) return 0;
    const std::size_t every = rows.size() / 25 + 1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i % every == 0) env.progress.by(2);
        const MydbQuestListRow& row = list.rows[std::size_t(rows[i])];
        const fs::path source = own_problem_folder(env.data_root, row.QuestID);
        if (source.empty() || path_kind_nofollow(source) != PATH_FOLDER) return fail_export();
        CFileTreeOperation op;
        if (!op.CopyTree(source, folder.folder / "Question")) return fail_export();
        const std::string line = MakeMydbInfoLine(row, ExportKind(row.KindCode, mode));
        if (line.empty()) return fail_export();
        if (write_scrambled_text(line, folder.folder / "Question" / row.QuestID / kInfoFileName) != 0)
            return fail_export();
    }
    env.progress.to(100);
    if (WriteMydbPackage(env, chosen, int(rows.size()), list.rows[std::size_t(rows.back())].QuestID) != 1)
        return fail_export();
    ShowMessage(414, MSG_OK, {}, MSG_ICON_INFORMATION);
    return 1;
}
