// The settings file that all three programs of the user read and that the
// main program writes: "varno.conf" in the settings folder
// ($XDG_CONFIG_HOME/varno). It holds the few values the programs share, such
// as the data-root base folder "VNdb". Each line is "key=value" in UTF-8
// ending in a line feed; lines that begin with "#" and lines without "=" are
// kept as they are and otherwise ignored. Keys are letters, digits and "_".
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The file's path; empty when there is no settings folder.
std::filesystem::path shared_settings_path();

// The value of the key: 1 with the value when the key is set, 0 when the file
// or the key is missing, -1 with a message when the file cannot be read.
int read_shared_setting(std::string_view key, std::string& value, std::string& msg);

// Sets the key to the value (the first line of the key is replaced, any later
// ones dropped; a missing key is appended), keeping every other line, and
// writes the file atomically under a lock shared by the writers. A value
// holding a line break or a zero byte, and a malformed key, are refused.
// Returns 0, or -1 with a message.
int write_shared_setting(std::string_view key, std::string_view value, std::string& msg);
