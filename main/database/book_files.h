// Putting an unpacked book's files in place in the data folder: the book
// work folder keeps only its problem files and parts archives, then joins
// the installed book folder {data}/{id} (merged into it when the book is
// installed already, else moved there), and the archives "*.zip" lying
// directly in that folder are unpacked into it with the package rules.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

// Deletes every file directly in the folder whose extension, the text after
// the first "." of its name, is neither "vndat" nor "vncab".
void DeleteNonProblemFiles(const std::filesystem::path& folder);

// Puts the book work folder of the book id in place below the data folder.
// 0, or -1 with a message (disk_full when a write found no room).
int place_book_files(const std::filesystem::path& book_work, const std::filesystem::path& data,
                     const std::string& id, const std::function<void()>& pump, bool& disk_full, std::string& msg);
