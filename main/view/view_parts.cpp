#include "main/view/view_parts.h"

#include <fstream>
#include <vector>

#include "main/zip/zip_archive.h"
#include "main/text/text_helpers.h"

namespace fs = std::filesystem;

namespace {

bool bare_file_name(const zip_entry_info& e) {
    return !e.folder && !e.link && !e.name.empty() && e.name.find('/') == std::string::npos &&
           e.name.find('\\') == std::string::npos && e.name != "." && e.name != ".." && zip_entry_name_safe(e.name);
}

int check_ids(const std::string& folder_text, const std::string& problem_id, std::string& msg) {
    if (!eight_digits(folder_text) || !eight_digits(problem_id)) {
        msg = "The problem \"" + problem_id + "\" of folder \"" + folder_text + "\" is not named by eight digits";
        return -1;
    }
    return 0;
}

// Unpacks the entries into one folder up to the first that is there already.
int unpack_missing(const fs::path& archive, const std::vector<zip_entry_info>& entries, const fs::path& folder,
                   std::string& msg) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    for (const zip_entry_info& e : entries) {
        if (fs::exists(folder / e.name, ec)) return 0;
        std::string bytes;
        if (zip_read_entry(archive, e.name, bytes, msg) != 0) return -1;
        const fs::path target = folder / e.name;
        const fs::path temp = folder / (e.name + ".part");
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            if (!out.write(bytes.data(), std::streamsize(bytes.size()))) {
                msg = "Can't write \"" + target.string() + "\"";
                return -1;
            }
        }
        fs::rename(temp, target, ec);
        if (ec) {
            msg = "Can't write \"" + target.string() + "\"";
            return -1;
        }
    }
    return 0;
}

}  // namespace


int prepare_package_parts(const fs::path& data_root, const fs::path& process_folder, const std::string& folder_text,
                          const std::string& problem_id, std::string& msg) {
    if (check_ids(folder_text, problem_id, msg) < 0) return -1;
    const fs::path archive = data_root / "Data" / folder_text / "Parts" / (problem_id + "_D.vncab");
    std::error_code ec;
    if (!fs::is_regular_file(archive, ec)) return 0;  // a problem without parts
    std::vector<zip_entry_info> entries;
    if (zip_list_entries(archive, entries, msg) < 0) return -1;
    for (const zip_entry_info& e : entries) {
        if (!bare_file_name(e)) {
            msg = "The parts archive \"" + archive.string() + "\" holds \"" + e.name + "\", which is no file name";
            return -1;
        }
    }
    for (const char* sub : {"Parts", "Parts2"})
        if (unpack_missing(archive, entries, process_folder / folder_text / sub, msg) < 0) return -1;
    return 0;
}

int prepare_user_parts(const fs::path& data_root, const fs::path& process_folder, const std::string& folder_text,
                       const std::string& problem_id, std::string& msg) {
    if (check_ids(folder_text, problem_id, msg) < 0) return -1;
    const std::string sub = problem_id + "_D";
    const fs::path source = data_root / "UserCreate" / "Question" / problem_id / "Parts" / sub;
    std::error_code ec;
    const fs::path first = process_folder / folder_text / "Parts" / sub;
    if (fs::is_directory(first, ec) && !fs::is_empty(first, ec)) return 0;
    for (const char* parts : {"Parts", "Parts2"}) {
        const fs::path target = process_folder / folder_text / parts / sub;
        fs::create_directories(target, ec);
        for (const auto& e : fs::directory_iterator(source, ec)) {
            // Regular files only: no links, no folders, no devices.
            if (!e.is_regular_file(ec) || e.is_symlink(ec)) continue;
            fs::copy_file(e.path(), target / e.path().filename(), fs::copy_options::overwrite_existing, ec);
        }
    }
    return 0;
}
