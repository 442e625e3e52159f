// Putting an unpacked book's files in place in the data folder: the book
// work folder keeps only its problem files and parts archives, then joins
// the installed book folder {data}/{id} (merged into it when the book is
// installed already, else moved there), and the archives "*.zip" lying
// directly in that folder are unpacked into it with the package rules.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Deletes every file directly in the folder whose extension, the text after
// the first "." of its name, is neither "vndat" nor "vncab". Returns the
// names, in sorted order, of the archives (plain files "*.zip") that stay
// in it (those it could not delete), or nothing when it could not read the
// whole folder.
std::optional<std::vector<std::string>> DeleteNonProblemFiles(const std::filesystem::path& folder);

// What putting a book's files into an installed book folder changed, so
// that an install that fails after it (at the switch of the system
// database, say) puts the book's files back as they were: the files it
// added, and copies of the files it replaced.
struct book_files_undo {
    std::filesystem::path folder;  // the installed book folder
    std::filesystem::path saved;   // the copies of the replaced files, by their paths in the folder
    std::vector<std::filesystem::path> added, replaced;  // paths in the folder
    std::vector<std::filesystem::path> made_folders;     // folders it made, deepest last
};

// Puts the book work folder of the book id in place below the data folder.
// When the book folder is there already, what it changes there is kept in
// `undo` (copies go below undo_area). `archives`, when given, are the
// archives the book work folder holds, as DeleteNonProblemFiles leaves
// them: a work folder moved into place as the book folder is then not read
// again for them. 0, or -1 with a message (disk_full when a write found no
// room).
int place_book_files(const std::filesystem::path& book_work, const std::filesystem::path& data,
                     const std::string& id, const std::function<void()>& pump, bool& disk_full, std::string& msg,
                     book_files_undo* undo = nullptr, const std::filesystem::path& undo_area = {},
                     const std::optional<std::vector<std::string>>& archives = std::nullopt);

// Puts an installed book folder back as it was before place_book_files.
// 0, or -1 when a file cannot be put back (the others still are).
int undo_book_files(const book_files_undo& undo);
