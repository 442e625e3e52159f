#include "main/document/files/folder_delete.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Empties the open folder dir; true when every entry went. The folder's own
// permissions are widened for its owner first, as a folder that cannot be
// written keeps its entries.
bool empty_folder(int dir) {
    struct stat self;
    if (::fstat(dir, &self) == 0 && (self.st_mode & S_IRWXU) != S_IRWXU) ::fchmod(dir, self.st_mode | S_IRWXU);
    const int listing = ::dup(dir);
    if (listing < 0) return false;
    DIR* d = ::fdopendir(listing);
    if (!d) {
        ::close(listing);
        return false;
    }
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.emplace_back(e->d_name);
    }
    ::closedir(d);
    bool all = true;
    for (const std::string& name : names) {
        struct stat st;
        if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            all = false;
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            const int sub = ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            bool emptied = false;
            if (sub >= 0) {
                emptied = empty_folder(sub);
                ::close(sub);
            }
            if (!emptied || ::unlinkat(dir, name.c_str(), AT_REMOVEDIR) != 0) all = false;
        } else if (::unlinkat(dir, name.c_str(), 0) != 0) {
            all = false;
        }
    }
    return all;
}

}  // namespace

int DeleteFolderRecursive(const std::filesystem::path& folder) {
    std::string path = folder.string();
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    const int dir = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) return 0;
    const bool emptied = empty_folder(dir);
    ::close(dir);
    if (!emptied) return 0;
    return ::rmdir(path.c_str()) == 0 ? 1 : 0;
}
