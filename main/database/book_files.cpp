#include "main/database/book_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "main/database/book_paths.h"
#include "main/database/package_unpack.h"
#include "main/document/files/file_tree.h"
#include "platform/files/file_io.h"

namespace fs = std::filesystem;

namespace {

// True for the name of an archive a book folder's files may bring: its
// extension, from its last ".", is ".zip" (a name that is its extension
// alone, ".zip", has none).
bool archive_name(const std::string& name) {
    return name.size() > 4 && name.ends_with(".zip");
}

}  // namespace

std::optional<std::vector<std::string>> DeleteNonProblemFiles(const fs::path& folder) {
    // The listing's own type of each name (no look-up per file of a book of
    // many thousand problems), and the names removed from the folder held
    // open.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return std::nullopt;
    DIR* listing = ::fdopendir(dir);
    if (!listing) {
        ::close(dir);
        return std::nullopt;
    }
    struct doomed_file {
        std::string name;
        bool plain;  // a plain file rather than a link or a device
    };
    std::vector<doomed_file> doomed;
    bool whole = true;
    for (;;) {
        errno = 0;
        const dirent* e = ::readdir(listing);
        if (!e) {
            whole = errno == 0;
            break;
        }
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        bool folder_entry = e->d_type == DT_DIR, plain = e->d_type == DT_REG;
        if (e->d_type == DT_UNKNOWN) {
            struct stat st {};
            const bool known = ::fstatat(dir, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0;
            folder_entry = known && S_ISDIR(st.st_mode);
            plain = known && S_ISREG(st.st_mode);
        }
        if (folder_entry) continue;
        const std::size_t dot = name.find('.');
        const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);
        // A name kept here ends in "vndat" or "vncab", never in ".zip".
        if (ext != "vndat" && ext != "vncab") doomed.push_back({name, plain});
    }
    std::vector<std::string> archives;
    for (const doomed_file& f : doomed)
        if (::unlinkat(dir, f.name.c_str(), 0) != 0 && errno != ENOENT && f.plain && archive_name(f.name))
            archives.push_back(f.name);
    ::closedir(listing);
    if (!whole) return std::nullopt;
    std::sort(archives.begin(), archives.end());
    return archives;
}

namespace {

bool copy_plain_file(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::create_directories(to.parent_path(), ec);
    return fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec) && !ec;
}

// Notes what copying the work folder into the installed folder will change:
// the files it will add, the files it will replace (copied aside first) and
// the folders it will make.
int note_changes(const fs::path& book_work, const fs::path& target, book_files_undo& undo, std::string& msg) {
    undo.folder = target;
    std::error_code ec;
    fs::create_directories(undo.saved, ec);
    for (fs::recursive_directory_iterator it(book_work, fs::directory_options::none, ec), end; !ec && it != end;
         it.increment(ec)) {
        const fs::path rel = fs::relative(it->path(), book_work, ec);
        const path_kind source = path_kind_nofollow(it->path()), there = path_kind_nofollow(target / rel);
        if (source == PATH_FOLDER) {
            if (there == PATH_MISSING) undo.made_folders.push_back(rel);
            continue;
        }
        if (source != PATH_FILE) continue;
        if (there == PATH_MISSING) {
            undo.added.push_back(rel);
        } else if (there == PATH_FILE) {
            if (!copy_plain_file(target / rel, undo.saved / rel)) {
                msg = "\"" + (target / rel).string() + "\" cannot be kept aside";
                return -1;
            }
            undo.replaced.push_back(rel);
        }
    }
    if (ec) {
        msg = "\"" + book_work.string() + "\" cannot be read: " + ec.message();
        return -1;
    }
    return 0;
}

}  // namespace

int undo_book_files(const book_files_undo& undo) {
    if (undo.folder.empty()) return 0;
    int r = 0;
    std::error_code ec;
    for (const fs::path& rel : undo.added)
        if (path_kind_nofollow(undo.folder / rel) == PATH_FILE) fs::remove(undo.folder / rel, ec);
    for (const fs::path& rel : undo.replaced)
        if (!copy_plain_file(undo.saved / rel, undo.folder / rel)) r = -1;
    for (auto it = undo.made_folders.rbegin(); it != undo.made_folders.rend(); ++it)
        fs::remove(undo.folder / *it, ec);  // only when empty again
    return r;
}

int place_book_files(const fs::path& book_work, const fs::path& data, const std::string& id,
                     const std::function<void()>& pump, bool& disk_full, std::string& msg, book_files_undo* undo,
                     const fs::path& undo_area, const std::optional<std::vector<std::string>>& known_archives) {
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
    if (there == PATH_FOLDER && undo) {
        undo->saved = undo_area / id;
        if (note_changes(book_work, target, *undo, msg) != 0) return -1;
    }
    bool ok = there == PATH_FOLDER ? op.CopyTree(book_work, data) : op.MoveTree(book_work, target);
    // The moved work folder holds the archives it held.
    bool moved = ok && there == PATH_MISSING;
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
    if (moved && known_archives) {
        for (const std::string& name : *known_archives)
            archives.push_back(target / name);
    } else {
        std::error_code ec;
        for (fs::directory_iterator it(target, ec), end; !ec && it != end; it.increment(ec))
            if (it->path().extension() == ".zip" && path_kind_nofollow(it->path()) == PATH_FILE)
                archives.push_back(it->path());
        std::sort(archives.begin(), archives.end());
    }
    for (const fs::path& a : archives)
        if (unpack_with_package_rules(a, target, {}, pump, disk_full, msg) < 0) return -1;
    return 0;
}
