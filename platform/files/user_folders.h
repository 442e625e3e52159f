// The folders the programs find for themselves: the program folder (the
// folder of the running executable, which holds etc/, style/, data/ and the
// fonts), the per-user temporary folder that the running programs share, and
// the per-user settings folder. Folders are made as the XDG base directory
// rules have them: a relative XDG_* value is ignored.
#pragma once

#include <filesystem>
#include <string>

// The folder of the running program file (the target of /proc/self/exe);
// empty when it cannot be had. set_program_folder replaces it for tests and
// tools that work for another program folder (an empty path restores it).
std::filesystem::path program_folder();
void set_program_folder(const std::filesystem::path& folder);

// The per-user temporary folder shared by every running program of the user:
// "$XDG_RUNTIME_DIR/varno" when XDG_RUNTIME_DIR names a folder of the user
// with mode 0700, else "varno-tmp" below $XDG_CACHE_HOME (~/.cache). It is
// made with mode 0700 and must be a folder of the user, not a link, that
// nobody else can write. Returns 0, or -1 with a message.
int user_temp_folder(std::filesystem::path& out, std::string& msg);

// The settings folder "$XDG_CONFIG_HOME/varno" (~/.config/varno), not made
// here; empty when neither XDG_CONFIG_HOME nor HOME is set.
std::filesystem::path user_config_folder();

// Makes a private folder of the user at the path (mode 0700) when missing and
// checks that what stands there is such a folder. 0, or -1 with a message.
int make_private_folder(const std::filesystem::path& path, std::string& msg);
