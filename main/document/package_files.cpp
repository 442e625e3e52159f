#include "main/document/package_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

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

namespace {

bool stat_nofollow(const std::filesystem::path& path, struct stat& st) {
    return ::lstat(path.c_str(), &st) == 0;
}

int64_t written_ns(const struct stat& st) {
    return int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

}  // namespace

backup_stamp LaterBackupOf(const std::filesystem::path& package) {
    if (IsBackupPath(package)) return {};
    const std::filesystem::path backup = BackupPathOf(package);
    struct stat b{}, p{};
    if (!stat_nofollow(backup, b) || !S_ISREG(b.st_mode) || !stat_nofollow(package, p)) return {};
    if (written_ns(b) <= written_ns(p)) return {};
    return {backup, uint64_t(b.st_dev), uint64_t(b.st_ino), written_ns(b)};
}

bool BackupStillLies(const backup_stamp& stamp) {
    struct stat b{};
    return !stamp.empty() && stat_nofollow(stamp.path, b) && S_ISREG(b.st_mode) &&
           uint64_t(b.st_dev) == stamp.device && uint64_t(b.st_ino) == stamp.inode &&
           written_ns(b) == stamp.written_ns;
}

std::string BackupWrittenText(const backup_stamp& stamp) {
    const time_t seconds = time_t(stamp.written_ns / 1000000000);
    struct tm local{};
    char text[32] = "";
    if (localtime_r(&seconds, &local)) std::strftime(text, sizeof text, "%Y/%m/%d %H:%M", &local);
    return text;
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
