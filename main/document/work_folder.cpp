#include "main/document/work_folder.h"

#include <algorithm>
#include <functional>
#include <cstdio>

#include "main/compose/part_paths.h"
#include "main/compose/segments.h"
#include "main/document/files/file_tree.h"
#include "main/document/print_doc.h"
#include "main/search/records/mondai.h"
#include "main/text/units.h"
#include "platform/text/encoding.h"

namespace fs = std::filesystem;

namespace {

bool is_link(const fs::path& p) {
    std::error_code ec;
    return fs::is_symlink(fs::symlink_status(p, ec));
}

bool is_real_folder(const fs::path& p) {
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(p, ec);
    return !ec && fs::is_directory(st);
}

bool exists_no_follow(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Makes the folder below the work folder, level by level. False when a level
// stands there as a link or as something that is not a folder.
bool make_folder_in(const fs::path& work, const fs::path& relative) {
    std::error_code ec;
    if (is_link(work)) return false;
    if (!is_real_folder(work) && !fs::create_directories(work, ec) && !is_real_folder(work)) return false;
    fs::path at = work;
    for (const fs::path& level : relative) {
        if (level.empty() || level == "." || level == "..") return false;
        at /= level;
        if (is_real_folder(at)) continue;
        if (exists_no_follow(at)) return false;
        fs::create_directory(at, ec);
        if (!is_real_folder(at)) return false;
    }
    return true;
}

// Moves one file or folder to the target path, merging a folder into a
// folder that is there and replacing a file. Links are left behind.
bool move_entry(const fs::path& source, const fs::path& target, bool files_only) {
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(source, ec);
    if (ec || fs::is_symlink(st)) return true;  // never followed, never brought in
    CFileTreeOperation op;
    if (fs::is_directory(st)) {
        if (files_only) return true;
        if (exists_no_follow(target) && !is_real_folder(target)) return false;
        if (!is_real_folder(target) && !fs::create_directory(target, ec)) return false;
        bool ok = true;
        for (const fs::directory_entry& e : fs::directory_iterator(source, ec))
            ok = move_entry(e.path(), target / e.path().filename(), false) && ok;
        if (ok) fs::remove(source, ec);  // only when emptied: what was left behind stays
        return ok;
    }
    if (!fs::is_regular_file(st)) return true;
    if (exists_no_follow(target)) {
        if (!fs::is_regular_file(fs::symlink_status(target, ec))) return false;
        fs::remove(target, ec);
    }
    if (op.MoveTree(source, target)) return true;
    // Another file system: copy, then remove the source.
    if (!op.CopyTree(source, target.parent_path())) return false;
    if (source.filename() != target.filename()) {
        fs::rename(target.parent_path() / source.filename(), target, ec);
        if (ec) return false;
    }
    fs::remove(source, ec);
    return true;
}

// Moves the entries of the folder (or those the filter lets through) into
// the target folder. True also when nothing matched.
bool move_entries(const fs::path& from, const fs::path& to, bool files_only,
                  const std::function<bool(const fs::path&)>& matches = {}) {
    if (!is_real_folder(from)) return true;
    std::error_code ec;
    std::vector<fs::path> entries;
    for (const fs::directory_entry& e : fs::directory_iterator(from, ec))
        if (!matches || matches(e.path().filename())) entries.push_back(e.path());
    bool ok = true;
    for (const fs::path& e : entries)
        ok = move_entry(e, to / e.filename(), files_only) && ok;
    return ok;
}

bool in_worksheet(std::string_view id) {
    return id.starts_with("90") || id.starts_with("91");
}

std::string print_folder(int32_t number) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%03d", static_cast<int>(number));
    return buf;
}

// A name taken from a package: one plain folder or file name.
bool plain_name(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

// Records the problem's book folder at the front of the book list, once.
void record_book(CPrintDoc& doc, const std::string& folder) {
    const std::u16string entry = u"," + utf8_to_ucs2(folder).value_or(u"");
    std::u16string& list = doc.m_bookList;
    if (list.find(entry.substr(1)) == std::u16string::npos) {
        list = entry + list;
        ++doc.m_bookCount;
        return;
    }
    for (std::size_t at = list.find(entry); at != std::u16string::npos; at = list.find(entry, at))
        list.erase(at, entry.size());
    list = entry + list;
}

}  // namespace

fs::path DocumentWorkFolder(const CPrintDoc& doc) {
    if (!doc.env.work_folder.empty()) return doc.env.work_folder;
    if (doc.env.ctx) return MakeProcessFolderPath(*doc.env.ctx, part_path_view{});
    return {};
}

int PreparePartsFolder(CPrintDoc& doc, std::string_view problem_id, const fs::path& parts_root, bool original,
                       bool id_change, std::string_view new_id) {
    const fs::path work = DocumentWorkFolder(doc);
    if (work.empty() || !plain_name(problem_id) || (id_change && !plain_name(new_id))) return -1;
    // The problem's book folder: its entry's, found by the id the package
    // gave it or the one it goes on with.
    std::string sub;
    if (doc.env.problems) {
        int32_t index = find_mondai(*doc.env.problems, problem_id);
        if (index < 0 && id_change) index = find_mondai(*doc.env.problems, new_id);
        if (index >= 0) sub = doc.env.problems->entries[static_cast<std::size_t>(index)].folder_name;
    }
    if (!sub.empty() && !plain_name(sub)) return -1;
    // The package's folder carries the id the package gave the problem; its
    // folder here takes the id it goes on with.
    fs::path source = parts_root / (std::string(problem_id) + "_D");
    // A text block of the worksheet ("91…") may come with its parts under
    // "90" and the rest of its id, as an opening that renamed its folder left
    // them: they are its own when no problem of the worksheet has that id.
    if (problem_id.starts_with("91") && !is_real_folder(source)) {
        const std::string twin = "90" + std::string(problem_id.substr(2));
        const fs::path renamed = parts_root / (twin + "_D");
        if (is_real_folder(renamed) && (!doc.env.problems || find_mondai(*doc.env.problems, twin) < 0)) source = renamed;
    }
    std::string id(problem_id);
    if (!sub.empty()) {
        record_book(doc, sub);
        if (id_change) id = new_id;
    }
    original = original || in_worksheet(id);

    if (original) {
        if (!make_folder_in(work, fs::path("Original") / "Parts")) return -1;
    } else if (!sub.empty()) {
        if (!make_folder_in(work, fs::path(sub) / "Parts")) return -1;
    } else {
        id = "00000000";  // a problem of no book: nothing to bring
        if (!make_folder_in(work, fs::path())) return -1;
    }
    if (!is_real_folder(source)) return 0;  // only the folders are made

    fs::path target;
    bool files_only = true;
    if (original) {
        // The folder the composer reads the parts from: named by the id the
        // worksheet names them with, which the opening keeps for a problem
        // of the worksheet ("90…", "91…"); a problem renamed into the
        // worksheet goes under "90" and the rest of its id.
        const std::string named = in_worksheet(id) ? id : "90" + id.substr(std::min<std::size_t>(2, id.size()));
        target = fs::path("Original") / "Parts" / (named + "_D");
    } else if (id.starts_with("8")) {
        target = fs::path("80000000") / "Parts" / (id + "_D");
    } else if (id == "00000000") {
        return 0;
    } else {
        target = fs::path(sub) / "Parts" / (id + "_D");
        files_only = false;
    }
    if (!make_folder_in(work, target)) return -1;
    // A whole folder moves (and leaves the package); of the others only the
    // files move.
    if (!files_only) return move_entry(source, work / target, false) ? 0 : -1;
    return move_entries(source, work / target, true) ? 0 : -1;
}

int CopyAnswerPrintFolder(const CPrintDoc& doc, const fs::path& folder, std::string_view number) {
    const fs::path work = DocumentWorkFolder(doc);
    if (work.empty() || !plain_name(number) || !make_folder_in(work, "AnswerPrint")) return -1;
    const fs::path item = folder / std::string(number);
    if (!exists_no_follow(item) || is_link(item)) return 0;
    CFileTreeOperation op;
    return op.CopyTree(item, work / "AnswerPrint") ? 0 : -1;
}

int MoveAnswerSheetHeadParts(const CPrintDoc& doc, const fs::path& folder, std::string_view number) {
    const fs::path work = DocumentWorkFolder(doc);
    if (work.empty() || !plain_name(number)) return -1;
    const fs::path target = fs::path("Printhead") / print_folder(c_atoi(number)) / "AnswerSheetHead";
    if (!make_folder_in(work, target)) return -1;
    return move_entries(folder / std::string(number) / "Parts", work / target, false) ? 0 : -1;
}

int MovePrintheadFolder(const CPrintDoc& doc, const fs::path& folder) {
    const fs::path work = DocumentWorkFolder(doc);
    if (work.empty() || !make_folder_in(work, "Printhead")) return -1;
    return move_entries(folder, work / "Printhead", false) ? 0 : -1;
}

int MoveDefaultQuestHeadParts(const CPrintDoc& doc, const fs::path& folder) {
    const fs::path work = DocumentWorkFolder(doc);
    const fs::path target = fs::path("Printhead") / "001" / "QuestHead";
    if (work.empty() || !make_folder_in(work, target)) return -1;
    return move_entries(folder / "00000000_D", work / target, false) ? 0 : -1;
}

int MoveOldQuestHeadParts(const CPrintDoc& doc, const fs::path& folder, std::string_view file_name,
                          int32_t print_number) {
    const fs::path work = DocumentWorkFolder(doc);
    const fs::path target = fs::path("Printhead") / print_folder(print_number) / "QuestHead";
    if (work.empty() || !plain_name(file_name) || !make_folder_in(work, target)) return -1;
    const std::string name(file_name);
    const bool any_extension = name.find('.') == std::string::npos;
    return move_entries(folder / "00000000_D", work / target, true,
                        [&](const fs::path& entry) {
                            const std::string n = entry.string();
                            if (!any_extension) return n == name;
                            return n.size() > name.size() && n.compare(0, name.size(), name) == 0 &&
                                   n[name.size()] == '.';
                        })
               ? 0
               : -1;
}

std::size_t ListFolderTree(const fs::path& folder, std::size_t index, std::vector<std::string>& g_pathList) {
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
        const fs::file_status st = e.symlink_status(ec);
        if (ec || fs::is_symlink(st)) continue;
        const std::string name = e.path().filename().string();
        if (g_pathList.size() <= index) g_pathList.resize(index + 1);
        if (fs::is_directory(st)) {
            g_pathList[index] = name;
            index = ListFolderTree(e.path(), index + 1, g_pathList);
        } else if (name.find('.', 1) != std::string::npos) {
            g_pathList[index++] = e.path().string();
        }
    }
    return index;
}
