// The formula editor's per-user settings folder, <base>/ケルダ/Zentrel/,
// worked out afresh at every call and made when missing. The base is the
// folder "VNdb" names (the environment first, then the programs' shared
// settings file) when it names an existing path, else the user's
// application-data folder ($XDG_DATA_HOME, ~/.local/share). The module's
// profile (section "Settings"), the shortcut table, the user-added
// functions and the formula collection live there.
#pragma once

#include <filesystem>

// The user's application-data folder ($XDG_DATA_HOME, ~/.local/share).
std::filesystem::path zs_application_data_folder();
std::filesystem::path zs_settings_folder();
// The formula collection's folder: the settings folder's "FormulaOriginal".
std::filesystem::path zs_formula_original_folder();
// The module's profile: the settings folder's "Zentrel.ini".
std::filesystem::path zs_module_profile();
std::filesystem::path zs_shortcut_ini_path();
std::filesystem::path zs_user_add_function_ini_path();

// The module profile's section of the editor's settings.
inline constexpr const char* kZsSettingsSection = "Settings";
// The size of a new formula ("FontSize", tenths of a point; 105 unless set).
int zs_profile_font_size();
