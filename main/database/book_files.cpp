#include "main/database/book_files.h"

#include <algorithm>
#include <cerrno>

#include "main/database/book_paths.h"
#include "main/database/package_unpack.h"
#include "main/document/files/file_tree.h"
#include "platform/files/file_io.h"

namespace fs = std::filesystem;

void DeleteNonProblemFiles(const fs::path& folder) {
    std::error_code ec;
    std::vector<fs::path> doomed;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (path_kind_nofollow(it->path()) == PATH_FOLDER) continue;
        const std::string name = it->path().filename().string();
        const std::size_t dot = name.find('.');
        const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);
        if (ext != "vndat" && ext != "vncab") doomed.push_back(it->path());
    }
    for (const fs::path& p : doomed)
        fs::remove(p, ec);
}

int place_book_files(const fs::path& book_work, const fs::path& data, const std::string& id,
                     const std::function<void()>& pump, bool& disk_full, std::string& msg) {
    disk_full = false;
    const fs::path target = book_folder_in(data, id);
    if (target.empty()) {
        msg = "The book id \"" + id + "\" is not eight digits";
        return -1;
    }
    CFileTreeOperation op;
    const path_kind there = path_kind_nofollow(target);
    if (there != PATH_MISSING && there != PATH_FOLDER) {
        msg = "\"" + target.string() + "\" is not a folder";
        return -1;
    }
    bool ok = there == PATH_FOLDER ? op.CopyTree(book_work, data) : op.MoveTree(book_work, target);
    // A work folder on another file system is copied instead.
    if (!ok && there == PATH_MISSING && op.error_code == EXDEV) {
        op = CFileTreeOperation();
        ok = op.CopyTree(book_work, data);
    }
    if (!ok) {
        disk_full = op.error_code == ENOSPC || op.error_code == EDQUOT;
        msg = "The book folder " + id + " cannot be put in place: " + op.error_text;
        return -1;
    }
    // Archives the book folder brings are unpacked where they lie.
    std::vector<fs::path> archives;
    std::error_code ec;
    for (fs::directory_iterator it(target, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".zip" && path_kind_nofollow(it->path()) == PATH_FILE)
            archives.push_back(it->path());
    std::sort(archives.begin(), archives.end());
    for (const fs::path& a : archives)
        if (unpack_with_package_rules(a, target, {}, pump, disk_full, msg) < 0) return -1;
    return 0;
}
