#include "editors/formula/input/settings_folder.h"

#include <cstdlib>
#include <string>

#include "platform/files/shared_settings.h"
#include "platform/profile/profile.h"

namespace {

namespace fs = std::filesystem;

// A VNdb value as a base: without its one trailing separator, and only
// when it names something that exists.
bool base_of(std::string value, fs::path& out) {
    if (!value.empty() && (value.back() == '/' || value.back() == '\\')) value.pop_back();
    if (value.empty()) return false;
    std::error_code ec;
    if (!fs::exists(value, ec)) return false;
    out = value;
    return true;
}

fs::path application_data_path() {
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules say.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return xdg;
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : "/tmp") / ".local" / "share";
}

fs::path made(fs::path p) {
    std::error_code ec;
    fs::create_directories(p, ec);
    return p;
}

// The folder without making it.
fs::path settings_folder_path() {
    fs::path base;
    bool found = false;
    if (const char* env = std::getenv("VNdb")) found = base_of(env, base);
    if (!found) {
        std::string value, msg;
        if (read_shared_setting("VNdb", value, msg) == 1) found = base_of(value, base);
    }
    if (!found) base = application_data_path();
    return base / "ケルダ" / "Zentrel";
}

}  // namespace

fs::path zs_application_data_folder() {
    return application_data_path();
}

fs::path zs_settings_folder() {
    return made(settings_folder_path());
}

fs::path zs_formula_original_folder() {
    return made(zs_settings_folder() / "FormulaOriginal");
}

fs::path zs_module_profile() {
    return zs_settings_folder() / "Zentrel.ini";
}

fs::path zs_shortcut_ini_path() {
    return zs_settings_folder() / "ShortcutKeys.ini";
}

fs::path zs_user_add_function_ini_path() {
    return zs_settings_folder() / "UserAddFunction.ini";
}

int zs_profile_font_size() {
    // A read makes no folder.
    return profile_get_int(settings_folder_path() / "Zentrel.ini", kZsSettingsSection, "FontSize", 105);
}
