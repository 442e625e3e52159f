// Copies of the system database and its replacement. The copies go through
// SQLite's backup interface, so a copy is always a consistent database, and
// opening the source first settles a journal that a crash left beside it.
// The finished staging database replaces the system database by a rename of
// itself or of a copy made beside it: the system database is at every moment either the
// old one or the new one, whatever stops the program.
#pragma once

#include <filesystem>
#include <string>

// Results of switch_system_database besides 0 and -1.
constexpr int SWITCH_DENIED = 1;  // write-protected, or writing is denied

// Copies the database into a fresh file at `to` (replacing what is there).
// 0, or -1 with a message; system_error then holds the errno SQLite saw.
int backup_database_file(const std::filesystem::path& from, const std::filesystem::path& to, int& system_error,
                         std::string& msg);

// True when the file exists without write permission for anybody, or this
// process may not write it.
bool write_protected(const std::filesystem::path& file);

// Puts the staging database in place of varnoSystem.db of the data folder.
// 0; SWITCH_DENIED when the system database is write-protected or the data
// folder denies writing; -1 with a message for any other failure. The system
// database is unchanged unless 0 comes back. A staging database that no
// journal or log stands beside is moved into place (it then is gone) where
// may_move and the data folder lies on its file system; otherwise a copy of
// it is made beside the system database and renamed over it.
int switch_system_database(const std::filesystem::path& staging, const std::filesystem::path& data,
                           std::string& msg, bool may_move = true);

// Removes copies that an earlier switch left beside the system database
// when it was stopped between copying and renaming.
void remove_stale_switch_copies(const std::filesystem::path& data);
