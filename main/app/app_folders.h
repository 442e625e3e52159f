// The folders of the main program: the program folder (the folder of the
// executable itself, which holds etc/, style/, image/, data/, help/ and the
// fonts), the data root (main/compose/data_folders.h: <base>/Brennholt/
// VARNO/1.1, the base being the VNdb folder when it exists, else the user's
// data folder), its one folder "Data" (settings, the system database, the
// installed books), its font folder "Font", the work root of this process
// (<data root>/Temp/<pid "%04d">) and the per-process work folder below it
// (<work root>/<pid "%04d">), which holds the worksheet tree.
#pragma once

#include <filesystem>
#include <string>

// The program folder; empty when the executable's path cannot be read.
std::filesystem::path GetProgramFolder();

// The data root, each level made when missing. 0, or -1 with
// "Can't create folder …" (or a message that there is no user data folder).
// vndb_missing is set when VNdb names a folder that does not exist.
int GetDataRoot(std::filesystem::path& out, bool& vndb_missing, std::string& msg);

// "Data" of the data root (the Parts' "Data" and "data" are this one folder).
std::filesystem::path data_folder(const std::filesystem::path& data_root);
// "Font" of the data root.
std::filesystem::path GetFontFolder(const std::filesystem::path& data_root);

// The work root of this process, made when missing (make_temp_work_dir).
int GetWorkRoot(std::filesystem::path& out, std::string& msg);
// The per-process work folder below a work root.
std::filesystem::path process_work_folder(const std::filesystem::path& work_root);

// `DeleteFolderTree`: the folder with everything below it; failures are
// ignored (what cannot be removed stays).
void DeleteFolderTree(const std::filesystem::path& folder);

// `DeleteBackupFile`: deletes the backup package of the worksheet (the
// hidden ".x.vnbk" beside x.vnus, `BackupPathOf`) when it exists. A
// worksheet that is itself a backup package (`IsBackupPath`, or ".vnbk" in
// any case) keeps its file: the path given is never deleted. Returns 1.
int DeleteBackupFile(const std::filesystem::path& worksheet);
