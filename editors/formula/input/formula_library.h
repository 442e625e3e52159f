// The formula library's index files ("Formula1.int" ...): ini files in
// code page 932 with sections "Page0", "Page1", ... each holding
// "PageName" and, for entries n = 0, 1, ..., "String%d" (the caption),
// "Bitmap%d" (a picture beside the index) and "FileName%d" (the formula
// file to insert). Pages are read up to the first one without a name,
// entries up to the first with all three keys empty.
//
// The names in an index are joined to the library folder only when they
// are relative names that stay inside it (no "..", no absolute path or
// drive, no link leading out): an entry whose picture is refused has no
// picture; an entry whose formula file is refused is not offered.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct zs_library_entry {
    std::string caption;              // UTF-8
    std::filesystem::path bitmap;     // inside the folder, or empty
    std::filesystem::path file_name;  // inside the folder
};

struct zs_library_page {
    std::filesystem::path folder;
    std::string name;  // UTF-8
    std::vector<zs_library_entry> entries;
};

// The pages of an index file in a folder; none for a missing file or one
// without a first page.
std::vector<zs_library_page> zs_read_library_index(const std::filesystem::path& folder, std::string_view index_name);

// A name of an index (code page 932, "\" or "/" between its parts) as a
// path inside the folder; false for an empty, absolute or escaping name.
bool zs_library_path(const std::filesystem::path& folder, std::string_view name, std::filesystem::path& out);
