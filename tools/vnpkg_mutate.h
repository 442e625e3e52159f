// Damaged copies of a sound package for the installation's robustness run:
// every entry of the package's archive (its databases, problem files and
// parts archives) and its header, each changed in a few fixed ways, one
// change a copy. A database is changed page by page (a byte of each page's
// header and one of its cell area), and cut short; a problem file or parts
// archive has bytes changed at its start, middle and end (for a parts
// archive also in its entry headers and its directory) and is cut short or
// emptied; the header has bytes of its scrambled text changed and its two
// lengths made wrong. The copies are numbered, so that each can be written
// again by its number.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct vnpkg_mutation {
    std::string entry;  // the archive entry, or "header"
    std::string how;    // what is changed, for the report
};

// The changes of the package, in a fixed order. 0, or -1 with a message.
int list_vnpkg_mutations(const std::filesystem::path& package, std::vector<vnpkg_mutation>& out,
                         std::string& msg);

// Writes the package with change number `index` of that list to out. 0, or
// -1 with a message.
int write_vnpkg_mutation(const std::filesystem::path& package, std::size_t index,
                         const std::filesystem::path& out, std::string& msg);
