// The temporary files that writes killed before their rename leave beside
// the file they were writing (names `temp_name_beside` gives).
#pragma once

#include <filesystem>
#include <vector>

// The temporary files that writes of the path by processes no longer
// running left beside it: plain files with names `temp_name_beside` gives
// whose process id is not a live process, in the order of their names.
std::vector<std::filesystem::path> stale_temps_beside(const std::filesystem::path& path);
// True when a process of that id runs (the owner of a temporary file, or
// of any other mark a process leaves while it works).
bool process_running(int pid);
// Removes the temporary files that writes of the path by processes no longer
// running left beside it: names `temp_name_beside` gives, whose process id is
// not a live process. A temporary file of a live process is another write
// under way and stays. The number removed.
int remove_stale_temps_beside(const std::filesystem::path& path);
