/*
 * Reads a library index into pages of entries and turns the file names in it into paths below the
 * library folder. The reader walks numbered sections and keys until a gap, and passes formula and
 * picture names through zs_library_path. That function first rejects names by their text, then
 * compares resolved paths, and both checks must pass before a path is handed out.
 */
#include "editors/formula/input/formula_library.h"

#include "platform/profile/profile.h"
#include "platform/text/encoding.h"

namespace fs = std::filesystem;

namespace {

// The index's values are read into 1023 bytes and a terminator.
constexpr size_t kValueBuffer = 1024;

// Compares whole path components, not characters, so a sibling "formula2" does not count as inside
// "formula". Links are resolved first, and the file itself need not exist.
bool inside(const fs::path& folder, const fs::path& path) {
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(folder, ec);
    if (ec) return false;
    const fs::path full = fs::weakly_canonical(path, ec);
    if (ec) return false;
    auto r = root.begin();
    auto f = full.begin();
    for (; r != root.end(); ++r, ++f)
        if (f == full.end() || *r != *f) return false;
    // Something must remain after the root's components: the folder itself is not inside itself.
    return f != full.end();
}

}  // namespace

bool zs_library_path(const fs::path& folder, std::string_view name, fs::path& out) {
    std::string text = sjis_to_utf8(name);
    for (char& c : text)
        if (c == '\\') c = '/';
    if (text.empty() || text.front() == '/' || text.find(':') != std::string::npos) return false;
    const fs::path relative(text);
    // Any ".." is refused, even one that would resolve inside, such as "sub/../a.zqt".
    for (const fs::path& part : relative)
        if (part == "..") return false;
    const fs::path joined = folder / relative;
    if (!inside(folder, joined)) return false;
    out = joined;
    return true;
}

std::vector<zs_library_page> zs_read_library_index(const fs::path& folder, std::string_view index_name) {
    std::vector<zs_library_page> pages;
    const profile_file ini(folder / fs::path(std::string(index_name)));
    for (int p = 0;; ++p) {
        const std::string section = "Page" + std::to_string(p);
        const std::string name = ini.get_string(section, "PageName", "", kValueBuffer);
        if (name.empty()) break;
        zs_library_page page{folder, sjis_to_utf8(name), {}};
        for (int n = 0;; ++n) {
            const std::string k = std::to_string(n);
            const std::string caption = ini.get_string(section, "String" + k, "", kValueBuffer);
            const std::string bitmap = ini.get_string(section, "Bitmap" + k, "", kValueBuffer);
            const std::string file = ini.get_string(section, "FileName" + k, "", kValueBuffer);
            if (caption.empty() && bitmap.empty() && file.empty()) break;
            zs_library_entry entry{sjis_to_utf8(caption), {}, {}};
            // An entry without a formula file ends up here too, as an empty name is refused; the
            // walk goes on with the next number.
            if (!zs_library_path(folder, file, entry.file_name)) continue;  // not offered
            if (!bitmap.empty() && !zs_library_path(folder, bitmap, entry.bitmap)) entry.bitmap.clear();
            page.entries.push_back(std::move(entry));
        }
        pages.push_back(std::move(page));
    }
    return pages;
}
