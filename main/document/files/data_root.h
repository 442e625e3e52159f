// The data root and the per-process work folder. All data of the main
// program (settings, the system database, installed books, the teacher's own
// problems, work folders) lie below the data root,
// <base>/Brennholt/VARNO/1.1, whose base is the folder the teacher chose in
// the data-area change (the data-root override) when it exists, else the
// user's data folder ($XDG_DATA_HOME, ~/.local/share).
//
// The override is kept as the user's value "VNdb": the environment variable
// of that name when it is set, else the key "VNdb" of the settings file that
// all three programs share (platform/files/shared_settings.h). For the
// running program the override is also its environment variable VNdb, so
// every reader of the data root sees the same base.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// Reads the override at start-up: the environment variable VNdb, else the
// settings file. True when a value was read; one trailing "/" is removed.
bool LoadDataRootOverride();

// Stores the folder, as typed, in the settings file: the override of the
// next start (read without one trailing "/"); an empty folder clears it. The
// running program keeps its override and data root. 0, or -1 with a message
// when the settings file cannot be written.
int StoreDataRootOverride(std::string_view folder, std::string& msg);

// The current override (empty when none).
std::string DataRootOverride();
// True when an override is set but names no folder: start-up then tells the
// teacher (M0292) and goes on with the user's data folder.
bool DataRootOverrideMissing();

// The base of the data root: the override when it names a folder, else the
// user's data folder. 0, or -1 when no user data folder can be found.
int GetDataRootBase(std::filesystem::path& out);

// The data root, each level made when missing. 0, or -1 with
// "Can't create folder \"%s\"" (or a message that no base can be found).
int GetUserDataFolder(std::filesystem::path& out, std::string& msg);
// The data root for a given base folder.
int GetUserDataFolderFromBase(std::filesystem::path& out, const std::filesystem::path& base, std::string& msg);
// The process temporary folder <data root>/Temp/<process id, "%04d">, made
// when missing; process_id 0 is this process.
int GetWorkFolder(std::filesystem::path& out, std::string& msg, int32_t process_id = 0);

// The data folder "Data" of a data root (the Parts' "Data" and "data" are
// this one folder), which holds the system database and the installed books.
std::filesystem::path data_folder_of(const std::filesystem::path& root);
