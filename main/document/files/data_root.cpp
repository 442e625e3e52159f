/*
 * Decides which folder holds the program's data and makes the folders below it.
 * LoadDataRootOverride has to run first at start-up: it fills the one process-wide override, which
 * the mutex guards. The rest builds up in steps: GetDataRootBase picks the override or the user's
 * folder, GetUserDataFolder makes the data root below it, and GetWorkFolder adds the process's own
 * folder.
 */
#include "main/document/files/data_root.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "main/compose/data_folders.h"
#include "platform/files/shared_settings.h"

namespace {

std::mutex& override_mutex() {
    static std::mutex m;
    return m;
}

std::string& override_value() {
    static std::string v;
    return v;
}

constexpr const char* kVariable = "VNdb";

// Sets the override and the process's environment variable to the folder
// without one trailing "/".
void set_override(std::string_view folder) {
    std::string v(folder);
    // The size test keeps "/" itself whole; "/a//" becomes "/a/".
    if (v.size() > 1 && v.back() == '/') v.pop_back();
    std::lock_guard<std::mutex> lock(override_mutex());
    override_value() = v;
    if (v.empty())
        unsetenv(kVariable);
    else
        setenv(kVariable, v.c_str(), 1);
}

}  // namespace

bool LoadDataRootOverride() {
    // A variable that is set but empty counts as not set, and the settings file is asked next.
    if (const char* env = std::getenv(kVariable); env && *env) {
        set_override(env);
        return true;
    }
    std::string value, msg;
    if (read_shared_setting(kVariable, value, msg) == 1 && !value.empty()) {
        set_override(value);
        return true;
    }
    return false;
}

int StoreDataRootOverride(std::string_view folder, std::string& msg) {
    // The running program keeps the data root it started with: its settings,
    // work folder and the data root's lock all lie there.
    return write_shared_setting(kVariable, folder, msg);
}

std::string DataRootOverride() {
    // The mutex is not recursive, so this must not be called while set_override holds it. The
    // caller gets a copy that a later change cannot reach.
    std::lock_guard<std::mutex> lock(override_mutex());
    return override_value();
}

bool DataRootOverrideMissing() {
    const std::string v = DataRootOverride();
    return !v.empty() && !::is_directory(v);
}

int GetDataRootBase(std::filesystem::path& out) {
    const std::string v = DataRootOverride();
    if (!v.empty() && ::is_directory(v)) {
        out = v;
        return 0;
    }
    std::filesystem::path base;
    bool missing = false;
    if (data_root_base(base, missing) < 0) return -1;
    out = base;
    return 0;
}

int GetUserDataFolderFromBase(std::filesystem::path& out, const std::filesystem::path& base, std::string& msg) {
    return make_user_data_dir(out, base, msg);
}

int GetUserDataFolder(std::filesystem::path& out, std::string& msg) {
    std::filesystem::path base;
    if (GetDataRootBase(base) < 0) {
        msg = "Neither VNdb nor a user data folder names a folder";
        return -1;
    }
    return GetUserDataFolderFromBase(out, base, msg);
}

int GetWorkFolder(std::filesystem::path& out, std::string& msg, int32_t process_id) {
    std::filesystem::path p;
    if (GetUserDataFolder(p, msg) < 0) return -1;
    char pid[24];
    std::snprintf(pid, sizeof pid, "%04d", process_id > 0 ? int(process_id) : int(getpid()));
    // create_directory makes one level only, so "Temp" has to come before the process folder. The
    // cast gives both entries the one type that the braced list needs.
    for (const char* level : {"Temp", static_cast<const char*>(pid)}) {
        p /= level;
        std::error_code ec;
        std::filesystem::create_directory(p, ec);
        // The folder's existence decides, not ec: one left from an earlier call serves as well as
        // a new one.
        if (!::is_directory(p)) {
            msg = "Can't create folder \"" + p.string() + "\"";
            return -1;
        }
    }
    out = p;
    return 0;
}

std::filesystem::path data_folder_of(const std::filesystem::path& root) {
    return root / "Data";
}
