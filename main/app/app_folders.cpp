/*
 * Builds the paths of the program's folders and removes work folders and backup packages. The data
 * root and the work root start from the same base lookup and leave the making of their folders to
 * a helper, while the folders below them are plain path joins that touch no disk. The two delete
 * functions do not report a failed removal.
 */
#include "main/app/app_folders.h"

#include <unistd.h>

#include <cstdio>

#include "main/compose/data_folders.h"
#include "main/document/package_files.h"
#include "platform/instance/program_start.h"

namespace fs = std::filesystem;

namespace {

std::string lower_ascii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

}  // namespace

fs::path GetProgramFolder() {
    const fs::path exe = running_program_path();
    return exe.empty() ? fs::path() : exe.parent_path();
}

int GetDataRoot(fs::path& out, bool& vndb_missing, std::string& msg) {
    // Cleared first, so a failed base lookup leaves an empty path.
    out.clear();
    fs::path base;
    if (data_root_base(base, vndb_missing) < 0) {
        msg = "No user data folder (HOME is not set)";
        return -1;
    }
    return make_user_data_dir(out, base, msg);
}

fs::path data_folder(const fs::path& data_root) {
    return data_root / "Data";
}

fs::path GetFontFolder(const fs::path& data_root) {
    return data_root / "Font";
}

int GetWorkRoot(fs::path& out, std::string& msg) {
    out.clear();
    fs::path base;
    // Dropped here; only GetDataRoot passes it on.
    bool vndb_missing = false;
    if (data_root_base(base, vndb_missing) < 0) {
        msg = "No user data folder (HOME is not set)";
        return -1;
    }
    return make_temp_work_dir(out, base, msg);
}

fs::path process_work_folder(const fs::path& work_root) {
    char pid[24];
    // Padded to at least four digits: 42 gives "0042", 12345 stays "12345".
    std::snprintf(pid, sizeof pid, "%04d", int(::getpid()));
    return work_root / pid;
}

void DeleteFolderTree(const fs::path& folder) {
    std::error_code ec;
    if (!folder.empty()) fs::remove_all(folder, ec);
}

int DeleteBackupFile(const fs::path& worksheet) {
    // The extension is compared in lower case, so "a.VNBK" is kept as well.
    if (worksheet.empty() || IsBackupPath(worksheet) || lower_ascii(worksheet.extension().string()) == ".vnbk")
        return 1;
    const fs::path backup = BackupPathOf(worksheet);
    std::error_code ec;
    if (backup != worksheet && fs::is_regular_file(backup, ec)) fs::remove(backup, ec);
    return 1;
}
