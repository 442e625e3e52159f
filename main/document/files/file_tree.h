// Whole folder trees copied and moved, as the installation merges an
// unpacked book folder into the data folder. Every failure leaves one error
// text and one error code in the object: the C library's text and the errno
// value for failures of the system, the class's own text and 0 otherwise.
//
// Paths the caller gives are taken as they are; a symbolic link met inside a
// tree is never followed: links in the source are not copied, and a link in
// the target where a file or folder is to be written fails the copy, so
// nothing outside the two trees changes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

class CFileTreeOperation {
public:
    // "No error" and 0 until an operation fails.
    std::string error_text = "No error";
    uint32_t error_code = 0;
    // How many sub-folders a copy may still enter, -1 for no limit: a folder
    // copied into a folder below itself enters at most as many as the target
    // lies levels below the source, so the copy always ends.
    int32_t descent_budget = -1;

    // Copies the source (a file or a folder with everything below it) into
    // the target: a folder into the target folder under its own name, a file
    // into a target folder under its own name or onto a target file. Existing
    // files are replaced, existing folders reused. A folder whose parent is
    // the target is where it belongs already: true at once. A missing source
    // or target fails with its path and " not found", a folder onto a file
    // with "Wrong operation". False after a failure; what was copied before
    // it stays.
    bool CopyTree(const std::filesystem::path& source, const std::filesystem::path& target);

    // Moves or renames the file or folder to the target path, which must not
    // exist; both must lie on one file system.
    bool MoveTree(const std::filesystem::path& source, const std::filesystem::path& target);

private:
    bool fail(const std::string& text, uint32_t code);
    bool copy_contents(const std::filesystem::path& source, const std::filesystem::path& target);
    bool copy_file(const std::filesystem::path& source, const std::filesystem::path& target);
    bool make_folder(const std::filesystem::path& folder);
};
