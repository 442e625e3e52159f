#include "main/document/package_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files/file_io.h"
#include "platform/files/file_lock.h"

std::filesystem::path BackupPathOf(const std::filesystem::path& package) {
    std::string name = package.filename().string();
    if (!name.starts_with(".")) name = "." + name;
    const std::size_t dot = name.rfind('.');
    name = (dot > 0 ? name.substr(0, dot) : name) + ".vnbk";
    return package.parent_path() / name;
}

bool IsBackupPath(const std::filesystem::path& path) {
    return path.string().find(".vnbk") != std::string::npos;
}

int ProbePackageAlone(const std::filesystem::path& package, std::string& msg) {
    const int fd = ::open(package.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        msg = errno_text("Can't open", package, errno);
        return -1;
    }
    // Would an exclusive lock be granted? Asking needs no write access, so
    // a read-only package is probed as well.
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    const int r = ::fcntl(fd, F_OFD_GETLK, &fl);
    const int e = errno;
    ::close(fd);
    if (r != 0) {
        msg = errno_text("Can't lock", package, e);
        return -1;
    }
    return fl.l_type == F_UNLCK ? 0 : 1;
}

int HoldPackage(file_lock& lock, const std::filesystem::path& package, std::string& msg) {
    const int r = file_lock_open(lock, package, FILE_LOCK_SHARED, 0, msg);
    if (r == FILE_LOCK_BUSY) msg = "\"" + package.string() + "\" is held by another program";
    return r == 0 ? 0 : -1;
}

bool PackageEntryAllowed(std::string_view name, bool folder) {
    // The folders of the entry: every part of its name but the last, or
    // every part of a folder entry's.
    if (folder) name.remove_suffix(1);
    std::size_t end = folder ? name.size() : name.rfind('/');
    if (end == std::string_view::npos) return true;
    const std::string_view folders = name.substr(0, end);
    for (std::size_t from = 0; from <= folders.size();) {
        std::size_t slash = folders.find('/', from);
        if (slash == std::string_view::npos) slash = folders.size();
        if (folders.substr(from, slash - from).find('.', 1) != std::string_view::npos) return false;
        from = slash + 1;
    }
    return true;
}

zip_extract_options PackageExtractOptions() {
    zip_extract_options limits;
    limits.required_prefix = "vnxml/";
    limits.max_entries = 200000;
    limits.max_total_size = uint64_t(2) << 30;
    limits.backslash_as_slash = true;
    limits.fresh_files = true;
    limits.entry_allowed = PackageEntryAllowed;
    return limits;
}
