/*
 * Locates a problem's parts folder in the work folder and copies its files into the folder of a
 * new problem. copy_problem_parts either takes over the base problem's files unchanged and sets
 * the counter, or gives another problem's parts the counter's next numbers and notes old and new
 * number in the map. The caller holds counter and map across calls, so the base problem has to be
 * copied first.
 */
#include "main/blocks/merge_files.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "main/blocks/block_operations.h"
#include "main/blocks/move_support.h"
#include "main/compose/layout_access.h"
#include "main/search/records/mondai.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kPartExtensions[] = {".emf", ".zqe", ".txt", ".wmf", ".zqd"};

bool part_extension(std::string_view ext) {
    return std::find(std::begin(kPartExtensions), std::end(kPartExtensions), ext) != std::end(kPartExtensions);
}

// A formula or figure part file: "frm", three digits, one of the part
// extensions. The number, or -1.
int32_t part_number_of(std::string_view name) {
    // The extension must begin right at index 6: "frm012.zqe" gives 12, "frm0012.zqe" gives -1.
    if (name.size() < 7 || name.substr(0, 3) != "frm") return -1;
    for (std::size_t i = 3; i < 6; ++i)
        if (name[i] < '0' || name[i] > '9') return -1;
    if (!part_extension(name.substr(6))) return -1;
    return std::atoi(std::string(name.substr(3, 3)).c_str());
}

// A name with a "." after its first character (the last one starts the
// extension).
bool has_extension(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return dot != std::string_view::npos && dot > 0;
}

struct folder_file {
    std::string name;
    fs::path path;
};

// The regular files of a folder (links and subfolders left out).
std::vector<folder_file> regular_files(const fs::path& folder) {
    std::vector<folder_file> files;
    std::error_code ec;
    // is_directory follows links, so the link test comes first. A missing folder gives an empty
    // list, not an error.
    if (fs::is_symlink(folder, ec) || !fs::is_directory(folder, ec)) return files;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
        if (e.is_symlink(ec) || !e.is_regular_file(ec)) continue;
        files.push_back({e.path().filename().string(), e.path()});
    }
    std::sort(files.begin(), files.end(), [](const folder_file& a, const folder_file& b) { return a.name < b.name; });
    return files;
}

}  // namespace

std::string problem_id_text(int32_t id) {
    char text[16];
    std::snprintf(text, sizeof text, "%08d", int(id));
    return text;
}

fs::path merged_parts_folder(const block_env& env, int32_t id) {
    const std::string text = problem_id_text(id);
    if (!text.starts_with("90") && !text.starts_with("91") && env.problems) {
        const int32_t e = entry_of(env.problems, id);
        if (e >= 0) {
            const Mondai& m = env.problems->entries[std::size_t(e)];
            // An eight-character folder_name other than "00000000" goes before book_folder: with
            // "00000007", problem 3 lies in 00000007/Parts/00000003_D. When neither has eight
            // characters, the Original folder below is used.
            const std::string& book = m.folder_name.size() == 8 && m.folder_name != "00000000" ? m.folder_name
                                                                                               : m.book_folder;
            if (book.size() == 8) return env.work_folder / book / "Parts" / (text + "_D");
        }
    }
    return env.work_folder / "Original" / "Parts" / (text + "_D");
}

int copy_part_file(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    // is_regular_file alone would follow a link and accept its target.
    if (fs::is_symlink(from, ec) || !fs::is_regular_file(from, ec)) return -1;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    return ec ? -1 : 0;
}

int copy_problem_parts(const fs::path& folder, const fs::path& new_folder, bool base, int32_t id, int32_t& counter,
                       std::unordered_map<int64_t, int32_t>& numbers) {
    const std::vector<folder_file> files = regular_files(folder);
    std::error_code ec;
    if (!fs::is_directory(new_folder, ec)) {
        fs::create_directories(new_folder, ec);
        if (ec) return -1;
    }
    int32_t highest = 0;
    for (const folder_file& f : files) {
        const int32_t n = part_number_of(f.name);
        // substr throws when its start lies behind the end, so the start is capped for names
        // shorter than six characters.
        const std::string_view ext = std::string_view(f.name).substr(std::min<std::size_t>(f.name.size(), 6));
        if (n > 0 && (ext == ".zqe" || ext == ".zqd")) highest = std::max(highest, n);
    }
    if (base) {
        for (const folder_file& f : files) {
            if (!has_extension(f.name) || !is_bare_file_name(f.name)) continue;
            if (copy_part_file(f.path, new_folder / f.name) != 0) return -1;
        }
        counter = highest;
        return 0;
    }
    for (int32_t n = 1; n <= highest; ++n) {
        // A number is used up even when no file exists for n, so gaps carry over. With the counter
        // at 4, parts 1 and 2 of problem 3 become 5 and 6, noted under 3001 and 3002.
        numbers[int64_t(id) * 1000 + n] = ++counter;
        char from[16], to[16];
        std::snprintf(from, sizeof from, "frm%03d", int(n));
        std::snprintf(to, sizeof to, "frm%03d", int(counter));
        for (const char* ext : kPartExtensions) {
            const fs::path source = folder / (std::string(from) + ext);
            if (!fs::exists(source, ec)) continue;
            if (copy_part_file(source, new_folder / (std::string(to) + ext)) != 0) return -1;
        }
    }
    for (const folder_file& f : files) {
        if (!has_extension(f.name) || !is_bare_file_name(f.name)) continue;
        const std::string_view ext = std::string_view(f.name).substr(f.name.rfind('.'));
        // The part files were handled above; under its old name, this problem's frm001.zqe would
        // overwrite the base problem's.
        if (part_extension(ext)) continue;
        if (copy_part_file(f.path, new_folder / f.name) != 0) return -1;
    }
    return 0;
}
