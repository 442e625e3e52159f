// The per-user runtime folder of the running instances: the instance mutex's
// lock file and one socket per instance lie there. It is
// "$XDG_RUNTIME_DIR/varno" when XDG_RUNTIME_DIR names a folder of the user
// that nobody else may enter, else "varno-<uid>" in the temporary folder
// ($TMPDIR, else /tmp). Either is made with mode 0700 and used only when it is
// a real folder (no link) owned by the user with no rights for anybody else.
#pragma once

#include <filesystem>
#include <string>

// The folder, made when missing. Returns 0, or -1 with a message when it
// cannot be made or what stands there is not a private folder of the user.
int instance_runtime_folder(std::filesystem::path& out, std::string& msg);

// 0 when the path is a folder (not a link) owned by this user with mode
// 0700 or stricter; -1 with a message otherwise.
int check_private_folder(const std::filesystem::path& path, std::string& msg);
