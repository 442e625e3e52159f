// The per-user data folder (the data root) and the per-process work folder.
// The data root is <base>/Brennholt/VARNO/1.1, where the base is the folder
// named by the environment variable VNdb when it is set and exists, else
// $XDG_DATA_HOME (default ~/.local/share). The work folder is
// <data root>/Temp/<process id, four digits or more>.
#pragma once

#include <filesystem>
#include <string>

// The base of the data root. vndb_missing is set when VNdb names a folder
// that does not exist (the base then falls back to the user's data folder).
// Returns 0, or -1 when neither VNdb nor a user data folder can be found.
int data_root_base(std::filesystem::path& base, bool& vndb_missing);

// 1 when the path is a directory, else 0. Call it as ::is_directory: argument-
// dependent lookup also finds std::filesystem::is_directory for a path.
int is_directory(const std::filesystem::path& path);

// Create every missing level and return the path in out. Returns 0, or -1
// with "Can't create folder \"%s\"" naming the level that failed.
int make_user_data_dir(std::filesystem::path& out, const std::filesystem::path& base, std::string& msg);
int make_temp_work_dir(std::filesystem::path& out, const std::filesystem::path& base, std::string& msg);
