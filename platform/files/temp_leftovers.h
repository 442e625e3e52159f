// The temporary files that writes killed before their rename leave beside
// the file they were writing (names `temp_name_beside` gives).
#pragma once

#include <filesystem>

// Removes the temporary files that writes of the path by processes no longer
// running left beside it: names `temp_name_beside` gives, whose process id is
// not a live process. A temporary file of a live process is another write
// under way and stays. The number removed.
int remove_stale_temps_beside(const std::filesystem::path& path);
