// The parts of a problem (its formula, figure and picture files) made ready
// in the per-process work folder before the worksheet is built for display.
// A problem of an installed book has its parts in a zip archive
// "<data root>/Data/<folder>/Parts/<id>_D.vncab", unpacked into the work
// folders "<process folder>/<folder>/Parts" and ".../Parts2"; a teacher's own
// problem has them in "<data root>/UserCreate/Question/<id>/Parts/<id>_D",
// copied into the subfolder "<id>_D" of both work folders.
//
// Archives and folders come from outside: a problem id and a folder text must
// be eight digits, an archive entry must be a bare file name (no folder, no
// link), and a copy takes regular files only. What is refused is reported.
#pragma once

#include <filesystem>
#include <string>


// Unpacks the archive's entries into Parts and then Parts2, each in archive
// order, stopping at the first entry whose file is already there (an archive
// unpacked before is not unpacked again). 0, or -1 with a message: a bad id
// or folder text, an archive that cannot be read, an entry that is no bare
// file name (nothing of that archive is unpacked then).
int prepare_package_parts(const std::filesystem::path& data_root, const std::filesystem::path& process_folder,
                          const std::string& folder_text, const std::string& problem_id, std::string& msg);

// Copies the regular files of the teacher's problem's parts into both work
// subfolders when the Parts subfolder holds nothing yet. 0, or -1 with a
// message for a bad id or folder text.
int prepare_user_parts(const std::filesystem::path& data_root, const std::filesystem::path& process_folder,
                       const std::string& folder_text, const std::string& problem_id, std::string& msg);
