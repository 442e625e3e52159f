#include "platform/files/shared_settings.h"

#include <vector>

#include "platform/files/file_io.h"
#include "platform/files/file_lock.h"
#include "platform/files/user_folders.h"

namespace {

bool key_ok(std::string_view key) {
    if (key.empty()) return false;
    for (char c : key)
        if (!(c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return false;
    return true;
}

// The value of the line when it sets the key.
bool line_sets(std::string_view line, std::string_view key, std::string_view& value) {
    if (line.empty() || line[0] == '#') return false;
    if (line.size() <= key.size() || line.compare(0, key.size(), key) != 0 || line[key.size()] != '=')
        return false;
    value = line.substr(key.size() + 1);
    return true;
}

}  // namespace

std::filesystem::path shared_settings_path() {
    const std::filesystem::path folder = user_config_folder();
    return folder.empty() ? folder : folder / "varno.conf";
}

int read_shared_setting(std::string_view key, std::string& value, std::string& msg) {
    const std::filesystem::path path = shared_settings_path();
    if (path.empty() || !key_ok(key)) return 0;
    std::string text;
    const int r = read_file_nofollow(path, text, msg);
    if (r == 1) return 0;
    if (r != 0) return -1;
    for (std::string_view line : text_lines(text)) {
        std::string_view v;
        if (line_sets(line, key, v)) {
            value.assign(v);
            return 1;
        }
    }
    return 0;
}

int write_shared_setting(std::string_view key, std::string_view value, std::string& msg) {
    if (!key_ok(key)) {
        msg = "Malformed settings key \"" + std::string(key) + "\"";
        return -1;
    }
    if (value.find_first_of(std::string_view("\n\r\0", 3)) != std::string_view::npos) {
        msg = "A settings value holds a line break";
        return -1;
    }
    const std::filesystem::path path = shared_settings_path();
    if (path.empty()) {
        msg = "Neither XDG_CONFIG_HOME nor HOME is set";
        return -1;
    }
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    // Writers take turns on a lock file beside the settings, which the
    // rename leaves in place.
    std::filesystem::path lock_path = path;
    lock_path += ".lock";
    file_lock lock;
    if (file_lock_open(lock, lock_path, FILE_LOCK_EXCLUSIVE, FILE_LOCK_CREATE | FILE_LOCK_WAIT, msg) != 0) {
        if (msg.empty()) msg = "The settings file is locked";
        return -1;
    }
    std::string text;
    if (read_file_nofollow(path, text, msg) < 0) return -1;
    std::string out;
    bool written = false;
    for (std::string_view line : text_lines(text)) {
        std::string_view v;
        if (line_sets(line, key, v)) {
            if (written) continue;
            written = true;
            out.append(key).append("=").append(value).append("\n");
            continue;
        }
        out.append(line).append("\n");
    }
    if (!written) out.append(key).append("=").append(value).append("\n");
    return write_file_atomic(path, out, msg);
}
