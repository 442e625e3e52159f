// Deleting a folder with everything below it: the work-folder clean-up, the
// book deletion, the teacher's own problems and the data area. A symbolic
// link below the folder is removed as a link; what it points to is never
// touched, and a folder path that is itself a link is not deleted.
#pragma once

#include <filesystem>

// Deletes the folder and its whole tree (trailing "/" ignored). Entries that
// cannot be deleted are passed over, and then the folder itself stays.
// Non-zero when the folder itself was removed, 0 otherwise (also for a
// folder that does not exist).
int DeleteFolderRecursive(const std::filesystem::path& folder);
