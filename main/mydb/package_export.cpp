#include "main/mydb/package_export.h"

#include <algorithm>
#include <map>

#include "main/app/message_box.h"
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

int fail_export() {
    ShowMessage(411);
    return 0;
}

// The export folder's tree <work>/vnmydb as the export lays it out, held as
// names rather than written out: each file is one of a problem's files,
// read when it goes into the archive, or one written by the export (an
// info line). Children by name, in the order the archive stores them.
struct export_node {
    bool folder = true;
    std::filesystem::path source;
    std::string bytes;
    bool written = false;
    uint64_t size = 0;
    std::map<std::string, export_node> children;
};

// The folder's regular files and folders into the node, as a copy of the
// tree lays them out (links and special files left out, a file of the same
// name replaced). False when a file would meet a folder or the reverse, or
// the folder cannot be listed.
bool export_copy_into(export_node& node, const fs::path& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const path_kind kind = path_kind_nofollow(it->path());
        if (kind != PATH_FOLDER && kind != PATH_FILE) continue;
        auto [at, made] = node.children.try_emplace(name);
        export_node& child = at->second;
        if (made) child.folder = kind == PATH_FOLDER;
        if (child.folder != (kind == PATH_FOLDER)) return false;
        if (kind == PATH_FOLDER) {
            if (!export_copy_into(child, it->path())) return false;
            continue;
        }
        std::error_code size_ec;
        child.source = it->path();
        child.written = false;
        child.bytes.clear();
        child.size = fs::file_size(it->path(), size_ec);
        if (size_ec) return false;
    }
    return !ec;
}

// The folders of a path below the node, made where missing, as far as no
// file stands in the way.
void export_make_folders(export_node& node, const std::vector<std::string>& names) {
    export_node* at = &node;
    for (const std::string& name : names) {
        export_node& child = at->children[name];
        if (!child.folder) return;
        at = &child;
    }
}

uint64_t export_tree_size(const export_node& node) {
    uint64_t total = node.folder ? 0 : node.size;
    for (const auto& [name, child] : node.children)
        total += export_tree_size(child);
    return total;
}

// The archive's entries of the node's children below the prefix: each
// folder before its contents, files whose name holds a dot after its first
// character.
int export_add_entries(zip_writer& w, const export_node& node, const std::string& prefix, std::string& msg) {
    for (const auto& [name, child] : node.children) {
        if (child.folder) {
            if (zip_writer_add(w, prefix + name + "/", {}, msg, ZIP_FOLDER) != 0 ||
                export_add_entries(w, child, prefix + name + "/", msg) != 0)
                return -1;
        } else if (name.find('.', 1) != std::string::npos) {
            const int r = child.written ? zip_writer_add(w, prefix + name, child.bytes, msg)
                                        : zip_writer_add_file(w, prefix + name, child.source, msg);
            if (r != 0) return -1;
        }
    }
    return 0;
}

// The package of the export tree: the archive and its header and trailer
// written to the target. 1, or 0.
int write_export_package(const mydb_export_env& env, export_node& tree, const fs::path& target, int count,
                         const std::string& last_id) {
    const uint64_t tree_size = export_tree_size(tree);
    // The last problem's parts folders are there, even when empty.
    export_make_folders(tree, {"Question", last_id, "Parts", last_id + "_D"});
    const fs::path zip_path = env.work / "vnmydb.zip";
    zip_writer w;
    std::string msg;
    std::error_code ec;
    fs::create_directories(env.work, ec);
    if (zip_writer_open(w, zip_path, msg) != 0 || export_add_entries(w, tree, "vnmydb/", msg) != 0 ||
        zip_writer_close(w, msg) != 0)
        return 0;
    std::string archive;
    const int read = read_file_nofollow(zip_path, archive, msg);
    fs::remove(zip_path, ec);
    if (read != 0) return 0;
    const std::string package = MakePackageHeader(count, tree_size, archive.size()) + archive + kPackageMagic;
    return write_file_atomic(target, package, msg) == 0 ? 1 : 0;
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
    // An export folder a run that stopped left behind goes.
    DeleteFolderRecursive(env.work / "vnmydb");
    if (rows.empty()) return 0;
    export_node tree;
    export_node& question = tree.children["Question"];
    const std::size_t every = rows.size() / 25 + 1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i % every == 0) env.progress.by(2);
        const MydbQuestListRow& row = list.rows[std::size_t(rows[i])];
        const fs::path source = own_problem_folder(env.data_root, row.QuestID);
        if (source.empty() || path_kind_nofollow(source) != PATH_FOLDER) return fail_export();
        export_node& problem = question.children[row.QuestID];
        if (!problem.folder || !export_copy_into(problem, source)) return fail_export();
        const std::string line = MakeMydbInfoLine(row, ExportKind(row.KindCode, mode));
        if (line.empty()) return fail_export();
        auto [at, made] = problem.children.try_emplace(kInfoFileName);
        export_node& info = at->second;
        std::string bytes;
        if ((!made && info.folder) || scramble_text(line, bytes) != 0) return fail_export();
        info.folder = false;
        info.written = true;
        info.size = bytes.size();
        info.bytes = std::move(bytes);
    }
    env.progress.to(100);
    if (write_export_package(env, tree, chosen, int(rows.size()), list.rows[std::size_t(rows.back())].QuestID) != 1)
        return fail_export();
    ShowMessage(414, MSG_OK, {}, MSG_ICON_INFORMATION);
    return 1;
}
