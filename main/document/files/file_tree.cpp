/*
 * Copies and moves files and folder trees with POSIX calls. CopyTree compares the kinds of source
 * and target, then hands the work to copy_file for a file, or to make_folder and copy_contents for
 * a folder; copy_contents calls itself for each sub-folder it enters. The first failure stops the
 * copy: fail stores its text and code in the object, and its false is passed up. A later success
 * does not reset them, so they tell something only after a false result.
 */
#include "main/document/files/file_tree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/files/file_io.h"

namespace fs = std::filesystem;

namespace {

// 0 missing, 1 a file, 2 a folder, -1 anything else, following a link at
// the caller's own path.
int top_kind(const fs::path& p) {
    struct stat st;
    // A link to nothing gives ENOENT and a path leading through a plain file gives ENOTDIR; both
    // count as missing.
    if (::stat(p.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR ? 0 : -1;
    if (S_ISREG(st.st_mode)) return 1;
    if (S_ISDIR(st.st_mode)) return 2;
    return -1;
}

// The path as text without trailing "/" (the root stays "/").
std::string plain(const fs::path& p) {
    std::string s = p.lexically_normal().string();
    // A trailing "/" would make filename() empty and upset the text comparisons in CopyTree, so
    // "/d/B/" becomes "/d/B".
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

std::size_t separators(const std::string& s) {
    return std::size_t(std::count(s.begin(), s.end(), '/'));
}

}  // namespace

bool CFileTreeOperation::fail(const std::string& text, uint32_t code) {
    error_text = text;
    error_code = code;
    return false;
}

bool CFileTreeOperation::make_folder(const fs::path& folder) {
    if (::mkdir(folder.c_str(), 0777) == 0) return true;
    const int e = errno;
    // An existing folder is reused so that trees can merge. A link, even one to a folder, is
    // refused and reported as ENOTDIR.
    if (e == EEXIST && path_kind_nofollow(folder) == PATH_FOLDER) return true;
    return fail(std::strerror(e == EEXIST ? ENOTDIR : e), uint32_t(e == EEXIST ? ENOTDIR : e));
}

bool CFileTreeOperation::copy_file(const fs::path& source, const fs::path& target) {
    const int in = ::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) return fail(std::strerror(errno), uint32_t(errno));
    // Opened after the source, so a source that cannot be opened leaves the target as it was.
    // O_NOFOLLOW makes the open fail when the target's last name is a link.
    const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (out < 0) {
        const int e = errno;
        ::close(in);
        return fail(std::strerror(e), uint32_t(e));
    }
    char buf[65536];
    bool ok = true;
    int e = 0;
    for (;;) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n < 0) ok = false, e = errno;
            break;
        }
        std::string msg;
        if (write_fd(out, std::string_view(buf, std::size_t(n)), msg) != 0) {
            ok = false;
            e = errno;
            break;
        }
    }
    ::close(in);
    // close can be the first call to report a failed write, so its result counts; an earlier error
    // keeps its own code.
    if (::close(out) != 0 && ok) ok = false, e = errno;
    return ok ? true : fail(std::strerror(e), uint32_t(e));
}

bool CFileTreeOperation::copy_contents(const fs::path& source, const fs::path& target) {
    std::error_code ec;
    // The list is complete before this call creates anything, so entries made by the copy cannot
    // turn up in a running iteration. Sorting settles which sub-folders use up the budget first.
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(source, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(it->path());
    if (ec) return fail(std::strerror(ec.value()), uint32_t(ec.value()));
    std::sort(entries.begin(), entries.end());
    for (const fs::path& entry : entries) {
        const fs::path to = target / entry.filename();
        switch (path_kind_nofollow(entry)) {
        case PATH_FOLDER:
            // One count serves the whole copy and is not given back on return. At 0 further
            // folders are skipped without a failure, while files are still copied; -1 is never
            // counted down.
            if (descent_budget == 0) break;
            if (!make_folder(to)) return false;
            if (descent_budget > 0) --descent_budget;
            if (!copy_contents(entry, to)) return false;
            break;
        case PATH_FILE:
            if (!copy_file(entry, to)) return false;
            break;
        default:  // links and special files are not copied
            break;
        }
    }
    return true;
}

bool CFileTreeOperation::CopyTree(const fs::path& source, const fs::path& target) {
    const std::string src = plain(source), dst = plain(target);
    const int source_kind = top_kind(source);
    bool ok = true;
    if (source_kind == 2 && plain(fs::path(src).parent_path()) == dst) {
        descent_budget = -1;
        return true;
    }
    if (dst.find(src) != std::string::npos && separators(dst) >= separators(src))
        descent_budget = int32_t(separators(dst) - separators(src));
    const int target_kind = top_kind(target);
    if (source_kind == 0) {
        ok = fail(src + " not found", 0);
    } else if (target_kind == 0) {
        ok = fail(dst + " not found", 0);
    } else if (source_kind == 2 && target_kind == 1) {
        ok = fail("Wrong operation", 0);
    } else if (source_kind == 2 && target_kind == 2) {
        std::error_code ec;
        // Opened only to see that the source can be listed before a folder is made in the target.
        fs::directory_iterator probe(source, ec);
        if (ec) {
            ok = fail(src + " not found", 0);
        } else {
            fs::path into = target;
            const std::string name = fs::path(src).filename().string();
            if (!name.empty()) {
                into /= name;
                ok = make_folder(into);
            }
            if (ok) ok = copy_contents(source, into);
        }
    } else if (source_kind == 1 && target_kind == 1) {
        ok = copy_file(source, target);
    } else if (source_kind == 1 && target_kind == 2) {
        ok = copy_file(source, target / fs::path(src).filename());
    }
    // Reset after a failure too, or the next CopyTree could start with a leftover limit.
    descent_budget = -1;
    return ok;
}

bool CFileTreeOperation::MoveTree(const fs::path& source, const fs::path& target) {
    // rename would silently replace an existing file or empty folder, so the target is checked
    // first.
    if (path_kind_nofollow(target) != PATH_MISSING) return fail(std::strerror(EEXIST), EEXIST);
    if (::rename(source.c_str(), target.c_str()) != 0) return fail(std::strerror(errno), uint32_t(errno));
    return true;
}
