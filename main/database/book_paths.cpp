/*
 * Joins an eight-digit id to a folder and keeps the result only when it lies lexically below that
 * folder.
 */
#include "main/database/book_paths.h"

#include <algorithm>

namespace fs = std::filesystem;

bool path_inside(const fs::path& folder, const fs::path& path) {
    std::error_code ec;
    fs::path f = fs::absolute(folder, ec).lexically_normal();
    if (ec) return false;
    // Drops the empty last element a trailing separator leaves; a bare root stays whole.
    if (f.has_relative_path() && f.filename().empty()) f = f.parent_path();
    const fs::path p = fs::absolute(path, ec).lexically_normal();
    if (ec) return false;
    const fs::path rel = p.lexically_relative(f);
    // Whole elements are compared: /a/bc against /a/b gives ../bc, so it is outside.
    return !rel.empty() && rel != "." && *rel.begin() != "..";
}

fs::path book_folder_in(const fs::path& folder, std::string_view id) {
    if (!eight_digits(id)) return {};
    fs::path p = folder / std::string(id);
    return path_inside(folder, p) ? p : fs::path();
}
